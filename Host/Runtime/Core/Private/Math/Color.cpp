/*
 * Converts colours between 8-bit sRGB, linear float and HSV. Decoding goes through a table of 256
 * values; the way back clamps, optionally encodes and then quantizes. HSV travels in an
 * FLinearColor, with hue in degrees in R, saturation in G and value in B. Alpha is never gamma
 * encoded.
 */
#include "Math/Color.h"

#include <array>
#include <cmath>

const FColor FColor::White(255, 255, 255);
const FColor FColor::Black(0, 0, 0);
const FColor FColor::Transparent(0, 0, 0, 0);
const FColor FColor::Red(255, 0, 0);
const FColor FColor::Green(0, 255, 0);
const FColor FColor::Blue(0, 0, 255);
const FColor FColor::Yellow(255, 255, 0);
const FColor FColor::Cyan(0, 255, 255);
const FColor FColor::Magenta(255, 0, 255);
const FColor FColor::Orange(243, 156, 18);
const FColor FColor::Purple(169, 7, 228);

const FLinearColor FLinearColor::White(1.f, 1.f, 1.f);
const FLinearColor FLinearColor::Gray(0.5f, 0.5f, 0.5f);
const FLinearColor FLinearColor::Black(0.f, 0.f, 0.f);
const FLinearColor FLinearColor::Transparent(0.f, 0.f, 0.f, 0.f);
const FLinearColor FLinearColor::Red(1.f, 0.f, 0.f);
const FLinearColor FLinearColor::Green(0.f, 1.f, 0.f);
const FLinearColor FLinearColor::Blue(0.f, 0.f, 1.f);
const FLinearColor FLinearColor::Yellow(1.f, 1.f, 0.f);

namespace
{
// The IEC 61966-2-1 decoding of every 8-bit sRGB value, evaluated in double and rounded once to float.
const std::array<float, 256>& GetSRGBToLinearTable()
{
	// Built on first use, so colours converted during another file's static initialisation still
	// find a filled table.
	static const std::array<float, 256> Table = []
	{
		std::array<float, 256> Values{};
		for (int32 Index = 0; Index < 256; ++Index)
		{
			const double C = Index / 255.0;
			// Byte 10 (0.0392) is the last on the straight segment and gives about 0.00304; byte
			// 11 (0.0431) is the first to use the power curve.
			Values[Index] = float(C <= 0.04045 ? C / 12.92 : std::pow((C + 0.055) / 1.055, 2.4));
		}
		return Values;
	}();
	return Table;
}

// 255.999 rather than 255 so that 1.0 maps to 255 while every byte gets an equal share of [0, 1].
uint8 QuantizeFloor(float Value)
{
	// Value must already lie in [0, 1], as ToFColor ensures; anything larger would not fit the
	// byte. An input of 0.5 gives 127.9995 and so 127.
	return uint8(FMath::FloorToInt(Value * 255.999f));
}

float EncodeSRGB(float Linear)
{
	// Linear 0.5 encodes to about 0.735, which QuantizeFloor turns into 188.
	return Linear <= 0.0031308f ? Linear * 12.92f : FMath::Pow(Linear, 1.0f / 2.4f) * 1.055f - 0.055f;
}
} // namespace

FLinearColor FColor::ReinterpretAsLinear() const
{
	// Only rescales, with no sRGB decoding: byte 128 gives about 0.502 here but about 0.216
	// through the FLinearColor constructor.
	return FLinearColor(R / 255.f, G / 255.f, B / 255.f, A / 255.f);
}

FString FColor::ToString() const
{
	return FString::Printf(TEXT("(R=%i,G=%i,B=%i,A=%i)"), int(R), int(G), int(B), int(A));
}

FLinearColor::FLinearColor(const FColor& Color)
{
	const std::array<float, 256>& Table = GetSRGBToLinearTable();
	R = Table[Color.R];
	G = Table[Color.G];
	B = Table[Color.B];
	A = float(Color.A) * (1.0f / 255.0f);
}

