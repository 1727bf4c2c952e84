// Plane N . P = W, stored as the normal (X, Y, Z) and W. PlaneDot(P) = N . P - W is the signed distance of P above the
// plane when N is unit. FPlane is TPlane<double>.
#pragma once

#include "Math/MathFwd.h"
#include "Math/Vector.h"

namespace UE::Math
{
template <typename T> struct TPlane : public TVector<T>
{
	using FReal = T;
	using TVector<T>::X;
	using TVector<T>::Y;
	using TVector<T>::Z;

	T W = 0;

	constexpr TPlane() = default;
	constexpr TPlane(T InX, T InY, T InZ, T InW) : TVector<T>(InX, InY, InZ), W(InW) {}
	constexpr TPlane(const TVector<T>& InNormal, T InW) : TVector<T>(InNormal), W(InW) {}
	// The plane through InBase with normal InNormal.
	TPlane(const TVector<T>& InBase, const TVector<T>& InNormal) : TVector<T>(InNormal), W(InBase | InNormal) {}
	// The plane through A, B and C with the safe unit normal of (B - A) x (C - A).
	TPlane(const TVector<T>& A, const TVector<T>& B, const TVector<T>& C) : TPlane(A, ((B - A) ^ (C - A)).GetSafeNormal()) {}

	T PlaneDot(const TVector<T>& P) const { return X * P.X + Y * P.Y + Z * P.Z - W; }
	TVector<T> GetNormal() const { return TVector<T>(X, Y, Z); }
	TVector<T> GetOrigin() const { return GetNormal() * W; }
	TPlane Flip() const { return TPlane(-X, -Y, -Z, -W); }
	bool operator==(const TPlane& V) const { return X == V.X && Y == V.Y && Z == V.Z && W == V.W; }
	bool operator!=(const TPlane& V) const { return !(*this == V); }
	bool Equals(const TPlane& V, T Tolerance = UE_KINDA_SMALL_NUMBER) const
	{
		return FMath::Abs(X - V.X) <= Tolerance && FMath::Abs(Y - V.Y) <= Tolerance && FMath::Abs(Z - V.Z) <= Tolerance &&
			   FMath::Abs(W - V.W) <= Tolerance;
	}
};
} // namespace UE::Math
