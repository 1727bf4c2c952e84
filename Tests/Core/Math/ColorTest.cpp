#include "Math/Color.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

TEST(FColor, StoresChannelsInBGRAOrder)
{
	const FColor Color(1, 2, 3, 4);
	static_assert(sizeof(FColor) == 4);
	uint8 Bytes[4];
	std::memcpy(Bytes, &Color, 4);
	EXPECT_EQ(Bytes[0], 3);
	EXPECT_EQ(Bytes[1], 2);
	EXPECT_EQ(Bytes[2], 1);
	EXPECT_EQ(Bytes[3], 4);
	EXPECT_EQ(Color.ToPackedARGB(), 0x04010203u);
	EXPECT_EQ(FColor(0x04010203u), Color);
	EXPECT_STREQ(*Color.ToString(), "(R=1,G=2,B=3,A=4)");
}

TEST(FLinearColor, ToFColorSRGBEncodesKnownColours)
{
	struct FCase
	{
		FLinearColor Linear;
		FColor Expected;
	};
	const FCase Cases[] = {
		// The default preview colours with their documented sRGB values.
		{FLinearColor(0.068f, 0.231f, 0.552f, 1.0f), FColor(0x4A, 0x84, 0xC4, 0xFF)},
		{FLinearColor(0.539f, 0.061f, 0.078f, 1.0f), FColor(0xC2, 0x46, 0x4F, 0xFF)},
		{FLinearColor(0.392f, 0.107f, 0.539f, 1.0f), FColor(0xA8, 0x5C, 0xC2, 0xFF)},
		{FLinearColor(0.565f, 0.584f, 0.105f, 1.0f), FColor(0xC6, 0xC9, 0x5B, 0xFF)},
		{FLinearColor(0.25f, 0.6f, 0.45f, 1.0f), FColor(0x89, 0xCC, 0xB3, 0xFF)},
		{FLinearColor::White, FColor(255, 255, 255, 255)},
		{FLinearColor::Transparent, FColor(0, 0, 0, 0)},
		// Out-of-range channels clamp; alpha is quantized without the curve.
		{FLinearColor(2.0f, -1.0f, 0.5f, 0.5f), FColor(255, 0, 188, 127)},
		// The linear segment below 0.0031308: 0.003 * 12.92 * 255.999 = 9.92.
		{FLinearColor(0.003f, 0.0f, 0.0f, 1.0f), FColor(9, 0, 0, 255)},
	};
	for (const FCase& Case : Cases)
	{
		EXPECT_EQ(Case.Linear.ToFColorSRGB(), Case.Expected) << *Case.Linear.ToString();
		EXPECT_EQ(Case.Linear.ToFColor(true), Case.Expected);
	}
	EXPECT_EQ(FLinearColor(0.5f, 0.25f, 1.0f, 1.0f).ToFColor(false), FColor(127, 63, 255, 255));
}

TEST(FLinearColor, SRGBBytesRoundTrip)
{
	EXPECT_FLOAT_EQ(FLinearColor(FColor(128, 0, 255, 51)).R, 0.2158605f);
	EXPECT_EQ(FLinearColor::FromSRGBColor(FColor(255, 0, 0, 255)), FLinearColor(1.0f, 0.0f, 0.0f, 1.0f));
	for (int32 Value = 0; Value < 256; ++Value)
	{
		const FColor Color(uint8(Value), uint8(255 - Value), uint8(Value / 2), uint8(Value));
		EXPECT_EQ(FLinearColor(Color).ToFColorSRGB(), Color) << Value;
	}
}

TEST(FLinearColor, HSVToLinearRGBCoversEverySector)
{
	struct FCase
	{
		FLinearColor HSV;
		FLinearColor Expected;
	};
	const FCase Cases[] = {
		{FLinearColor(0.0f, 1.0f, 1.0f, 0.25f), FLinearColor(1.0f, 0.0f, 0.0f, 0.25f)},
		{FLinearColor(60.0f, 1.0f, 1.0f), FLinearColor(1.0f, 1.0f, 0.0f)},
		{FLinearColor(120.0f, 1.0f, 1.0f), FLinearColor(0.0f, 1.0f, 0.0f)},
		{FLinearColor(180.0f, 1.0f, 0.5f), FLinearColor(0.0f, 0.5f, 0.5f)},
		{FLinearColor(240.0f, 1.0f, 1.0f), FLinearColor(0.0f, 0.0f, 1.0f)},
		{FLinearColor(300.0f, 0.5f, 1.0f), FLinearColor(1.0f, 0.5f, 1.0f)},
		{FLinearColor(360.0f, 1.0f, 1.0f), FLinearColor(1.0f, 0.0f, 0.0f)},
		{FLinearColor(90.0f, 0.0f, 0.3f), FLinearColor(0.3f, 0.3f, 0.3f)},
		// The hull palette: hue 188.33333 (sector 3), saturation 0.45, value 0.72; and hue 310.56247 (sector 5).
		{FLinearColor(188.33333333333331f, 0.45f, 0.72f),
		 FLinearColor(0.3960000276565552f, 0.675000011920929f, 0.7200000286102295f)},
		{FLinearColor(310.562456933367f, 0.45f, 0.62f),
		 FLinearColor(0.6200000047683716f, 0.3410000205039978f, 0.5708845257759094f)},
	};
	for (const FCase& Case : Cases)
	{
		const FLinearColor RGB = Case.HSV.HSVToLinearRGB();
		EXPECT_FLOAT_EQ(RGB.R, Case.Expected.R) << *Case.HSV.ToString();
		EXPECT_FLOAT_EQ(RGB.G, Case.Expected.G) << *Case.HSV.ToString();
		EXPECT_FLOAT_EQ(RGB.B, Case.Expected.B) << *Case.HSV.ToString();
		EXPECT_EQ(RGB.A, Case.Expected.A);
	}
}

TEST(FLinearColor, HSVRoundTrips)
{
	for (float Hue = 0.0f; Hue < 360.0f; Hue += 17.5f)
	{
		for (const float Saturation : {0.2f, 0.45f, 1.0f})
		{
			const FLinearColor HSV(Hue, Saturation, 0.72f, 0.5f);
			const FLinearColor Back = HSV.HSVToLinearRGB().LinearRGBToHSV();
			EXPECT_NEAR(Back.R, Hue, 1e-3f);
			EXPECT_NEAR(Back.G, Saturation, 1e-5f);
			EXPECT_NEAR(Back.B, 0.72f, 1e-6f);
			EXPECT_EQ(Back.A, 0.5f);
		}
	}
	// Grey has no hue and no saturation.
	EXPECT_EQ(FLinearColor(0.4f, 0.4f, 0.4f).LinearRGBToHSV(), FLinearColor(0.0f, 0.0f, 0.4f));
}

TEST(FLinearColor, ArithmeticIsPerChannelInSinglePrecision)
{
	const FLinearColor C(0.5f, 0.25f, 1.0f, 1.0f);
	const float T = std::sqrt(0.3f);
	const FLinearColor Mixed = FLinearColor::White + (C - FLinearColor::White) * T;
	EXPECT_EQ(Mixed.R, 1.0f + (0.5f - 1.0f) * T);
	EXPECT_EQ(Mixed.G, 1.0f + (0.25f - 1.0f) * T);
	EXPECT_EQ(Mixed.A, 1.0f);
	EXPECT_STREQ(*C.ToString(), "(R=0.500000,G=0.250000,B=1.000000,A=1.000000)");
}
