// FbxAxisSystem: which axis of a scene points up, which one to the front and whether the axes are right- or
// left-handed. The front axis is one of the two axes besides the up axis: with parity even it is the first of them in
// X, Y, Z order, with parity odd the second. A negative up or front value means the axis points the other way.
#pragma once

class FbxAMatrix;
class FbxScene;

class FbxAxisSystem
{
public:
	enum EUpVector
	{
		eXAxis = 1,
		eYAxis = 2,
		eZAxis = 3,
	};
	enum EFrontVector
	{
		eParityEven = 1,
		eParityOdd = 2,
	};
	enum ECoordSystem
	{
		eRightHanded = 0,
		eLeftHanded = 1,
	};

	// Y up, parity odd, right-handed.
	FbxAxisSystem() : FbxAxisSystem(eYAxis, eParityOdd, eRightHanded) {}
	// pUpVector and pFrontVector may be negated for axes that point the other way.
	FbxAxisSystem(EUpVector pUpVector, EFrontVector pFrontVector, ECoordSystem pCoorSystem);

	EUpVector GetUpVector(int& pSign) const;
	EFrontVector GetFrontVector(int& pSign) const;
	ECoordSystem GetCoorSystem() const { return mCoorSystem; }

	// Axis index (0 X, 1 Y, 2 Z) and sign (+1 or -1) of the up, front and third ("coordinate") axes.
	void GetAxes(int (&pAxis)[3], int (&pSign)[3]) const;
	// The axis system with up axis index pUpAxis, front axis pFrontAxis and third axis pCoordAxis (0 X, 1 Y, 2 Z),
	// signs +1 or -1, as a file records them. False, leaving the object unchanged, when the axes are not three
	// different axes or a sign is neither +1 nor -1.
	bool SetFromAxes(int pUpAxis, int pUpSign, int pFrontAxis, int pFrontSign, int pCoordAxis, int pCoordSign);

	// The rotation (or mirroring, between handednesses) that takes coordinates of pSource to this axis system.
	FbxAMatrix GetConversionMatrixFrom(const FbxAxisSystem& pSource) const;
	// Expresses pScene in this axis system: turns the local transform of each child of the root node and records this
	// axis system in the scene's global settings. Nothing for a null scene.
	void ConvertScene(FbxScene* pScene) const;

	bool operator==(const FbxAxisSystem& pOther) const;
	bool operator!=(const FbxAxisSystem& pOther) const { return !(*this == pOther); }

private:
	int mUpVector;	  // EUpVector, negative when the axis points down
	int mFrontVector; // EFrontVector, negative when the axis points back
	ECoordSystem mCoorSystem;
};
