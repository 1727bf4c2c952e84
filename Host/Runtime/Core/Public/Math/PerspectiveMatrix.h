// Projection matrices of the renderer, in the row-vector convention of FMatrix. View space has X right, Y up and Z
// forward (the depth). The reversed-Z forms map the near plane to depth 1 and infinity (or the far plane) to 0.
#pragma once

#include "Math/Matrix.h"
#include "Math/RotationMatrix.h"

#include <cmath>

namespace UE::Math
{
template <typename T> struct TReversedZPerspectiveMatrix : public TMatrix<T>
{
	TReversedZPerspectiveMatrix(T HalfFOVX, T HalfFOVY, T MultFOVX, T MultFOVY, T MinZ, T MaxZ)
		: TMatrix<T>(TPlane<T>(MultFOVX / std::tan(HalfFOVX), T(0), T(0), T(0)),
					 TPlane<T>(T(0), MultFOVY / std::tan(HalfFOVY), T(0), T(0)),
					 TPlane<T>(T(0), T(0), MinZ == MaxZ ? T(0) : MinZ / (MinZ - MaxZ), T(1)),
					 TPlane<T>(T(0), T(0), MinZ == MaxZ ? MinZ : -MaxZ * MinZ / (MinZ - MaxZ), T(0)))
	{
	}
	// Square pixels: the horizontal half angle is HalfFOV, the vertical one follows from Width / Height.
	TReversedZPerspectiveMatrix(T HalfFOV, T Width, T Height, T MinZ, T MaxZ = T(0))
		: TReversedZPerspectiveMatrix(HalfFOV, HalfFOV, T(1), Width / Height, MinZ, MaxZ == T(0) ? MinZ : MaxZ)
	{
	}
};

// Orthographic projection of a view Width x Height half extents [cm]; depth = (1 - (Z + ZOffset) * ZScale).
template <typename T> struct TReversedZOrthoMatrix : public TMatrix<T>
{
	TReversedZOrthoMatrix(T Width, T Height, T ZScale, T ZOffset)
		: TMatrix<T>(TPlane<T>(Width ? T(1) / Width : T(1), T(0), T(0), T(0)),
					 TPlane<T>(T(0), Height ? T(1) / Height : T(1), T(0), T(0)), TPlane<T>(T(0), T(0), -ZScale, T(0)),
					 TPlane<T>(T(0), T(0), T(1) - ZOffset * ZScale, T(1)))
	{
	}
};

// The inverse of TRotationMatrix(Rot): world to the rotated frame.
template <typename T> struct TInverseRotationMatrix : public TMatrix<T>
{
	explicit TInverseRotationMatrix(const TRotator<T>& Rot) : TMatrix<T>(TRotationMatrix<T>(Rot).GetTransposed()) {}
};
} // namespace UE::Math

using FReversedZPerspectiveMatrix = UE::Math::TReversedZPerspectiveMatrix<double>;
using FReversedZOrthoMatrix = UE::Math::TReversedZOrthoMatrix<double>;
using FInverseRotationMatrix = UE::Math::TInverseRotationMatrix<double>;
