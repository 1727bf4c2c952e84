// 3D vector. FVector and FVector3d are TVector<double>, FVector3f is TVector<float>.
// Default construction gives the zero vector (the engine leaves it uninitialized; zero keeps runs repeatable).
#pragma once

#include "Containers/UnrealString.h"
#include "Math/IntVector.h"
#include "Math/MathFwd.h"
#include "Math/UnrealMathUtility.h"
#include "Math/Vector2D.h"
#include "Misc/CoreMiscDefines.h"

#include <type_traits>

namespace UE::Math
{
// Three-component arithmetic for float or double: element-wise operators, dot and cross products,
// lengths, distances, normalization, projection and text output. Most operations return new
// values; the compound assignments, Set, Normalize and writes through the indexing references
// change the vector in place. Length tests and normalization work from the squared length, and
// projections combine the dot product with scaling. The objects share nothing but the read-only
// direction constants defined after the struct, and no call order is required.
template <typename T> struct TVector
{
	// An integer T would break division by a scalar, because its reciprocal truncates: 1 / 4 is 0.
	static_assert(std::is_floating_point_v<T>, "TVector holds float or double");
	using FReal = T;

	// Indexing starts at the address of X, so the components must stay adjacent and in this order
	// for 1 to mean Y and 2 to mean Z.
	T X = 0;
	T Y = 0;
	T Z = 0;

	static const TVector<T> ZeroVector;
	static const TVector<T> OneVector;
	static const TVector<T> UpVector;
	static const TVector<T> DownVector;
	static const TVector<T> ForwardVector;
	static const TVector<T> BackwardVector;
	static const TVector<T> RightVector;
	static const TVector<T> LeftVector;
	static const TVector<T> XAxisVector;
	static const TVector<T> YAxisVector;
	static const TVector<T> ZAxisVector;

	constexpr TVector() = default;
	// The tag's value is ignored; the member initializers supply the zeros.
	explicit constexpr TVector(EForceInit) {}
	// Explicit, so a lone number never turns silently into a vector with three equal components.
	explicit constexpr TVector(T InF) : X(InF), Y(InF), Z(InF) {}
	constexpr TVector(T InX, T InY, T InZ) : X(InX), Y(InY), Z(InZ) {}
	constexpr TVector(const TVector2<T>& V, T InZ) : X(V.X), Y(V.Y), Z(InZ) {}
	// For float, integers beyond 24 bits are rounded: 16777217 becomes 16777216.
	explicit constexpr TVector(const TIntVector3<int32>& V) : X((T)V.X), Y((T)V.Y), Z((T)V.Z) {}
	// Explicit because going from double to float can lose precision. Same-type copies are
	// excluded and use the implicit copy constructor.
	template <typename FArg>
	requires(!std::is_same_v<T, FArg>) explicit constexpr TVector(const TVector<FArg>& From)
		: X((T)From.X), Y((T)From.Y), Z((T)From.Z)
	{
	}

	// Index must be 0, 1 or 2; it is not checked here.
	T& operator[](int32 Index) { return (&X)[Index]; }
	T operator[](int32 Index) const { return (&X)[Index]; }
	T& Component(int32 Index) { return (&X)[Index]; }
	T Component(int32 Index) const { return (&X)[Index]; }

	// Cross product.
	constexpr TVector operator^(const TVector& V) const
	{
		// The order of operands sets the sign: (1,0,0) ^ (0,1,0) gives (0,0,1), and swapping them
		// gives (0,0,-1). Parallel finite vectors such as (1,0,0) and (2,0,0) give zero.
		return TVector(Y * V.Z - Z * V.Y, Z * V.X - X * V.Z, X * V.Y - Y * V.X);
	}
	// Dot product.
	constexpr T operator|(const TVector& V) const { return X * V.X + Y * V.Y + Z * V.Z; }
	// The named forms avoid a precedence trap: ^ and | bind more loosely than arithmetic and
	// comparisons, so (A | B) > 0 needs its parentheses while DotProduct(A, B) > 0 does not.
	static constexpr TVector CrossProduct(const TVector& A, const TVector& B) { return A ^ B; }
	static constexpr T DotProduct(const TVector& A, const TVector& B) { return A | B; }
	TVector Cross(const TVector& V) const { return *this ^ V; }
	T Dot(const TVector& V) const { return *this | V; }

	constexpr TVector operator+(const TVector& V) const { return TVector(X + V.X, Y + V.Y, Z + V.Z); }
	constexpr TVector operator-(const TVector& V) const { return TVector(X - V.X, Y - V.Y, Z - V.Z); }
	constexpr TVector operator*(const TVector& V) const { return TVector(X * V.X, Y * V.Y, Z * V.Z); }
	// Divides each component directly, without a reciprocal. A zero in V gives infinity, or NaN
	// when the matching component here is also zero.
	constexpr TVector operator/(const TVector& V) const { return TVector(X / V.X, Y / V.Y, Z / V.Z); }
	constexpr TVector operator-() const { return TVector(-X, -Y, -Z); }
	template <typename FArg>
	requires std::is_arithmetic_v<FArg>
	constexpr TVector operator+(FArg Bias) const { return TVector(X + (T)Bias, Y + (T)Bias, Z + (T)Bias); }
	// The scalar is cast to T before the arithmetic, so an int literal or a double can be used
	// with a float vector and the result stays in T.
	template <typename FArg>
	requires std::is_arithmetic_v<FArg>
	constexpr TVector operator-(FArg Bias) const { return TVector(X - (T)Bias, Y - (T)Bias, Z - (T)Bias); }
	template <typename FArg>
	requires std::is_arithmetic_v<FArg>
	constexpr TVector operator*(FArg Scale) const { return TVector(X * (T)Scale, Y * (T)Scale, Z * (T)Scale); }
	// Multiplies by the reciprocal of Scale, as the engine does.
	template <typename FArg>
	requires std::is_arithmetic_v<FArg> TVector operator/(FArg Scale) const
	{
		// One division serves all three components: (8,4,2) / 4 uses 0.25 and gives (2,1,0.5). The
		// last bit can differ from dividing each component, and a Scale of zero makes the
		// reciprocal infinite.
		const T RScale = T(1) / (T)Scale;
		return TVector(X * RScale, Y * RScale, Z * RScale);
	}

	TVector& operator+=(const TVector& V)
	{
		X += V.X;
		Y += V.Y;
		Z += V.Z;
		return *this;
	}
	TVector& operator-=(const TVector& V)
	{
		X -= V.X;
		Y -= V.Y;
		Z -= V.Z;
		return *this;
	}
	TVector& operator*=(const TVector& V)
	{
		X *= V.X;
		Y *= V.Y;
		Z *= V.Z;
		return *this;
	}
	TVector& operator/=(const TVector& V)
	{
		X /= V.X;
		Y /= V.Y;
		Z /= V.Z;
		return *this;
	}
	// Scale is taken by value, so V *= V.X multiplies all three components by the X from before
	// the call.
	template <typename FArg>
	requires std::is_arithmetic_v<FArg> TVector& operator*=(FArg Scale)
	{
		X *= (T)Scale;
		Y *= (T)Scale;
		Z *= (T)Scale;
		return *this;
	}
	template <typename FArg>
	requires std::is_arithmetic_v<FArg> TVector& operator/=(FArg V)
	{
		// Uses the same reciprocal as operator/, so V /= S and V = V / S agree. Changing just one
		// of them would make their rounding differ.
		const T RV = T(1) / (T)V;
		X *= RV;
		Y *= RV;
		Z *= RV;
		return *this;
	}

	// Exact comparison: 0 and -0 match, while a NaN component makes a vector unequal even to
	// itself. Use Equals for computed values.
	constexpr bool operator==(const TVector& V) const { return X == V.X && Y == V.Y && Z == V.Z; }
	constexpr bool operator!=(const TVector& V) const { return X != V.X || Y != V.Y || Z != V.Z; }
	// Every component within Tolerance of the other's.
	bool Equals(const TVector& V, T Tolerance = UE_KINDA_SMALL_NUMBER) const
	{
		// The bound is inclusive and applies per axis, not to the distance between the vectors.
		// NaN fails, and so do two equal infinities, since their difference is NaN.
		return FMath::Abs(X - V.X) <= Tolerance && FMath::Abs(Y - V.Y) <= Tolerance && FMath::Abs(Z - V.Z) <= Tolerance;
	}
	bool AllComponentsEqual(T Tolerance = UE_KINDA_SMALL_NUMBER) const
	{
		// All three pairs are needed because closeness does not carry over: with Tolerance 1,
		// (1,0,2) passes X-Y and X-Z but fails Y-Z with a difference of 2.
		return FMath::Abs(X - Y) <= Tolerance && FMath::Abs(X - Z) <= Tolerance && FMath::Abs(Y - Z) <= Tolerance;
	}

	void Set(T InX, T InY, T InZ)
	{
		X = InX;
		Y = InY;
		Z = InZ;
	}
	T GetMax() const { return FMath::Max(FMath::Max(X, Y), Z); }
	// Compares magnitudes, so (-5,2,3) gives 5 where GetMax gives 3.
	T GetAbsMax() const { return FMath::Max(FMath::Max(FMath::Abs(X), FMath::Abs(Y)), FMath::Abs(Z)); }
	T GetMin() const { return FMath::Min(FMath::Min(X, Y), Z); }
	T GetAbsMin() const { return FMath::Min(FMath::Min(FMath::Abs(X), FMath::Abs(Y)), FMath::Abs(Z)); }
	TVector GetAbs() const { return TVector(FMath::Abs(X), FMath::Abs(Y), FMath::Abs(Z)); }
	// Works axis by axis, so the result may equal neither input: (1,5,3) and (4,2,3) give (1,2,3).
	// Folding this over a set of points yields the low corner of their bounding box.
	TVector ComponentMin(const TVector& V) const { return TVector(FMath::Min(X, V.X), FMath::Min(Y, V.Y), FMath::Min(Z, V.Z)); }
	TVector ComponentMax(const TVector& V) const { return TVector(FMath::Max(X, V.X), FMath::Max(Y, V.Y), FMath::Max(Z, V.Z)); }
	static TVector Min(const TVector& A, const TVector& B) { return A.ComponentMin(B); }
	static TVector Max(const TVector& A, const TVector& B) { return A.ComponentMax(B); }
	// +1 for components at or above zero, -1 below.
	TVector GetSignVector() const
	{
		return TVector(FMath::FloatSelect(X, T(1), T(-1)), FMath::FloatSelect(Y, T(1), T(-1)),
					   FMath::FloatSelect(Z, T(1), T(-1)));
	}

	T Size() const { return FMath::Sqrt(X * X + Y * Y + Z * Z); }
	T Length() const { return Size(); }
	// Saves the square root when lengths are only compared; the limit must then be squared too, so
	// "shorter than 5" becomes SizeSquared() < 25.
	constexpr T SizeSquared() const { return X * X + Y * Y + Z * Z; }
	constexpr T SquaredLength() const { return SizeSquared(); }
	// Ignores Z: (3,4,12) gives 5 here and 13 from Size.
	T Size2D() const { return FMath::Sqrt(X * X + Y * Y); }
	constexpr T SizeSquared2D() const { return X * X + Y * Y; }

	static constexpr T DistSquared(const TVector& A, const TVector& B)
	{
		return FMath::Square(B.X - A.X) + FMath::Square(B.Y - A.Y) + FMath::Square(B.Z - A.Z);
	}
	static T Dist(const TVector& A, const TVector& B) { return FMath::Sqrt(DistSquared(A, B)); }
	static T Distance(const TVector& A, const TVector& B) { return Dist(A, B); }
	// Measures in the XY plane only, so two points that differ just in Z are at distance 0.
	static constexpr T DistSquaredXY(const TVector& A, const TVector& B)
	{
		return FMath::Square(B.X - A.X) + FMath::Square(B.Y - A.Y);
	}
	static T DistXY(const TVector& A, const TVector& B) { return FMath::Sqrt(DistSquaredXY(A, B)); }

	// Every component's magnitude at most Tolerance.
	bool IsNearlyZero(T Tolerance = UE_KINDA_SMALL_NUMBER) const
	{
		return FMath::Abs(X) <= Tolerance && FMath::Abs(Y) <= Tolerance && FMath::Abs(Z) <= Tolerance;
	}
	// Exact test with no tolerance; -0 counts as zero.
	constexpr bool IsZero() const { return X == T(0) && Y == T(0) && Z == T(0); }
	// |1 - squared length| below LengthSquaredTolerance.
	bool IsUnit(T LengthSquaredTolerance = UE_KINDA_SMALL_NUMBER) const
	{
		return FMath::Abs(T(1) - SizeSquared()) < LengthSquaredTolerance;
	}
	// Like IsUnit with a fixed threshold. It measures the error of the squared length, about twice
	// that of the length: a length of 1.01 deviates by 0.0201.
	bool IsNormalized() const { return FMath::Abs(T(1) - SizeSquared()) < T(UE_THRESH_VECTOR_NORMALIZED); }
	// Also true for infinities, since each component is tested for being finite.
	bool ContainsNaN() const { return !FMath::IsFinite(X) || !FMath::IsFinite(Y) || !FMath::IsFinite(Z); }

	// Makes the vector unit when its squared length is above Tolerance (multiplying by 1 / length) and returns true;
	// otherwise leaves it unchanged and returns false.
	bool Normalize(T Tolerance = UE_SMALL_NUMBER)
	{
		const T SquareSum = X * X + Y * Y + Z * Z;
		// The comparison is strict, and a NaN sum fails it, so such a vector is left as it was and
		// false is returned.
		if (SquareSum > Tolerance)
		{
			// For (3,0,4) the sum is 25 and the scale 0.2, which gives (0.6,0,0.8).
			const T Scale = FMath::InvSqrt(SquareSum);
			X *= Scale;
			Y *= Scale;
			Z *= Scale;
			return true;
		}
		return false;
	}
	// The vector times 1 / length, with no check for zero.
	TVector GetUnsafeNormal() const
	{
		// The caller must already know that the length is not zero; GetSafeNormal tests for it.
		const T Scale = FMath::InvSqrt(X * X + Y * Y + Z * Z);
		return TVector(X * Scale, Y * Scale, Z * Scale);
	}
	// A squared length of exactly 1 returns the vector itself, one below Tolerance returns ResultIfZero, anything else
	// the vector times 1 / length.
	TVector GetSafeNormal(T Tolerance = UE_SMALL_NUMBER, const TVector& ResultIfZero = ZeroVector) const
	{
		const T SquareSum = X * X + Y * Y + Z * Z;
		// Returning early keeps a unit vector bit for bit. Because this precedes the tolerance
		// test, it holds even when Tolerance is above 1.
		if (SquareSum == T(1))
		{
			return *this;
		}
		// Tolerance must be above zero for this to catch a zero vector. A sum equal to Tolerance
		// is still scaled, unlike in Normalize, and a NaN sum passes on to the scaling.
		if (SquareSum < Tolerance)
		{
			return ResultIfZero;
		}
		const T Scale = FMath::InvSqrt(SquareSum);
		return TVector(X * Scale, Y * Scale, Z * Scale);
	}
	// The XY part made unit by the rules of GetSafeNormal, with Z = 0.
	TVector GetSafeNormal2D(T Tolerance = UE_SMALL_NUMBER, const TVector& ResultIfZero = ZeroVector) const
	{
		const T SquareSum = X * X + Y * Y;
		if (SquareSum == T(1))
		{
			// Only X and Y were measured, so Z must still be cleared: (0,1,7) gives (0,1,0).
			return Z == T(0) ? *this : TVector(X, Y, T(0));
		}
		if (SquareSum < Tolerance)
		{
			// Returned as given; a nonzero Z in ResultIfZero is kept.
			return ResultIfZero;
		}
		const T Scale = FMath::InvSqrt(SquareSum);
		return TVector(X * Scale, Y * Scale, T(0));
	}

	// The projection onto A (any length): A * ((this | A) / (A | A)).
	TVector ProjectOnTo(const TVector& A) const { return A * ((*this | A) / (A | A)); }
	// The projection onto a unit normal.
	TVector ProjectOnToNormal(const TVector& Normal) const { return Normal * (*this | Normal); }
	// Subtracts the part of V along the normal: (3,4,5) with normal (0,0,1) gives (3,4,0).
	// PlaneNormal must have unit length, because nothing divides by its squared length; (0,0,2)
	// would give Z = 5 - 20 = -15.
	static TVector VectorPlaneProject(const TVector& V, const TVector& PlaneNormal)
	{
		return V - V.ProjectOnToNormal(PlaneNormal);
	}

	// "X=1.000 Y=2.000 Z=3.000"
	FString ToString() const { return FString::Printf(TEXT("X=%3.3f Y=%3.3f Z=%3.3f"), double(X), double(Y), double(Z)); }
	// "V(X=12.50, Z=-3.00)": the components whose magnitude exceeds UE_SMALL_NUMBER with two decimals, or "V(0)" when
	// the whole vector is within UE_KINDA_SMALL_NUMBER of zero.
	FString ToCompactString() const
	{
		// This threshold is larger than the per-axis one below, so once past it at least one
		// component is printed and the brackets are never empty.
		if (IsNearlyZero())
		{
			return FString(TEXT("V(0)"));
		}
		FString Result(TEXT("V("));
		// Tracks whether anything was written, not the axis index, so a skipped X leaves no stray
		// comma: (0,2,-3) gives "V(Y=2.00, Z=-3.00)".
		bool bFirst = true;
		const TCHAR* const Axes[3] = {TEXT("X"), TEXT("Y"), TEXT("Z")};
		for (int32 Index = 0; Index < 3; ++Index)
		{
			if (!FMath::IsNearlyZero((*this)[Index]))
			{
				if (!bFirst)
				{
					Result += TEXT(", ");
				}
				// A component can pass the threshold and still round to zero in the text: 0.001
				// prints as 0.00.
				Result += FString::Printf(TEXT("%s=%.2f"), Axes[Index], double((*this)[Index]));
				bFirst = false;
			}
		}
		Result += TEXT(")");
		return Result;
	}
};

// These definitions stay in the header because each T instantiates its own set. They fix the axis
// convention: X is forward, Y is right and Z is up.
template <typename T> const TVector<T> TVector<T>::ZeroVector(T(0), T(0), T(0));
template <typename T> const TVector<T> TVector<T>::OneVector(T(1), T(1), T(1));
template <typename T> const TVector<T> TVector<T>::UpVector(T(0), T(0), T(1));
template <typename T> const TVector<T> TVector<T>::DownVector(T(0), T(0), T(-1));
template <typename T> const TVector<T> TVector<T>::ForwardVector(T(1), T(0), T(0));
template <typename T> const TVector<T> TVector<T>::BackwardVector(T(-1), T(0), T(0));
template <typename T> const TVector<T> TVector<T>::RightVector(T(0), T(1), T(0));
template <typename T> const TVector<T> TVector<T>::LeftVector(T(0), T(-1), T(0));
template <typename T> const TVector<T> TVector<T>::XAxisVector(T(1), T(0), T(0));
template <typename T> const TVector<T> TVector<T>::YAxisVector(T(0), T(1), T(0));
template <typename T> const TVector<T> TVector<T>::ZAxisVector(T(0), T(0), T(1));

// Lets the scalar stand on the left, which a member operator cannot do; it forwards to the member,
// so both orders give the same result.
template <typename T, typename FArg>
requires std::is_arithmetic_v<FArg>
constexpr TVector<T> operator*(FArg Scale, const TVector<T>& V)
{
	return V * Scale;
}
} // namespace UE::Math
