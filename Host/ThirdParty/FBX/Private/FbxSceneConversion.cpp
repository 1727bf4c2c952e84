#include "fbxsdk.h"

#include <cstdlib>

const FbxSystemUnit::ConversionOptions FbxSystemUnit::DefaultConversionOptions;
const FbxSystemUnit FbxSystemUnit::mm(0.1);
const FbxSystemUnit FbxSystemUnit::cm(1.0);
const FbxSystemUnit FbxSystemUnit::m(100.0);

namespace
{
// Applies Conversion before the local transform of every child of the root node, so that every node of the scene is
// expressed in the converted frame.
void ConvertRootChildren(FbxScene& Scene, const FbxAMatrix& Conversion)
{
	FbxNode* Root = Scene.GetRootNode();
	for (int Index = 0; Index < Root->GetChildCount(); ++Index)
	{
		FbxNode* Child = Root->GetChild(Index);
		Child->SetLocalTransform(Conversion * Child->EvaluateLocalTransform());
	}
}

// The two axes besides Up, in X, Y, Z order.
void OtherAxes(int Up, int& OutFirst, int& OutSecond)
{
	OutFirst = Up == 0 ? 1 : 0;
	OutSecond = Up == 2 ? 1 : 2;
}
} // namespace

void FbxSystemUnit::ConvertScene(FbxScene* pScene, const ConversionOptions&) const
{
	if (!pScene)
	{
		return;
	}
	const double Factor = pScene->GetGlobalSettings().GetSystemUnit().GetConversionFactorTo(*this);
	if (Factor != 1.0)
	{
		FbxAMatrix Scale;
		Scale.SetS(FbxVector4(Factor, Factor, Factor));
		ConvertRootChildren(*pScene, Scale);
	}
	pScene->GetGlobalSettings().SetSystemUnit(*this);
}

FbxAxisSystem::FbxAxisSystem(EUpVector pUpVector, EFrontVector pFrontVector, ECoordSystem pCoorSystem)
	: mUpVector(pUpVector), mFrontVector(pFrontVector), mCoorSystem(pCoorSystem)
{
}

FbxAxisSystem::EUpVector FbxAxisSystem::GetUpVector(int& pSign) const
{
	pSign = mUpVector < 0 ? -1 : 1;
	return static_cast<EUpVector>(std::abs(mUpVector));
}

FbxAxisSystem::EFrontVector FbxAxisSystem::GetFrontVector(int& pSign) const
{
	pSign = mFrontVector < 0 ? -1 : 1;
	return static_cast<EFrontVector>(std::abs(mFrontVector));
}

void FbxAxisSystem::GetAxes(int (&pAxis)[3], int (&pSign)[3]) const
{
	int UpSign = 1;
	int FrontSign = 1;
	const int Up = static_cast<int>(GetUpVector(UpSign)) - 1;
	const bool bOdd = GetFrontVector(FrontSign) == eParityOdd;
	int First = 0;
	int Second = 0;
	OtherAxes(Up, First, Second);
	pAxis[0] = Up;
	pSign[0] = UpSign;
	pAxis[1] = bOdd ? Second : First;
	pSign[1] = FrontSign;
	pAxis[2] = bOdd ? First : Second;
	// Right-handed: the third axis is up x front; left-handed: its opposite. The cross product of two signed unit
	// axes is the signed third axis, positive when (up, front) is a cyclic pair of X, Y, Z.
	const bool bCyclic = (pAxis[1] - pAxis[0] + 3) % 3 == 1;
	const int Cross = (bCyclic ? 1 : -1) * UpSign * FrontSign;
	pSign[2] = mCoorSystem == eRightHanded ? Cross : -Cross;
}

bool FbxAxisSystem::SetFromAxes(int pUpAxis, int pUpSign, int pFrontAxis, int pFrontSign, int pCoordAxis, int pCoordSign)
{
	const auto IsAxis = [](int Axis) { return Axis >= 0 && Axis <= 2; };
	const auto IsSign = [](int Sign) { return Sign == 1 || Sign == -1; };
	if (!IsAxis(pUpAxis) || !IsAxis(pFrontAxis) || !IsAxis(pCoordAxis) || pUpAxis == pFrontAxis || pUpAxis == pCoordAxis ||
		pFrontAxis == pCoordAxis || !IsSign(pUpSign) || !IsSign(pFrontSign) || !IsSign(pCoordSign))
	{
		return false;
	}
	int First = 0;
	int Second = 0;
	OtherAxes(pUpAxis, First, Second);
	const int Parity = pFrontAxis == First ? eParityEven : eParityOdd;
	mUpVector = (pUpAxis + 1) * pUpSign;
	mFrontVector = Parity * pFrontSign;
	mCoorSystem = eRightHanded;
	int Axis[3];
	int Sign[3];
	GetAxes(Axis, Sign);
	mCoorSystem = Sign[2] == pCoordSign ? eRightHanded : eLeftHanded;
	return true;
}

FbxAMatrix FbxAxisSystem::GetConversionMatrixFrom(const FbxAxisSystem& pSource) const
{
	// The source's up, front and third axes go to this system's: a signed permutation.
	int SourceAxis[3];
	int SourceSign[3];
	int TargetAxis[3];
	int TargetSign[3];
	pSource.GetAxes(SourceAxis, SourceSign);
	GetAxes(TargetAxis, TargetSign);
	FbxAMatrix Conversion;
	for (int Row = 0; Row < 3; ++Row)
	{
		for (int Column = 0; Column < 3; ++Column)
		{
			Conversion.Set(Row, Column, 0.0);
		}
	}
	for (int Role = 0; Role < 3; ++Role)
	{
		Conversion.Set(TargetAxis[Role], SourceAxis[Role], static_cast<double>(TargetSign[Role] * SourceSign[Role]));
	}
	return Conversion;
}

void FbxAxisSystem::ConvertScene(FbxScene* pScene) const
{
	if (!pScene)
	{
		return;
	}
	const FbxAxisSystem Source = pScene->GetGlobalSettings().GetAxisSystem();
	if (Source != *this)
	{
		ConvertRootChildren(*pScene, GetConversionMatrixFrom(Source));
	}
	pScene->GetGlobalSettings().SetAxisSystem(*this);
}

bool FbxAxisSystem::operator==(const FbxAxisSystem& pOther) const
{
	int Axis[3];
	int Sign[3];
	int OtherAxis[3];
	int OtherSign[3];
	GetAxes(Axis, Sign);
	pOther.GetAxes(OtherAxis, OtherSign);
	for (int Role = 0; Role < 3; ++Role)
	{
		if (Axis[Role] != OtherAxis[Role] || Sign[Role] != OtherSign[Role])
		{
			return false;
		}
	}
	return true;
}