FLinearColor FLinearColor::HSVToLinearRGB() const
{
	const float Hue = R;
	const float Saturation = G;
	const float Value = B;

	// The hue circle is cut into six 60-degree sectors; within a sector one channel is at Value, one at the floor
	// Value * (1 - S), and one ramps between them by the fraction of the sector.
	const float HDiv60 = Hue / 60.0f;
	// Floor, not truncation, keeps the fraction in [0, 1) for negative hues: -30 gives -0.5, floor
	// -1 and fraction 0.5, which lands in sector 5 just as 330 does.
	const float HDiv60Floor = std::floor(HDiv60);
	const float HDiv60Fraction = HDiv60 - HDiv60Floor;

	// Hue 90 with full saturation and value is halfway through sector 1: Falling is 0.5 and the
	// result is (0.5, 1, 0).
	const float Full = Value;
	const float Floor = Value * (1.0f - Saturation);
	const float Falling = Value * (1.0f - (HDiv60Fraction * Saturation));
	const float Rising = Value * (1.0f - ((1.0f - HDiv60Fraction) * Saturation));

	// Negative hues wrap the same way as positive ones; a non-finite hue reads as sector 0.
	const int32 Sector = FMath::IsFinite(HDiv60Floor) ? int32(int64(FMath::Fmod(HDiv60Floor, 6.0f)) + 6) % 6 : 0;
	// Even sectors use Rising and odd ones Falling, so the colour stays continuous where two
	// sectors meet.
	switch (Sector)
	{
		case 0:
			return FLinearColor(Full, Rising, Floor, A);
		case 1:
			return FLinearColor(Falling, Full, Floor, A);
		case 2:
			return FLinearColor(Floor, Full, Rising, A);
		case 3:
			return FLinearColor(Floor, Falling, Full, A);
		case 4:
			return FLinearColor(Rising, Floor, Full, A);
		default:
			return FLinearColor(Full, Floor, Falling, A);
	}
}

FLinearColor FLinearColor::LinearRGBToHSV() const
{
	const float RGBMin = FMath::Min3(R, G, B);
	const float RGBMax = FMath::Max3(R, G, B);
	const float RGBRange = RGBMax - RGBMin;

	float Hue = 0.0f;
	// Greys have no hue; taking them out first also keeps the divisions below from dividing by
	// zero.
	if (RGBMax == RGBMin)
	{
		Hue = 0.0f;
	}
	else if (RGBMax == R)
	{
		// The offset wraps hues just below red: (1, 0, 0.5) gives -30 + 360 = 330, while pure red
		// gives 360 and wraps to 0.
		Hue = FMath::Fmod((((G - B) / RGBRange) * 60.0f) + 360.0f, 360.0f);
	}
	else if (RGBMax == G)
	{
		// No wrap is needed here or for blue, as the ramp adds at most 60 degrees either side of
		// 120 or 240.
		Hue = (((B - R) / RGBRange) * 60.0f) + 120.0f;
	}
	else
	{
		Hue = (((R - G) / RGBRange) * 60.0f) + 240.0f;
	}
	// Black would otherwise divide by zero.
	const float Saturation = RGBMax == 0.0f ? 0.0f : RGBRange / RGBMax;
	return FLinearColor(Hue, Saturation, RGBMax, A);
}

FColor FLinearColor::ToFColorSRGB() const
{
	return ToFColor(true);
}

FColor FLinearColor::ToFColor(const bool bSRGB) const
{
	// Clamping comes before encoding and quantizing, so out-of-range colours saturate instead of
	// wrapping in the byte conversion.
	float FloatR = FMath::Clamp(R, 0.0f, 1.0f);
	float FloatG = FMath::Clamp(G, 0.0f, 1.0f);
	float FloatB = FMath::Clamp(B, 0.0f, 1.0f);
	const float FloatA = FMath::Clamp(A, 0.0f, 1.0f);
	if (bSRGB)
	{
		FloatR = EncodeSRGB(FloatR);
		FloatG = EncodeSRGB(FloatG);
		FloatB = EncodeSRGB(FloatB);
	}
	return FColor(QuantizeFloor(FloatR), QuantizeFloor(FloatG), QuantizeFloor(FloatB), QuantizeFloor(FloatA));
}

FString FLinearColor::ToString() const
{
	return FString::Printf(TEXT("(R=%f,G=%f,B=%f,A=%f)"), double(R), double(G), double(B), double(A));
}
