/*
 * Builds, takes apart, multiplies and inverts affine matrices that act on column vectors, with the
 * translation in the last column and rotation times scale in the upper 3x3. SetTRS composes the
 * three parts; GetT, GetS and GetR recover them, and GetR depends on GetS to divide the scale out
 * first. SetR and SetS decompose the matrix and compose it again with one part replaced, so the
 * rules of the getters also shape their results.
 */
#include "fbxsdk/core/math/fbxaffinematrix.h"
#include "fbxsdk/core/math/fbxvector4.h"

#include <cmath>

namespace
{
constexpr double DegreesToRadians = 3.14159265358979323846 / 180.0;

// Rz * Ry * Rx of Euler angles in degrees, into the upper 3x3 of Out.
void RotationMatrix(const FbxVector4& Euler, double (&Out)[3][3])
{
	// X turns first, then Y, then Z, about fixed axes. For (0, 0, 90) Cz is 0 and Sz is 1, so the
	// first column becomes (0, 1, 0): the X axis lands on Y.
	const double Cx = std::cos(Euler[0] * DegreesToRadians), Sx = std::sin(Euler[0] * DegreesToRadians);
	const double Cy = std::cos(Euler[1] * DegreesToRadians), Sy = std::sin(Euler[1] * DegreesToRadians);
	const double Cz = std::cos(Euler[2] * DegreesToRadians), Sz = std::sin(Euler[2] * DegreesToRadians);
	Out[0][0] = Cz * Cy;
	Out[0][1] = Cz * Sy * Sx - Sz * Cx;
	Out[0][2] = Cz * Sy * Cx + Sz * Sx;
	Out[1][0] = Sz * Cy;
	Out[1][1] = Sz * Sy * Sx + Cz * Cx;
	Out[1][2] = Sz * Sy * Cx - Cz * Sx;
	Out[2][0] = -Sy;
	Out[2][1] = Cy * Sx;
	Out[2][2] = Cy * Cx;
}
} // namespace

bool FbxVector4::operator==(const FbxVector4& pOther) const
{
	return mData[0] == pOther.mData[0] && mData[1] == pOther.mData[1] && mData[2] == pOther.mData[2] &&
		   mData[3] == pOther.mData[3];
}

FbxAMatrix::FbxAMatrix()
{
	SetIdentity();
}

FbxAMatrix::FbxAMatrix(const FbxVector4& pT, const FbxVector4& pR, const FbxVector4& pS)
{
	SetTRS(pT, pR, pS);
}

void FbxAMatrix::SetIdentity()
{
	for (int Row = 0; Row < 4; ++Row)
	{
		for (int Column = 0; Column < 4; ++Column)
		{
			mData[Row][Column] = Row == Column ? 1.0 : 0.0;
		}
	}
}

void FbxAMatrix::SetT(const FbxVector4& pT)
{
	for (int Row = 0; Row < 3; ++Row)
	{
		mData[Row][3] = pT[Row];
	}
}

void FbxAMatrix::SetTRS(const FbxVector4& pT, const FbxVector4& pR, const FbxVector4& pS)
{
	// Resets the bottom row to 0 0 0 1, which the loops below do not write.
	SetIdentity();
	double Rotation[3][3];
	RotationMatrix(pR, Rotation);
	for (int Row = 0; Row < 3; ++Row)
	{
		for (int Column = 0; Column < 3; ++Column)
		{
			// Scaling by column applies the scale before the rotation; scaling by row would apply
			// it along the rotated axes.
			mData[Row][Column] = Rotation[Row][Column] * pS[Column];
		}
	}
	SetT(pT);
}

void FbxAMatrix::SetR(const FbxVector4& pR)
{
	SetTRS(GetT(), pR, GetS());
}

void FbxAMatrix::SetS(const FbxVector4& pS)
{
	// GetR must read the old scale out of the matrix before the new one goes in. Where the old
	// scale is zero on all axes, the rotation is lost and comes back as zero angles.
	SetTRS(GetT(), GetR(), pS);
}

FbxVector4 FbxAMatrix::GetT() const
{
	return FbxVector4(mData[0][3], mData[1][3], mData[2][3], 1.0);
}

FbxVector4 FbxAMatrix::GetS() const
{
	FbxVector4 Scale(0.0, 0.0, 0.0, 1.0);
	for (int Column = 0; Column < 3; ++Column)
	{
		// Rotation keeps lengths, so the length of a column is the size of the scale on that axis,
		// without its sign.
		Scale[Column] = std::sqrt(mData[0][Column] * mData[0][Column] + mData[1][Column] * mData[1][Column] +
								  mData[2][Column] * mData[2][Column]);
	}
	const double Determinant = mData[0][0] * (mData[1][1] * mData[2][2] - mData[1][2] * mData[2][1]) -
							   mData[0][1] * (mData[1][0] * mData[2][2] - mData[1][2] * mData[2][0]) +
							   mData[0][2] * (mData[1][0] * mData[2][1] - mData[1][1] * mData[2][0]);
	// A negative determinant means a mirrored matrix, but not on which axis, so X takes the sign.
	// A scale of (1, -1, 1) without rotation reads back as (-1, 1, 1), and GetR then reports a
	// half turn about Z; together they rebuild the same matrix.
	if (Determinant < 0.0)
	{
		Scale[0] = -Scale[0];
	}
	return Scale;
}

