// FbxVector4: four doubles; points carry 1.0 as their fourth value, Euler angles are degrees.
#pragma once

typedef double FbxDouble;

class FbxVector4
{
public:
	FbxVector4() = default;
	FbxVector4(double pX, double pY, double pZ, double pW = 1.0) : mData{pX, pY, pZ, pW} {}

	double& operator[](int pIndex) { return mData[pIndex]; }
	const double& operator[](int pIndex) const { return mData[pIndex]; }
	bool operator==(const FbxVector4& pOther) const;
	bool operator!=(const FbxVector4& pOther) const { return !(*this == pOther); }

	double mData[4] = {0.0, 0.0, 0.0, 1.0};
};
