// 4D vector (homogeneous points, packed parameters). FVector4 is TVector4<double>, FVector4f TVector4<float>.
#pragma once

#include "Math/MathFwd.h"
#include "Math/UnrealMathUtility.h"
#include "Math/Vector.h"

namespace UE::Math
{
// Four-component arithmetic for float or double in which W takes part in the operators,
// comparisons and finiteness test just like X, Y and Z. Only Dot3 leaves it out. A TVector
// converts implicitly, receiving W = 1 unless another value is passed.
template <typename T> struct TVector4
{
	static_assert(std::is_floating_point_v<T>, "TVector4 holds float or double");
	using FReal = T;

	// Indexing counts on from the address of X, so keep this order: index 3 is W.
	T X = 0;
	T Y = 0;
	T Z = 0;
	T W = 0;

	constexpr TVector4() = default;
	// Leaving out W gives 1, while the default constructor gives 0: TVector4(1,2,3) is (1,2,3,1).
	constexpr TVector4(T InX, T InY, T InZ, T InW = T(1)) : X(InX), Y(InY), Z(InZ), W(InW) {}
	constexpr TVector4(const TVector<T>& V, T InW = T(1)) : X(V.X), Y(V.Y), Z(V.Z), W(InW) {}
	template <typename FArg>
	requires(!std::is_same_v<T, FArg>) explicit constexpr TVector4(const TVector4<FArg>& From)
		: X((T)From.X), Y((T)From.Y), Z((T)From.Z), W((T)From.W)
	{
	}

	T& operator[](int32 Index) { return (&X)[Index]; }
	T operator[](int32 Index) const { return (&X)[Index]; }

	constexpr TVector4 operator+(const TVector4& V) const { return TVector4(X + V.X, Y + V.Y, Z + V.Z, W + V.W); }
	constexpr TVector4 operator-(const TVector4& V) const { return TVector4(X - V.X, Y - V.Y, Z - V.Z, W - V.W); }
	constexpr TVector4 operator*(const TVector4& V) const { return TVector4(X * V.X, Y * V.Y, Z * V.Z, W * V.W); }
	// W is scaled too: (1,2,3,1) * 2 gives (2,4,6,2).
	template <typename FArg>
	requires std::is_arithmetic_v<FArg>
	constexpr TVector4 operator*(FArg Scale) const { return TVector4(X * (T)Scale, Y * (T)Scale, Z * (T)Scale, W * (T)Scale); }
	constexpr TVector4 operator-() const { return TVector4(-X, -Y, -Z, -W); }
	constexpr bool operator==(const TVector4& V) const { return X == V.X && Y == V.Y && Z == V.Z && W == V.W; }
	constexpr bool operator!=(const TVector4& V) const { return !(*this == V); }
	bool Equals(const TVector4& V, T Tolerance = UE_KINDA_SMALL_NUMBER) const
	{
		return FMath::Abs(X - V.X) <= Tolerance && FMath::Abs(Y - V.Y) <= Tolerance && FMath::Abs(Z - V.Z) <= Tolerance &&
			   FMath::Abs(W - V.W) <= Tolerance;
	}
	bool ContainsNaN() const { return !FMath::IsFinite(X) || !FMath::IsFinite(Y) || !FMath::IsFinite(Z) || !FMath::IsFinite(W); }
	// Dot product of the XYZ parts.
	friend constexpr T Dot3(const TVector4& A, const TVector4& B) { return A.X * B.X + A.Y * B.Y + A.Z * B.Z; }
	// As a friend defined in the class, this is found only through a TVector4 argument and is
	// called as Dot4(A, B). For (1,2,3,1) and (0,0,1,-5) it gives 3 - 5 = -2, where Dot3 gives 3.
	friend constexpr T Dot4(const TVector4& A, const TVector4& B) { return A.X * B.X + A.Y * B.Y + A.Z * B.Z + A.W * B.W; }
};
} // namespace UE::Math