FbxVector4 FbxAMatrix::GetR() const
{
	const FbxVector4 Scale = GetS();
	double R[3][3];
	for (int Row = 0; Row < 3; ++Row)
	{
		for (int Column = 0; Column < 3; ++Column)
		{
			// A zero scale leaves no direction to recover, so the identity column stands in and
			// the division by zero is avoided.
			R[Row][Column] = Scale[Column] != 0.0 ? mData[Row][Column] / Scale[Column] : (Row == Column ? 1.0 : 0.0);
		}
	}
	// R = Rz * Ry * Rx: R[2][0] = -sin(y); away from the poles x and z follow from the last row and the first column.
	const double SinY = R[2][0] < -1.0 ? 1.0 : (R[2][0] > 1.0 ? -1.0 : -R[2][0]);
	// SinY was clamped to -1..1 above because rounding can push it slightly outside, where asin
	// would return NaN.
	FbxVector4 Euler(0.0, std::asin(SinY) / DegreesToRadians, 0.0, 1.0);
	// Close to 90 or -90 degrees the cosine of y nearly vanishes, and with it the four elements
	// used for x and z, so atan2 would work on rounding noise.
	if (std::abs(SinY) < 0.9999999)
	{
		Euler[0] = std::atan2(R[2][1], R[2][2]) / DegreesToRadians;
		Euler[2] = std::atan2(R[1][0], R[0][0]) / DegreesToRadians;
	}
	else
	{
		// Gimbal lock: only x - z (or x + z) is defined; z is taken as 0.
		Euler[0] = std::atan2(SinY > 0.0 ? R[0][1] : -R[0][1], R[1][1]) / DegreesToRadians;
	}
	return Euler;
}

// The right operand acts first: (A * B) applied to a point gives A applied to the result of B.
FbxAMatrix FbxAMatrix::operator*(const FbxAMatrix& pOther) const
{
	FbxAMatrix Product;
	for (int Row = 0; Row < 4; ++Row)
	{
		for (int Column = 0; Column < 4; ++Column)
		{
			double Sum = 0.0;
			for (int K = 0; K < 4; ++K)
			{
				Sum += mData[Row][K] * pOther.mData[K][Column];
			}
			Product.mData[Row][Column] = Sum;
		}
	}
	return Product;
}

// Exact comparison without a tolerance: matrices that differ by rounding are unequal, and a NaN
// element makes a matrix unequal even to itself.
bool FbxAMatrix::operator==(const FbxAMatrix& pOther) const
{
	for (int Row = 0; Row < 4; ++Row)
	{
		for (int Column = 0; Column < 4; ++Column)
		{
			if (mData[Row][Column] != pOther.mData[Row][Column])
			{
				return false;
			}
		}
	}
	return true;
}

FbxVector4 FbxAMatrix::MultT(const FbxVector4& pVector) const
{
	FbxVector4 Result(0.0, 0.0, 0.0, 1.0);
	for (int Row = 0; Row < 3; ++Row)
	{
		// The fourth component of pVector is ignored; the vector counts as a point and gets the
		// full translation.
		Result[Row] = mData[Row][0] * pVector[0] + mData[Row][1] * pVector[1] + mData[Row][2] * pVector[2] + mData[Row][3];
	}
	return Result;
}

FbxAMatrix FbxAMatrix::Inverse() const
{
	// Affine inverse: the inverted 3x3 part A^-1 and the translation -A^-1 t.
	const double(&A)[4][4] = mData;
	const double Determinant = A[0][0] * (A[1][1] * A[2][2] - A[1][2] * A[2][1]) -
							   A[0][1] * (A[1][0] * A[2][2] - A[1][2] * A[2][0]) +
							   A[0][2] * (A[1][0] * A[2][1] - A[1][1] * A[2][0]);
	FbxAMatrix Result;
	// A matrix that flattens space, such as one with a zero scale, has no inverse; the caller gets
	// the identity and no error.
	if (Determinant == 0.0 || !std::isfinite(Determinant))
	{
		return Result;
	}
	const double InvDet = 1.0 / Determinant;
	Result.mData[0][0] = (A[1][1] * A[2][2] - A[1][2] * A[2][1]) * InvDet;
	Result.mData[0][1] = (A[0][2] * A[2][1] - A[0][1] * A[2][2]) * InvDet;
	Result.mData[0][2] = (A[0][1] * A[1][2] - A[0][2] * A[1][1]) * InvDet;
	Result.mData[1][0] = (A[1][2] * A[2][0] - A[1][0] * A[2][2]) * InvDet;
	Result.mData[1][1] = (A[0][0] * A[2][2] - A[0][2] * A[2][0]) * InvDet;
	Result.mData[1][2] = (A[0][2] * A[1][0] - A[0][0] * A[1][2]) * InvDet;
	Result.mData[2][0] = (A[1][0] * A[2][1] - A[1][1] * A[2][0]) * InvDet;
	Result.mData[2][1] = (A[0][1] * A[2][0] - A[0][0] * A[2][1]) * InvDet;
	Result.mData[2][2] = (A[0][0] * A[1][1] - A[0][1] * A[1][0]) * InvDet;
	for (int Row = 0; Row < 3; ++Row)
	{
		// Needs the finished inverse 3x3 above. With scale 2 and x translation 6, the inverse has
		// 0.5 on the diagonal and translation -(0.5 * 6) = -3.
		Result.mData[Row][3] =
			-(Result.mData[Row][0] * A[0][3] + Result.mData[Row][1] * A[1][3] + Result.mData[Row][2] * A[2][3]);
	}
	return Result;
}
