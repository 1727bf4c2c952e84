// Colours. FLinearColor: four floats in linear space (HSV colours reuse the channels: hue [deg] in R, saturation in G,
// value in B). FColor: 8-bit channels stored in B, G, R, A memory order, normally sRGB encoded.
#pragma once

#include "Containers/UnrealString.h"
#include "CoreTypes.h"
#include "Math/MathFwd.h"
#include "Math/Vector.h"
#include "Misc/CoreMiscDefines.h"

struct FColor
{
	uint8 B = 0;
	uint8 G = 0;
	uint8 R = 0;
	uint8 A = 0;

	CORE_API static const FColor White;
	CORE_API static const FColor Black;
	CORE_API static const FColor Transparent;
	CORE_API static const FColor Red;
	CORE_API static const FColor Green;
	CORE_API static const FColor Blue;
	CORE_API static const FColor Yellow;
	CORE_API static const FColor Cyan;
	CORE_API static const FColor Magenta;
	CORE_API static const FColor Orange;
	CORE_API static const FColor Purple;

	constexpr FColor() = default;
	explicit constexpr FColor(EForceInit) {}
	constexpr FColor(uint8 InR, uint8 InG, uint8 InB, uint8 InA = 255) : B(InB), G(InG), R(InR), A(InA) {}
	// From the packed value 0xAARRGGBB.
	explicit constexpr FColor(uint32 InColor)
		: B(uint8(InColor)), G(uint8(InColor >> 8)), R(uint8(InColor >> 16)), A(uint8(InColor >> 24))
	{
	}

	// The four bytes as one value in memory order (0xAARRGGBB on little-endian machines).
	constexpr uint32 DWColor() const { return ToPackedARGB(); }
	constexpr uint32 ToPackedARGB() const { return (uint32(A) << 24) | (uint32(R) << 16) | (uint32(G) << 8) | uint32(B); }
	constexpr uint32 ToPackedABGR() const { return (uint32(A) << 24) | (uint32(B) << 16) | (uint32(G) << 8) | uint32(R); }
	constexpr uint32 ToPackedRGBA() const { return (uint32(R) << 24) | (uint32(G) << 16) | (uint32(B) << 8) | uint32(A); }

	constexpr bool operator==(const FColor& C) const { return B == C.B && G == C.G && R == C.R && A == C.A; }
	constexpr bool operator!=(const FColor& C) const { return !(*this == C); }
	FColor WithAlpha(uint8 Alpha) const { return FColor(R, G, B, Alpha); }

	// The bytes divided by 255, without sRGB decoding.
	CORE_API FLinearColor ReinterpretAsLinear() const;
	// "(R=255,G=128,B=0,A=255)"
	CORE_API FString ToString() const;
};

inline uint32 GetTypeHash(const FColor& Color)
{
	return Color.DWColor();
}

struct FLinearColor
{
	float R = 0;
	float G = 0;
	float B = 0;
	float A = 0;

	CORE_API static const FLinearColor White;
	CORE_API static const FLinearColor Gray;
	CORE_API static const FLinearColor Black;
	CORE_API static const FLinearColor Transparent;
	CORE_API static const FLinearColor Red;
	CORE_API static const FLinearColor Green;
	CORE_API static const FLinearColor Blue;
	CORE_API static const FLinearColor Yellow;

	// Transparent black (the engine leaves a default colour uninitialized).
	constexpr FLinearColor() = default;
	explicit constexpr FLinearColor(EForceInit) {}
	constexpr FLinearColor(float InR, float InG, float InB, float InA = 1.0f) : R(InR), G(InG), B(InB), A(InA) {}
	// From an sRGB-encoded colour: RGB decoded to linear, alpha divided by 255.
	CORE_API FLinearColor(const FColor& Color);
	explicit FLinearColor(const FVector3f& Vector) : R(Vector.X), G(Vector.Y), B(Vector.Z), A(1.0f) {}
	explicit FLinearColor(const FVector3d& Vector) : R(float(Vector.X)), G(float(Vector.Y)), B(float(Vector.Z)), A(1.0f) {}

