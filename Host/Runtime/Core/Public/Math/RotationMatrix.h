// Pure rotation matrices: from a rotator, or a basis built from one or two axis directions. FRotationMatrix is
// TRotationMatrix<double>. The MakeFrom* builders normalize their inputs with GetSafeNormal; where the reference
// direction is (nearly) parallel to the main axis they fall back to world Z, or to world X when the main axis
// itself is within UE_KINDA_SMALL_NUMBER of vertical (|Z| >= 1 - 1e-4f, that is 0.9999000000025262 in double).
#pragma once

#include "Math/Matrix.h"
#include "Math/Rotator.h"

namespace UE::Math
{
template <typename T> struct TRotationMatrix : public TMatrix<T>
{
	using FReal = T;
	using TMatrix<T>::M;

	// Rows are the rotator's X, Y and Z axes.
	explicit TRotationMatrix(const TRotator<T>& Rot)
	{
		T SP, SY, SR;
		T CP, CY, CR;
		FMath::SinCos(&SP, &CP, FMath::DegreesToRadians(Rot.Pitch));
		FMath::SinCos(&SY, &CY, FMath::DegreesToRadians(Rot.Yaw));
		FMath::SinCos(&SR, &CR, FMath::DegreesToRadians(Rot.Roll));

		M[0][0] = CP * CY;
		M[0][1] = CP * SY;
		M[0][2] = SP;
		M[0][3] = T(0);
		M[1][0] = SR * SP * CY - CR * SY;
		M[1][1] = SR * SP * SY + CR * CY;
		M[1][2] = -SR * CP;
		M[1][3] = T(0);
		M[2][0] = -(CR * SP * CY + SR * SY);
		M[2][1] = CY * SR - CR * SP * SY;
		M[2][2] = CR * CP;
		M[2][3] = T(0);
		M[3][0] = T(0);
		M[3][1] = T(0);
		M[3][2] = T(0);
		M[3][3] = T(1);
	}

	static TMatrix<T> Make(const TRotator<T>& Rot) { return TRotationMatrix(Rot); }
	static TMatrix<T> Make(const TQuat<T>& Rot) { return Rot.ToMatrix(); }

	// X along XAxis; Y and Z from the world up reference.
	static TMatrix<T> MakeFromX(const TVector<T>& XAxis)
	{
		const TVector<T> NewX = XAxis.GetSafeNormal();
		const TVector<T> Up = UpReference(NewX);
		const TVector<T> NewY = (Up ^ NewX).GetSafeNormal();
		const TVector<T> NewZ = NewX ^ NewY;
		return TMatrix<T>(NewX, NewY, NewZ, TVector<T>::ZeroVector);
	}
	// Z along ZAxis; X = reference x Z made unit, Y = Z x X. A zero axis gives three zero rows.
	static TMatrix<T> MakeFromZ(const TVector<T>& ZAxis)
	{
		const TVector<T> NewZ = ZAxis.GetSafeNormal();
		const TVector<T> Up = UpReference(NewZ);
		const TVector<T> NewX = (Up ^ NewZ).GetSafeNormal();
		const TVector<T> NewY = NewZ ^ NewX;
		return TMatrix<T>(NewX, NewY, NewZ, TVector<T>::ZeroVector);
	}
	// X along XAxis, Y the part of YAxis orthogonal to it, Z = X x Y.
	static TMatrix<T> MakeFromXY(const TVector<T>& XAxis, const TVector<T>& YAxis)
	{
		const TVector<T> NewX = XAxis.GetSafeNormal();
		const TVector<T> Norm = SecondaryReference(NewX, YAxis.GetSafeNormal());
		const TVector<T> NewZ = (NewX ^ Norm).GetSafeNormal();
		const TVector<T> NewY = NewZ ^ NewX;
		return TMatrix<T>(NewX, NewY, NewZ, TVector<T>::ZeroVector);
	}
	// X along XAxis, Y = unit (ZAxis x X), Z = X x Y.
	static TMatrix<T> MakeFromXZ(const TVector<T>& XAxis, const TVector<T>& ZAxis)
	{
		const TVector<T> NewX = XAxis.GetSafeNormal();
		const TVector<T> Norm = SecondaryReference(NewX, ZAxis.GetSafeNormal());
		const TVector<T> NewY = (Norm ^ NewX).GetSafeNormal();
		const TVector<T> NewZ = NewX ^ NewY;
		return TMatrix<T>(NewX, NewY, NewZ, TVector<T>::ZeroVector);
	}

private:
	// World Z, unless the unit axis is within 1e-4 of vertical, then world X.
	static TVector<T> UpReference(const TVector<T>& UnitAxis)
	{
		return (FMath::Abs(UnitAxis.Z) < T(1) - T(UE_KINDA_SMALL_NUMBER)) ? TVector<T>(T(0), T(0), T(1))
																		  : TVector<T>(T(1), T(0), T(0));
	}
	// The unit hint, or the up reference when |X . hint| is within UE_SMALL_NUMBER of 1 (parallel hint).
	static TVector<T> SecondaryReference(const TVector<T>& UnitX, const TVector<T>& UnitHint)
	{
		return FMath::IsNearlyEqual(FMath::Abs(UnitX | UnitHint), T(1)) ? UpReference(UnitX) : UnitHint;
	}
};
} // namespace UE::Math

using FRotationMatrix = UE::Math::TRotationMatrix<double>;
using FRotationMatrix44f = UE::Math::TRotationMatrix<float>;
