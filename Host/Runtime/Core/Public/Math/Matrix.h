// 4x4 matrix in the engine's row-vector convention: a point P maps to P * M, rows 0..2 are the (scaled) X, Y, Z axes
// and row 3 is the origin. A * B applies A first, then B. FMatrix is TMatrix<double>, FMatrix44f TMatrix<float>.
#pragma once

#include "Math/Axis.h"
#include "Math/MathFwd.h"
#include "Math/Plane.h"
#include "Math/Quat.h"
#include "Math/Vector.h"
#include "Math/Vector4.h"

namespace UE::Math
{
template <typename T> struct TMatrix
{
	static_assert(std::is_floating_point_v<T>, "TMatrix holds float or double");
	using FReal = T;

	T M[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};

	static const TMatrix<T> Identity;

	// The identity (the engine leaves a default matrix uninitialized).
	constexpr TMatrix() = default;
	// All zeros.
	explicit constexpr TMatrix(EForceInit) : M{} {}
	// Rows from four planes (X, Y, Z, W each).
	TMatrix(const TPlane<T>& InX, const TPlane<T>& InY, const TPlane<T>& InZ, const TPlane<T>& InW)
	{
		SetRow(0, InX, InX.W);
		SetRow(1, InY, InY.W);
		SetRow(2, InZ, InZ.W);
		SetRow(3, InW, InW.W);
	}
	// Rows X, Y, Z with fourth column 0, origin row W with 1.
	TMatrix(const TVector<T>& InX, const TVector<T>& InY, const TVector<T>& InZ, const TVector<T>& InW)
	{
		SetRow(0, InX, T(0));
		SetRow(1, InY, T(0));
		SetRow(2, InZ, T(0));
		SetRow(3, InW, T(1));
	}
	template <typename FArg>
	requires(!std::is_same_v<T, FArg>) explicit TMatrix(const TMatrix<FArg>& From)
	{
		for (int32 Row = 0; Row < 4; ++Row)
		{
			for (int32 Col = 0; Col < 4; ++Col)
			{
				M[Row][Col] = (T)From.M[Row][Col];
			}
		}
	}

	void SetIdentity() { *this = TMatrix(); }

	// Each entry (r, c) is the sum over k of this(r, k) * Other(k, c), added in order of k.
	TMatrix operator*(const TMatrix& Other) const
	{
		TMatrix Result;
		for (int32 Row = 0; Row < 4; ++Row)
		{
			for (int32 Col = 0; Col < 4; ++Col)
			{
				Result.M[Row][Col] = M[Row][0] * Other.M[0][Col] + M[Row][1] * Other.M[1][Col] + M[Row][2] * Other.M[2][Col] +
									 M[Row][3] * Other.M[3][Col];
			}
		}
		return Result;
	}
	TMatrix& operator*=(const TMatrix& Other)
	{
		*this = *this * Other;
		return *this;
	}
	TMatrix operator+(const TMatrix& Other) const
	{
		TMatrix Result;
		for (int32 Row = 0; Row < 4; ++Row)
		{
			for (int32 Col = 0; Col < 4; ++Col)
			{
				Result.M[Row][Col] = M[Row][Col] + Other.M[Row][Col];
			}
		}
		return Result;
	}
	TMatrix operator*(T Scale) const
	{
		TMatrix Result;
		for (int32 Row = 0; Row < 4; ++Row)
		{
			for (int32 Col = 0; Col < 4; ++Col)
			{
				Result.M[Row][Col] = M[Row][Col] * Scale;
			}
		}
		return Result;
	}
	bool operator==(const TMatrix& Other) const
	{
		for (int32 Row = 0; Row < 4; ++Row)
		{
			for (int32 Col = 0; Col < 4; ++Col)
			{
				if (M[Row][Col] != Other.M[Row][Col])
				{
					return false;
				}
			}
		}
		return true;
	}
	bool operator!=(const TMatrix& Other) const { return !(*this == Other); }
	bool Equals(const TMatrix& Other, T Tolerance = UE_KINDA_SMALL_NUMBER) const
	{
		for (int32 Row = 0; Row < 4; ++Row)
		{
			for (int32 Col = 0; Col < 4; ++Col)
			{
				if (FMath::Abs(M[Row][Col] - Other.M[Row][Col]) > Tolerance)
				{
					return false;
				}
			}
		}
		return true;
	}

	// The row vector P * M.
	TVector4<T> TransformFVector4(const TVector4<T>& P) const
	{
		TVector4<T> Result;
		for (int32 Col = 0; Col < 4; ++Col)
		{
			Result[Col] = P.X * M[0][Col] + P.Y * M[1][Col] + P.Z * M[2][Col] + P.W * M[3][Col];
		}
		return Result;
	}
	// A point (W = 1): rotated, scaled and translated. The W of the result is dropped.
	TVector4<T> TransformPosition(const TVector<T>& V) const { return TransformFVector4(TVector4<T>(V.X, V.Y, V.Z, T(1))); }
	// A direction (W = 0): rotated and scaled, not translated.
	TVector4<T> TransformVector(const TVector<T>& V) const { return TransformFVector4(TVector4<T>(V.X, V.Y, V.Z, T(0))); }
	TVector<T> InverseTransformPosition(const TVector<T>& V) const
	{
		const TVector4<T> R = InverseFast().TransformPosition(V);
		return TVector<T>(R.X, R.Y, R.Z);
	}
	TVector<T> InverseTransformVector(const TVector<T>& V) const
	{
		const TVector4<T> R = InverseFast().TransformVector(V);
		return TVector<T>(R.X, R.Y, R.Z);
	}

	TMatrix GetTransposed() const
	{
		TMatrix Result;
		for (int32 Row = 0; Row < 4; ++Row)
		{
			for (int32 Col = 0; Col < 4; ++Col)
			{
				Result.M[Row][Col] = M[Col][Row];
			}
		}
		return Result;
	}

	// Cofactor expansion along the first column.
	T Determinant() const
	{
		T Result = T(0);
		for (int32 Row = 0; Row < 4; ++Row)
		{
			const T Cofactor = ((Row & 1) ? T(-1) : T(1)) * Minor(Row, 0);
			Result += M[Row][0] * Cofactor;
		}
		return Result;
	}
	// Determinant of the upper-left 3x3 block (the sign tells whether the axes are mirrored).
	T RotDeterminant() const
	{
		return M[0][0] * (M[1][1] * M[2][2] - M[1][2] * M[2][1]) - M[1][0] * (M[0][1] * M[2][2] - M[0][2] * M[2][1]) +
			   M[2][0] * (M[0][1] * M[1][2] - M[0][2] * M[1][1]);
	}
	// Inverse by the adjugate, without checking for a singular matrix (callers ensure det != 0).
	TMatrix InverseFast() const
	{
		TMatrix Cofactors;
		for (int32 Row = 0; Row < 4; ++Row)
		{
			for (int32 Col = 0; Col < 4; ++Col)
			{
				Cofactors.M[Row][Col] = (((Row + Col) & 1) ? T(-1) : T(1)) * Minor(Row, Col);
			}
		}
		T Det = T(0);
		for (int32 Row = 0; Row < 4; ++Row)
		{
			Det += M[Row][0] * Cofactors.M[Row][0];
		}
		const T RDet = T(1) / Det;
		TMatrix Result;
		for (int32 Row = 0; Row < 4; ++Row)
		{
			for (int32 Col = 0; Col < 4; ++Col)
			{
				Result.M[Row][Col] = Cofactors.M[Col][Row] * RDet;
			}
		}
		return Result;
	}
	// InverseFast, or the identity for a matrix whose three axes are all nearly zero or whose determinant is 0.
	TMatrix Inverse() const
	{
		if (GetScaledAxis(EAxis::X).IsNearlyZero(T(UE_SMALL_NUMBER)) &&
			GetScaledAxis(EAxis::Y).IsNearlyZero(T(UE_SMALL_NUMBER)) && GetScaledAxis(EAxis::Z).IsNearlyZero(T(UE_SMALL_NUMBER)))
		{
			return TMatrix();
		}
		if (Determinant() == T(0))
		{
			return TMatrix();
		}
		return InverseFast();
	}

	// Row 0, 1 or 2 as a vector, scale included.
	TVector<T> GetScaledAxis(EAxis::Type Axis) const
	{
		switch (Axis)
		{
			case EAxis::X:
				return TVector<T>(M[0][0], M[0][1], M[0][2]);
			case EAxis::Y:
				return TVector<T>(M[1][0], M[1][1], M[1][2]);
			case EAxis::Z:
				return TVector<T>(M[2][0], M[2][1], M[2][2]);
			default:
				return TVector<T>::ZeroVector;
		}
	}
	TVector<T> GetUnitAxis(EAxis::Type Axis) const { return GetScaledAxis(Axis).GetSafeNormal(); }
	void GetScaledAxes(TVector<T>& OutX, TVector<T>& OutY, TVector<T>& OutZ) const
	{
		OutX = GetScaledAxis(EAxis::X);
		OutY = GetScaledAxis(EAxis::Y);
		OutZ = GetScaledAxis(EAxis::Z);
	}
	// Sets row i (0..2) to Axis, keeping the fourth column.
	void SetAxis(int32 Index, const TVector<T>& Axis)
	{
		M[Index][0] = Axis.X;
		M[Index][1] = Axis.Y;
		M[Index][2] = Axis.Z;
	}
	void SetAxes(const TVector<T>* Axis0, const TVector<T>* Axis1 = nullptr, const TVector<T>* Axis2 = nullptr,
				 const TVector<T>* Origin = nullptr)
	{
		if (Axis0)
		{
			SetAxis(0, *Axis0);
		}
		if (Axis1)
		{
			SetAxis(1, *Axis1);
		}
		if (Axis2)
		{
			SetAxis(2, *Axis2);
		}
		if (Origin)
		{
			SetAxis(3, *Origin);
		}
	}
	TVector<T> GetOrigin() const { return TVector<T>(M[3][0], M[3][1], M[3][2]); }
	void SetOrigin(const TVector<T>& Origin) { SetAxis(3, Origin); }

	// Divides each axis row by its length; rows whose squared length is below Tolerance stay as they are.
	void RemoveScaling(T Tolerance = UE_SMALL_NUMBER)
	{
		for (int32 Row = 0; Row < 3; ++Row)
		{
			const T SquareSum = M[Row][0] * M[Row][0] + M[Row][1] * M[Row][1] + M[Row][2] * M[Row][2];
			const T Scale = FMath::FloatSelect(SquareSum - Tolerance, FMath::InvSqrt(SquareSum), T(1));
			M[Row][0] *= Scale;
			M[Row][1] *= Scale;
			M[Row][2] *= Scale;
		}
	}
	// Removes and returns the length of each axis row; a row whose squared length is not above Tolerance gives 0 and
	// stays as it is.
	TVector<T> ExtractScaling(T Tolerance = UE_SMALL_NUMBER)
	{
		TVector<T> Scale3D;
		for (int32 Row = 0; Row < 3; ++Row)
		{
			const T SquareSum = M[Row][0] * M[Row][0] + M[Row][1] * M[Row][1] + M[Row][2] * M[Row][2];
			if (SquareSum > Tolerance)
			{
				const T Scale = FMath::Sqrt(SquareSum);
				Scale3D[Row] = Scale;
				const T InvScale = T(1) / Scale;
				M[Row][0] *= InvScale;
				M[Row][1] *= InvScale;
				M[Row][2] *= InvScale;
			}
			else
			{
				Scale3D[Row] = T(0);
			}
		}
		return Scale3D;
	}
	// The length of each axis row (0 for rows whose squared length is not above Tolerance).
	TVector<T> GetScaleVector(T Tolerance = UE_SMALL_NUMBER) const
	{
		TVector<T> Scale3D;
		for (int32 Row = 0; Row < 3; ++Row)
		{
			const T SquareSum = M[Row][0] * M[Row][0] + M[Row][1] * M[Row][1] + M[Row][2] * M[Row][2];
			Scale3D[Row] = SquareSum > Tolerance ? FMath::Sqrt(SquareSum) : T(0);
		}
		return Scale3D;
	}

	// The rotation of the (unit, unmirrored) axes as a quaternion.
	TQuat<T> ToQuat() const { return TQuat<T>(*this); }
	bool ContainsNaN() const
	{
		for (int32 Row = 0; Row < 4; ++Row)
		{
			for (int32 Col = 0; Col < 4; ++Col)
			{
				if (!FMath::IsFinite(M[Row][Col]))
				{
					return true;
				}
			}
		}
		return false;
	}

private:
	void SetRow(int32 Row, const TVector<T>& V, T Fourth)
	{
		M[Row][0] = V.X;
		M[Row][1] = V.Y;
		M[Row][2] = V.Z;
		M[Row][3] = Fourth;
	}
	// Determinant of the 3x3 matrix left when row SkipRow and column SkipCol are removed.
	T Minor(int32 SkipRow, int32 SkipCol) const
	{
		int32 Rows[3];
		int32 Cols[3];
		for (int32 I = 0, R = 0, C = 0; I < 4; ++I)
		{
			if (I != SkipRow)
			{
				Rows[R++] = I;
			}
			if (I != SkipCol)
			{
				Cols[C++] = I;
			}
		}
		auto A = [this, &Rows, &Cols](int32 R, int32 C) { return M[Rows[R]][Cols[C]]; };
		return A(0, 0) * (A(1, 1) * A(2, 2) - A(1, 2) * A(2, 1)) - A(0, 1) * (A(1, 0) * A(2, 2) - A(1, 2) * A(2, 0)) +
			   A(0, 2) * (A(1, 0) * A(2, 1) - A(1, 1) * A(2, 0));
	}
};

template <typename T> const TMatrix<T> TMatrix<T>::Identity{};

// Shoemake's method: from the trace when it is positive, otherwise from the largest diagonal entry, so the square
// root is always taken of a value of at least 1. Rows are the rotated axes, so entry (i, j) pairs with (j, i) the
// other way round from column-vector texts.
template <typename T> TQuat<T>::TQuat(const TMatrix<T>& InM)
{
	if (InM.GetScaledAxis(EAxis::X).IsNearlyZero() || InM.GetScaledAxis(EAxis::Y).IsNearlyZero() ||
		InM.GetScaledAxis(EAxis::Z).IsNearlyZero())
	{
		*this = TQuat<T>::Identity;
		return;
	}
	const auto& M = InM.M;
	const T Trace = M[0][0] + M[1][1] + M[2][2];
	if (Trace > T(0))
	{
		const T InvS = FMath::InvSqrt(Trace + T(1));
		W = T(0.5) * (T(1) / InvS);
		const T S = T(0.5) * InvS;
		X = (M[1][2] - M[2][1]) * S;
		Y = (M[2][0] - M[0][2]) * S;
		Z = (M[0][1] - M[1][0]) * S;
		return;
	}
	int32 I = 0;
	if (M[1][1] > M[0][0])
	{
		I = 1;
	}
	if (M[2][2] > M[I][I])
	{
		I = 2;
	}
	const int32 J = (I + 1) % 3;
	const int32 K = (J + 1) % 3;
	const T InvS = FMath::InvSqrt(M[I][I] - M[J][J] - M[K][K] + T(1));
	T Q[4];
	Q[I] = T(0.5) * (T(1) / InvS);
	const T S = T(0.5) * InvS;
	Q[3] = (M[J][K] - M[K][J]) * S;
	Q[J] = (M[I][J] + M[J][I]) * S;
	Q[K] = (M[I][K] + M[K][I]) * S;
	X = Q[0];
	Y = Q[1];
	Z = Q[2];
	W = Q[3];
}

// Rows are the rotated unit axes; no translation.
template <typename T> TMatrix<T> TQuat<T>::ToMatrix() const
{
	const T X2 = X + X;
	const T Y2 = Y + Y;
	const T Z2 = Z + Z;
	const T XX = X * X2, XY = X * Y2, XZ = X * Z2;
	const T YY = Y * Y2, YZ = Y * Z2, ZZ = Z * Z2;
	const T WX = W * X2, WY = W * Y2, WZ = W * Z2;
	TMatrix<T> Result;
	Result.M[0][0] = T(1) - (YY + ZZ);
	Result.M[0][1] = XY + WZ;
	Result.M[0][2] = XZ - WY;
	Result.M[1][0] = XY - WZ;
	Result.M[1][1] = T(1) - (XX + ZZ);
	Result.M[1][2] = YZ + WX;
	Result.M[2][0] = XZ + WY;
	Result.M[2][1] = YZ - WX;
	Result.M[2][2] = T(1) - (XX + YY);
	return Result;
}
} // namespace UE::Math