	static FLinearColor FromSRGBColor(const FColor& Color) { return FLinearColor(Color); }

	float& Component(int32 Index) { return (&R)[Index]; }
	const float& Component(int32 Index) const { return (&R)[Index]; }

	constexpr FLinearColor operator+(const FLinearColor& C) const { return FLinearColor(R + C.R, G + C.G, B + C.B, A + C.A); }
	constexpr FLinearColor operator-(const FLinearColor& C) const { return FLinearColor(R - C.R, G - C.G, B - C.B, A - C.A); }
	constexpr FLinearColor operator*(const FLinearColor& C) const { return FLinearColor(R * C.R, G * C.G, B * C.B, A * C.A); }
	constexpr FLinearColor operator/(const FLinearColor& C) const { return FLinearColor(R / C.R, G / C.G, B / C.B, A / C.A); }
	constexpr FLinearColor operator*(float Scalar) const { return FLinearColor(R * Scalar, G * Scalar, B * Scalar, A * Scalar); }
	constexpr FLinearColor operator/(float Scalar) const
	{
		const float InvScalar = 1.0f / Scalar;
		return FLinearColor(R * InvScalar, G * InvScalar, B * InvScalar, A * InvScalar);
	}
	FLinearColor& operator+=(const FLinearColor& C) { return *this = *this + C; }
	FLinearColor& operator-=(const FLinearColor& C) { return *this = *this - C; }
	FLinearColor& operator*=(const FLinearColor& C) { return *this = *this * C; }
	FLinearColor& operator*=(float Scalar) { return *this = *this * Scalar; }
	FLinearColor& operator/=(float Scalar) { return *this = *this / Scalar; }
	constexpr bool operator==(const FLinearColor& C) const { return R == C.R && G == C.G && B == C.B && A == C.A; }
	constexpr bool operator!=(const FLinearColor& C) const { return !(*this == C); }
	bool Equals(const FLinearColor& C, float Tolerance = UE_KINDA_SMALL_NUMBER) const
	{
		return FMath::Abs(R - C.R) < Tolerance && FMath::Abs(G - C.G) < Tolerance && FMath::Abs(B - C.B) < Tolerance &&
			   FMath::Abs(A - C.A) < Tolerance;
	}

	FLinearColor GetClamped(float InMin = 0.0f, float InMax = 1.0f) const
	{
		return FLinearColor(FMath::Clamp(R, InMin, InMax), FMath::Clamp(G, InMin, InMax), FMath::Clamp(B, InMin, InMax),
							FMath::Clamp(A, InMin, InMax));
	}
	FLinearColor CopyWithNewOpacity(float NewOpacity) const { return FLinearColor(R, G, B, NewOpacity); }
	float GetMax() const { return FMath::Max(FMath::Max(FMath::Max(R, G), B), A); }
	float GetMin() const { return FMath::Min(FMath::Min(FMath::Min(R, G), B), A); }
	// Rec. 709 weights (0.3, 0.59, 0.11) as the engine uses them.
	float GetLuminance() const { return R * 0.3f + G * 0.59f + B * 0.11f; }

	// This colour read as HSV (R = hue [deg], G = saturation, B = value) converted to linear RGB; alpha is kept.
	CORE_API FLinearColor HSVToLinearRGB() const;
	// Linear RGB to HSV: hue in [0, 360) in R, saturation in G, value in B; alpha is kept.
	CORE_API FLinearColor LinearRGBToHSV() const;
	// Channels clamped to [0, 1], RGB encoded with the sRGB curve, each quantized as floor(x * 255.999).
	CORE_API FColor ToFColorSRGB() const;
	// ToFColorSRGB when bSRGB, otherwise the clamped channels quantized the same way without encoding.
	CORE_API FColor ToFColor(const bool bSRGB) const;
	// "(R=1.000000,G=0.500000,B=0.000000,A=1.000000)"
	CORE_API FString ToString() const;
};

inline FLinearColor operator*(float Scalar, const FLinearColor& Color)
{
	return Color * Scalar;
}
