// FbxAMatrix: an affine transform of points. A product A * B applies B first, then A. Rotations are Euler angles in
// degrees applied about X, then Y, then Z (the matrix Rz * Ry * Rx).
#pragma once

#include "fbxsdk/core/math/fbxvector4.h"

class FbxAMatrix
{
public:
	// The identity.
	FbxAMatrix();
	// Translation * rotation * scaling.
	FbxAMatrix(const FbxVector4& pT, const FbxVector4& pR, const FbxVector4& pS);

	void SetIdentity();
	// Replaces the translation and keeps rotation and scaling.
	void SetT(const FbxVector4& pT);
	// Replaces the rotation and keeps the scaling that GetS reports.
	void SetR(const FbxVector4& pR);
	// Replaces the scaling and keeps the rotation that GetR reports.
	void SetS(const FbxVector4& pS);
	void SetTRS(const FbxVector4& pT, const FbxVector4& pR, const FbxVector4& pS);

	FbxVector4 GetT() const;
	// Euler angles [deg] of the rotation part, after the scaling is divided out.
	FbxVector4 GetR() const;
	// Lengths of the three axes; the X axis is negative for a mirroring matrix.
	FbxVector4 GetS() const;

	FbxAMatrix operator*(const FbxAMatrix& pOther) const;
	bool operator==(const FbxAMatrix& pOther) const;
	// The point pVector (its fourth value ignored) transformed by the whole matrix; the result has 1.0 as fourth value.
	FbxVector4 MultT(const FbxVector4& pVector) const;
	// The inverse; the identity when the matrix is singular.
	FbxAMatrix Inverse() const;

	// Element of row pRow and column pColumn (0..3), translation in column 3.
	double Get(int pRow, int pColumn) const { return mData[pRow][pColumn]; }
	void Set(int pRow, int pColumn, double pValue) { mData[pRow][pColumn] = pValue; }

private:
	double mData[4][4];
};
