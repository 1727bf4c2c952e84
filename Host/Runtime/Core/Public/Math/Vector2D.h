// 2D vector. FVector2D is TVector2<double> (screen points, UVs in double), FVector2f TVector2<float>.
#pragma once

#include "Containers/UnrealString.h"
#include "Math/IntPoint.h"
#include "Math/MathFwd.h"
#include "Math/UnrealMathUtility.h"
#include "Misc/CoreMiscDefines.h"

#include <type_traits>

namespace UE::Math
{
// Two-component arithmetic for float or double, with element-wise operators, dot and scalar cross
// products, lengths, distances, normalization and conversion to integer points. Most operations
// return new values, while the compound assignments, Set, Normalize and writes through the
// indexing reference modify the vector itself. The named products forward to the operators, and
// both normalizing methods compare the squared length with a tolerance before scaling. Their
// handling of short vectors differs from that of TVector, so code moved between the two types
// needs care.
template <typename T> struct TVector2
{
	static_assert(std::is_floating_point_v<T>, "TVector2 holds float or double");
	using FReal = T;

	T X = 0;
	T Y = 0;

	static const TVector2<T> ZeroVector;
	static const TVector2<T> UnitVector;
	static const TVector2<T> Unit45Deg;

	constexpr TVector2() = default;
	constexpr TVector2(T InX, T InY) : X(InX), Y(InY) {}
	explicit constexpr TVector2(EForceInit) {}
	// Explicit, so a single number is not taken silently as a vector with equal components.
	explicit constexpr TVector2(T InF) : X(InF), Y(InF) {}
	// Explicit because large integers may not fit T exactly; a float holds whole numbers without
	// gaps only up to 16777216.
	template <typename IntType> explicit constexpr TVector2(TIntPoint<IntType> InPos) : X((T)InPos.X), Y((T)InPos.Y) {}
	template <typename FArg>
	requires(!std::is_same_v<T, FArg>) explicit constexpr TVector2(const TVector2<FArg>& From) : X((T)From.X), Y((T)From.Y) {}

	// Index 0 selects X and every other value selects Y. Unlike TVector, this does not depend on
	// how the fields are laid out.
	T& operator[](int32 Index) { return Index == 0 ? X : Y; }
	T operator[](int32 Index) const { return Index == 0 ? X : Y; }

	constexpr TVector2 operator+(const TVector2& V) const { return TVector2(X + V.X, Y + V.Y); }
	constexpr TVector2 operator-(const TVector2& V) const { return TVector2(X - V.X, Y - V.Y); }
	constexpr TVector2 operator*(const TVector2& V) const { return TVector2(X * V.X, Y * V.Y); }
	// Component-wise and unchecked: a zero in V gives infinity or NaN on that axis.
	constexpr TVector2 operator/(const TVector2& V) const { return TVector2(X / V.X, Y / V.Y); }
	template <typename FArg>
	requires std::is_arithmetic_v<FArg>
	constexpr TVector2 operator*(FArg Scale) const { return TVector2(X * (T)Scale, Y * (T)Scale); }
	template <typename FArg>
	requires std::is_arithmetic_v<FArg> TVector2 operator/(FArg Scale) const
	{
		// Multiplying by one reciprocal replaces two divisions; (6,2) / 4 uses 0.25 and gives
		// (1.5,0.5). Rounding can differ slightly from direct division, and operator/= follows the
		// same steps so that the two agree.
		const T RScale = T(1) / (T)Scale;
		return TVector2(X * RScale, Y * RScale);
	}
	template <typename FArg>
	requires std::is_arithmetic_v<FArg>
	constexpr TVector2 operator+(FArg A) const { return TVector2(X + (T)A, Y + (T)A); }
	template <typename FArg>
	requires std::is_arithmetic_v<FArg>
	constexpr TVector2 operator-(FArg A) const { return TVector2(X - (T)A, Y - (T)A); }
	constexpr TVector2 operator-() const { return TVector2(-X, -Y); }
	// Dot product.
	constexpr T operator|(const TVector2& V) const { return X * V.X + Y * V.Y; }
	// Z component of the 3D cross product.
	constexpr T operator^(const TVector2& V) const { return X * V.Y - Y * V.X; }

	TVector2& operator+=(const TVector2& V)
	{
		X += V.X;
		Y += V.Y;
		return *this;
	}
	TVector2& operator-=(const TVector2& V)
	{
		X -= V.X;
		Y -= V.Y;
		return *this;
	}
	TVector2& operator*=(const TVector2& V)
	{
		X *= V.X;
		Y *= V.Y;
		return *this;
	}
	// Scale is a copy, so V *= V.X uses the old X for Y as well.
	template <typename FArg>
	requires std::is_arithmetic_v<FArg> TVector2& operator*=(FArg Scale)
	{
		X *= (T)Scale;
		Y *= (T)Scale;
		return *this;
	}
	template <typename FArg>
	requires std::is_arithmetic_v<FArg> TVector2& operator/=(FArg V)
	{
		const T RV = T(1) / (T)V;
		X *= RV;
		Y *= RV;
		return *this;
	}

	// Exact comparison; a NaN in either vector makes them unequal. Equals accepts rounding
	// differences.
	constexpr bool operator==(const TVector2& V) const { return X == V.X && Y == V.Y; }
	constexpr bool operator!=(const TVector2& V) const { return X != V.X || Y != V.Y; }
	bool Equals(const TVector2& V, T Tolerance = UE_KINDA_SMALL_NUMBER) const
	{
		// Inclusive per-axis test: with Tolerance 1, (0,0) and (1,1) are equal although they lie
		// about 1.41 apart.
		return FMath::Abs(X - V.X) <= Tolerance && FMath::Abs(Y - V.Y) <= Tolerance;
	}

	static constexpr T DotProduct(const TVector2& A, const TVector2& B) { return A | B; }
	// The result is a signed scalar: (1,0) with (0,1) gives 1, the reverse order gives -1, and
	// parallel vectors such as (1,0) and (2,0) give 0. The sign therefore tells on which side of A
	// the vector B lies.
	static constexpr T CrossProduct(const TVector2& A, const TVector2& B) { return A ^ B; }
	// Enough for comparing distances without a square root, provided the limit is squared as well.
	static constexpr T DistSquared(const TVector2& A, const TVector2& B)
	{
		return FMath::Square(B.X - A.X) + FMath::Square(B.Y - A.Y);
	}
	static T Distance(const TVector2& A, const TVector2& B) { return FMath::Sqrt(DistSquared(A, B)); }
	static TVector2 Max(const TVector2& A, const TVector2& B) { return TVector2(FMath::Max(A.X, B.X), FMath::Max(A.Y, B.Y)); }
	static TVector2 Min(const TVector2& A, const TVector2& B) { return TVector2(FMath::Min(A.X, B.X), FMath::Min(A.Y, B.Y)); }

	void Set(T InX, T InY)
	{
		X = InX;
		Y = InY;
	}
	T GetMax() const { return FMath::Max(X, Y); }
	T GetAbsMax() const { return FMath::Max(FMath::Abs(X), FMath::Abs(Y)); }
	T GetMin() const { return FMath::Min(X, Y); }
	TVector2 GetAbs() const { return TVector2(FMath::Abs(X), FMath::Abs(Y)); }
	// Here the member calls the static Min; in TVector the static function calls the member.
	TVector2 ComponentMin(const TVector2& V) const { return Min(*this, V); }
	TVector2 ComponentMax(const TVector2& V) const { return Max(*this, V); }
	T Size() const { return FMath::Sqrt(X * X + Y * Y); }
	T Length() const { return Size(); }
	constexpr T SizeSquared() const { return X * X + Y * Y; }
	constexpr T SquaredLength() const { return SizeSquared(); }

	// Unit vector, or zero when the squared length is not above Tolerance.
	TVector2 GetSafeNormal(T Tolerance = UE_SMALL_NUMBER) const
	{
		const T SquareSum = X * X + Y * Y;
		// A NaN sum fails this test and so yields the zero vector. There is no shortcut for a
		// squared length of exactly 1 as in TVector.
		if (SquareSum > Tolerance)
		{
			// For (3,4) the sum is 25 and the scale 0.2, which gives (0.6,0.8).
			const T Scale = FMath::InvSqrt(SquareSum);
			return TVector2(X * Scale, Y * Scale);
		}
		return TVector2(T(0), T(0));
	}
	// Makes the vector unit; a squared length not above Tolerance sets it to zero.
	void Normalize(T Tolerance = UE_SMALL_NUMBER)
	{
		// Unlike TVector::Normalize, this reports no result and does not keep a vector that is too
		// short, so a caller that needs the old value must save it first.
		const T SquareSum = X * X + Y * Y;
		if (SquareSum > Tolerance)
		{
			const T Scale = FMath::InvSqrt(SquareSum);
			X *= Scale;
			Y *= Scale;
			// Without this return the freshly scaled components would be overwritten with zeros
			// below.
			return;
		}
		X = T(0);
		Y = T(0);
	}
	bool IsNearlyZero(T Tolerance = UE_KINDA_SMALL_NUMBER) const
	{
		return FMath::Abs(X) <= Tolerance && FMath::Abs(Y) <= Tolerance;
	}
	constexpr bool IsZero() const { return X == T(0) && Y == T(0); }
	// Infinite components count too, not only NaN.
	bool ContainsNaN() const { return !FMath::IsFinite(X) || !FMath::IsFinite(Y); }
	// "X=1.000 Y=2.000"
	FString ToString() const { return FString::Printf(TEXT("X=%3.3f Y=%3.3f"), double(X), double(Y)); }
	// Rounds to the nearest integer instead of truncating: (2.6,-1.2) gives (3,-1).
	TIntPoint<int32> IntPoint() const { return TIntPoint<int32>(FMath::RoundToInt32(X), FMath::RoundToInt32(Y)); }
};

template <typename T> const TVector2<T> TVector2<T>::ZeroVector(T(0), T(0));
// Both components are 1, so its length is about 1.414, not 1; use Unit45Deg for a diagonal of unit
// length.
template <typename T> const TVector2<T> TVector2<T>::UnitVector(T(1), T(1));
// Each component is 1 / sqrt(2), so the squares add up to 0.5 + 0.5 = 1.
template <typename T> const TVector2<T> TVector2<T>::Unit45Deg(T(0.70710678118654752440), T(0.70710678118654752440));

// Allows 2 * V as well as V * 2 by forwarding to the member operator.
template <typename T, typename FArg>
requires std::is_arithmetic_v<FArg>
constexpr TVector2<T> operator*(FArg Scale, const TVector2<T>& V)
{
	return V * Scale;
}
} // namespace UE::Math
