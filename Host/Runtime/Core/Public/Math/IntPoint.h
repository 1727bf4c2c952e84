// Integer 2D point (pixels, grid cells, index pairs). FIntPoint is TIntPoint<int32>.
#pragma once

#include "Containers/UnrealString.h"
#include "Math/MathFwd.h"
#include "Math/UnrealMathUtility.h"
#include "Misc/CoreMiscDefines.h"
#include "Templates/TypeHash.h"

namespace UE::Math
{
// Pairs two integers as a plain value whose arithmetic and comparison work per axis. The compound
// operators change the point in place, while the binary ones return a new point. Equality and the
// free GetTypeHash read the same two fields, so equal points hash alike.
template <typename InIntType> struct TIntPoint
{
	using IntType = InIntType;

	IntType X = 0;
	IntType Y = 0;

	static const TIntPoint ZeroValue;
	static const TIntPoint NoneValue; // (INDEX_NONE, INDEX_NONE)

	constexpr TIntPoint() = default;
	constexpr TIntPoint(IntType InX, IntType InY) : X(InX), Y(InY) {}
	explicit constexpr TIntPoint(IntType InXY) : X(InXY), Y(InXY) {}
	explicit constexpr TIntPoint(EForceInit) {}

	// Index 0 gives X and every other value gives Y, so 2 or -1 also lands on Y.
	IntType& operator[](int32 Index) { return Index == 0 ? X : Y; }
	IntType operator[](int32 Index) const { return Index == 0 ? X : Y; }

	constexpr bool operator==(const TIntPoint& Other) const { return X == Other.X && Y == Other.Y; }
	constexpr bool operator!=(const TIntPoint& Other) const { return !(*this == Other); }

	TIntPoint& operator+=(const TIntPoint& Other)
	{
		X += Other.X;
		Y += Other.Y;
		return *this;
	}
	TIntPoint& operator-=(const TIntPoint& Other)
	{
		X -= Other.X;
		Y -= Other.Y;
		return *this;
	}
	// Scale is a copy, so P *= P.X multiplies both axes by the old X: (3, 4) becomes (9, 12).
	TIntPoint& operator*=(IntType Scale)
	{
		X *= Scale;
		Y *= Scale;
		return *this;
	}
	TIntPoint& operator/=(IntType Divisor)
	{
		X /= Divisor;
		Y /= Divisor;
		return *this;
	}
	constexpr TIntPoint operator+(const TIntPoint& Other) const { return TIntPoint(X + Other.X, Y + Other.Y); }
	constexpr TIntPoint operator-(const TIntPoint& Other) const { return TIntPoint(X - Other.X, Y - Other.Y); }
	constexpr TIntPoint operator*(IntType Scale) const { return TIntPoint(X * Scale, Y * Scale); }
	// Integer division drops the fraction toward zero: (-7, 7) / 2 gives (-3, 3). Divisor must not
	// be 0.
	constexpr TIntPoint operator/(IntType Divisor) const { return TIntPoint(X / Divisor, Y / Divisor); }
	constexpr TIntPoint operator-() const { return TIntPoint(-X, -Y); }

	TIntPoint ComponentMin(const TIntPoint& Other) const { return TIntPoint(FMath::Min(X, Other.X), FMath::Min(Y, Other.Y)); }
	TIntPoint ComponentMax(const TIntPoint& Other) const { return TIntPoint(FMath::Max(X, Other.X), FMath::Max(Y, Other.Y)); }
	IntType GetMax() const { return FMath::Max(X, Y); }
	IntType GetMin() const { return FMath::Min(X, Y); }
	// The sum is formed in IntType, so with int32 it must not exceed 2147483647.
	IntType SizeSquared() const { return X * X + Y * Y; }
	// The cast back cuts the fraction: (1, 1) has length 1.41 and returns 1.
	IntType Size() const { return IntType(std::sqrt(double(SizeSquared()))); }
	// "X=1 Y=2"
	FString ToString() const { return FString::Printf(TEXT("X=%lld Y=%lld"), (long long)X, (long long)Y); }
};

template <typename IntType> const TIntPoint<IntType> TIntPoint<IntType>::ZeroValue(0, 0);
template <typename IntType> const TIntPoint<IntType> TIntPoint<IntType>::NoneValue(INDEX_NONE, INDEX_NONE);

// Hash of both coordinates, for TMap/TSet keys.
template <typename IntType> inline uint32 GetTypeHash(const TIntPoint<IntType>& Point)
{
	// The leading :: reaches the global overloads for the component type; an unqualified call
	// would find the templates of this namespace first and not match a plain integer.
	return HashCombine(::GetTypeHash(Point.X), ::GetTypeHash(Point.Y));
}
} // namespace UE::Math
