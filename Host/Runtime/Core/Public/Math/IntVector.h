// Integer 3D vector (triangle index triples, grid cells). FIntVector and FIntVector3 are TIntVector3<int32>.
#pragma once

#include "Containers/UnrealString.h"
#include "Math/MathFwd.h"
#include "Math/UnrealMathUtility.h"
#include "Misc/CoreMiscDefines.h"
#include "Templates/TypeHash.h"

namespace UE::Math
{
// Holds three integers as a plain value, with arithmetic and comparison done per component. Fields
// start at zero, and the compound operators write to them in place while the binary ones build a
// new vector. Equality and GetTypeHash both use all three components, which hashed containers rely
// on.
template <typename InIntType> struct TIntVector3
{
	using IntType = InIntType;

	// X, Y and Z must stay adjacent and in this order, because operator[] counts from the address
	// of X.
	IntType X = 0;
	IntType Y = 0;
	IntType Z = 0;

	static const TIntVector3 ZeroValue;
	static const TIntVector3 NoneValue; // (INDEX_NONE, INDEX_NONE, INDEX_NONE)

	constexpr TIntVector3() = default;
	constexpr TIntVector3(IntType InX, IntType InY, IntType InZ) : X(InX), Y(InY), Z(InZ) {}
	explicit constexpr TIntVector3(IntType InValue) : X(InValue), Y(InValue), Z(InValue) {}
	explicit constexpr TIntVector3(EForceInit) {}

	// Index must be 0, 1 or 2; it is used as an offset without a check.
	IntType& operator[](int32 Index) { return (&X)[Index]; }
	IntType operator[](int32 Index) const { return (&X)[Index]; }

	constexpr bool operator==(const TIntVector3& Other) const { return X == Other.X && Y == Other.Y && Z == Other.Z; }
	constexpr bool operator!=(const TIntVector3& Other) const { return !(*this == Other); }
	TIntVector3& operator+=(const TIntVector3& Other)
	{
		X += Other.X;
		Y += Other.Y;
		Z += Other.Z;
		return *this;
	}
	TIntVector3& operator-=(const TIntVector3& Other)
	{
		X -= Other.X;
		Y -= Other.Y;
		Z -= Other.Z;
		return *this;
	}
	constexpr TIntVector3 operator+(const TIntVector3& Other) const { return TIntVector3(X + Other.X, Y + Other.Y, Z + Other.Z); }
	constexpr TIntVector3 operator-(const TIntVector3& Other) const { return TIntVector3(X - Other.X, Y - Other.Y, Z - Other.Z); }
	constexpr TIntVector3 operator*(IntType Scale) const { return TIntVector3(X * Scale, Y * Scale, Z * Scale); }
	constexpr TIntVector3 operator/(IntType Divisor) const { return TIntVector3(X / Divisor, Y / Divisor, Z / Divisor); }

	// Compares signed values, not magnitudes: (-5, 2, 1) gives 2.
	IntType GetMax() const { return FMath::Max(FMath::Max(X, Y), Z); }
	IntType GetMin() const { return FMath::Min(FMath::Min(X, Y), Z); }
	bool IsZero() const { return X == 0 && Y == 0 && Z == 0; }
	// "X=1 Y=2 Z=3"
	FString ToString() const { return FString::Printf(TEXT("X=%lld Y=%lld Z=%lld"), (long long)X, (long long)Y, (long long)Z); }
};

// Defined outside the struct because the type is still incomplete within its own body. Being a
// template member, it may sit in a header that several sources include.
template <typename IntType> const TIntVector3<IntType> TIntVector3<IntType>::ZeroValue(0, 0, 0);
template <typename IntType> const TIntVector3<IntType> TIntVector3<IntType>::NoneValue(INDEX_NONE, INDEX_NONE, INDEX_NONE);

// Hash of the three components, for TMap/TSet keys.
template <typename IntType> inline uint32 GetTypeHash(const TIntVector3<IntType>& Vector)
{
	// Folds X with Y first, then Z into that result, so a new component would need another
	// HashCombine here and a matching term in operator==.
	return HashCombine(HashCombine(::GetTypeHash(Vector.X), ::GetTypeHash(Vector.Y)), ::GetTypeHash(Vector.Z));
}
} // namespace UE::Math
