/*
 * Checks the matrix, axis system and unit arithmetic of the FBX types against values worked out by
 * hand. The first two tests build matrices in memory, the third turns recorded axis numbers into
 * an axis system and back, and the last runs a small scene through unit and then axis conversion.
 * Results go through ExpectNear, which allows for rounding, while axis systems are compared
 * exactly.
 */
#include "fbxsdk.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
// Compares x, y and z and leaves out the fourth component. EXPECT_NEAR does not stop the test, so
// one wrong axis does not hide the others.
void ExpectNear(const FbxVector4& Actual, const FbxVector4& Expected, double Tolerance, const char* What)
{
	for (int Axis = 0; Axis < 3; ++Axis)
	{
		EXPECT_NEAR(Actual[Axis], Expected[Axis], Tolerance) << What << " axis " << Axis;
	}
}
} // namespace

TEST(FbxAMatrix, TranslationRotationAndScalingComeBackAsTheyWereSet)
{
	struct FCase
	{
		FbxVector4 T, R, S;
	};
	// Scales are positive because signs are ambiguous: negating two of them equals a half turn,
	// which could come back as a different rotation. The middle angle stays within -90 to 90 for a
	// similar reason, since angles beyond that have an equivalent triple inside it.
	const FCase Cases[] = {
		{FbxVector4(0, 0, 0), FbxVector4(0, 0, 0), FbxVector4(1, 1, 1)},
		{FbxVector4(1, -2, 3), FbxVector4(30, -45, 60), FbxVector4(2, 3, 4)},
		{FbxVector4(10, 0, 0), FbxVector4(0, 0, 90), FbxVector4(0.5, 0.5, 0.5)},
		{FbxVector4(-5, 5, 0), FbxVector4(170, 10, -120), FbxVector4(1, 7, 0.25)},
		{FbxVector4(0, 0, 0), FbxVector4(25, 90, 0), FbxVector4(1, 1, 1)}, // gimbal lock keeps z at 0
	};
	for (const FCase& Case : Cases)
	{
		const FbxAMatrix Matrix(Case.T, Case.R, Case.S);
		ExpectNear(Matrix.GetT(), Case.T, 1e-12, "translation");
		ExpectNear(Matrix.GetR(), Case.R, 1e-9, "rotation");
		ExpectNear(Matrix.GetS(), Case.S, 1e-12, "scaling");
	}
}

TEST(FbxAMatrix, ProductAppliesTheRightMatrixFirstAndInverseUndoesIt)
{
	FbxAMatrix Move;
	Move.SetT(FbxVector4(10, 0, 0));
	FbxAMatrix Turn;
	Turn.SetR(FbxVector4(0, 0, 90));
	const FbxVector4 Point(1, 0, 0);
	// The quarter turn takes (1, 0, 0) to (0, 1, 0) and the move then adds 10 to x. In the other
	// order the point first reaches (11, 0, 0) and turns to (0, 11, 0).
	ExpectNear((Move * Turn).MultT(Point), FbxVector4(10, 1, 0), 1e-12, "turn then move");
	ExpectNear((Turn * Move).MultT(Point), FbxVector4(0, 11, 0), 1e-12, "move then turn");

	const FbxAMatrix Any(FbxVector4(3, -4, 5), FbxVector4(12, 34, 56), FbxVector4(2, -1, 0.5));
	ExpectNear((Any.Inverse() * Any).MultT(FbxVector4(7, 8, 9)), FbxVector4(7, 8, 9), 1e-12, "inverse");
	FbxAMatrix Flat;
	Flat.SetS(FbxVector4(1, 0, 1));
	EXPECT_TRUE(Flat.Inverse() == FbxAMatrix()) << "a singular matrix inverts to the identity";
}

TEST(FbxAxisSystem, AxesAsFilesRecordThemRoundTrip)
{
	struct FCase
	{
		int Up, UpSign, Front, FrontSign, Coord, CoordSign;
		FbxAxisSystem Expected;
	};
	// Parity picks the front among the two axes that up leaves free: with Z up, odd means the
	// second, Y. Handedness follows from coord cross up: X cross Z is -Y, so a front of +Y is
	// left-handed and a front of -Y right-handed.
	const FCase Cases[] = {
		{2, 1, 1, 1, 0, 1, FbxAxisSystem(FbxAxisSystem::eZAxis, FbxAxisSystem::eParityOdd, FbxAxisSystem::eLeftHanded)},
		{1, 1, 2, 1, 0, 1, FbxAxisSystem(FbxAxisSystem::eYAxis, FbxAxisSystem::eParityOdd, FbxAxisSystem::eRightHanded)},
		{2, 1, 1, -1, 0, 1,
		 FbxAxisSystem(FbxAxisSystem::eZAxis, FbxAxisSystem::EFrontVector(-FbxAxisSystem::eParityOdd),
					   FbxAxisSystem::eRightHanded)},
		{0, -1, 1, 1, 2, 1,
		 FbxAxisSystem(FbxAxisSystem::EUpVector(-FbxAxisSystem::eXAxis), FbxAxisSystem::eParityEven, FbxAxisSystem::eLeftHanded)},
	};
	for (const FCase& Case : Cases)
	{
		FbxAxisSystem Axes;
		ASSERT_TRUE(Axes.SetFromAxes(Case.Up, Case.UpSign, Case.Front, Case.FrontSign, Case.Coord, Case.CoordSign));
		EXPECT_TRUE(Axes == Case.Expected) << Case.Up << Case.Front << Case.Coord;
		int Axis[3];
		int Sign[3];
		Axes.GetAxes(Axis, Sign);
		EXPECT_EQ(Axis[0], Case.Up);
		EXPECT_EQ(Axis[1], Case.Front);
		EXPECT_EQ(Axis[2], Case.Coord);
		EXPECT_EQ(Sign[2], Case.CoordSign);
	}
	FbxAxisSystem Unchanged;
	EXPECT_FALSE(Unchanged.SetFromAxes(1, 1, 1, 1, 0, 1)) << "up and front on one axis";
	EXPECT_FALSE(Unchanged.SetFromAxes(3, 1, 1, 1, 0, 1)) << "no fourth axis";
	EXPECT_FALSE(Unchanged.SetFromAxes(2, 0, 1, 1, 0, 1)) << "a zero sign";
	// A rejected call must leave the default axes whole, with no part of the bad input stored.
	EXPECT_TRUE(Unchanged == FbxAxisSystem());
}

TEST(FbxAxisSystem, ConvertingAYUpRightHandedSceneToZUpLeftHandedMovesUpToZAndMirrors)
{
	FbxManager* Manager = FbxManager::Create();
	FbxScene* Scene = FbxScene::Create(Manager, "Scene");
	Scene->GetGlobalSettings().SetAxisSystem(
		FbxAxisSystem(FbxAxisSystem::eYAxis, FbxAxisSystem::eParityOdd, FbxAxisSystem::eRightHanded));
	Scene->GetGlobalSettings().SetSystemUnit(FbxSystemUnit::m);
	FbxNode* Group = FbxNode::Create(Scene, "Group");
	FbxNode* Leaf = FbxNode::Create(Scene, "Leaf");
	Scene->GetRootNode()->AddChild(Group);
	Group->AddChild(Leaf);
	FbxAMatrix Offset;
	Offset.SetT(FbxVector4(0, 1, 0));
	Leaf->SetLocalTransform(Offset);

	// Needs the scene's unit set to metres beforehand, as the factor of 100 comes from it.
	FbxSystemUnit::cm.ConvertScene(Scene);
	const FbxAxisSystem Engine(FbxAxisSystem::eZAxis, FbxAxisSystem::eParityOdd, FbxAxisSystem::eLeftHanded);
	Engine.ConvertScene(Scene);

	const FbxAMatrix Global = Leaf->EvaluateGlobalTransform();
	ExpectNear(Global.MultT(FbxVector4(0, 0, 0)), FbxVector4(0, 0, 100), 1e-12, "one metre up");
	// The local point lies at (0, 1, 1) metres, which is (0, 100, 100) centimetres, and swapping Y
	// with Z keeps those numbers. That swap is what mirrors the scene.
	ExpectNear(Global.MultT(FbxVector4(0, 0, 1)), FbxVector4(0, 100, 100), 1e-12, "front becomes Y");
	ExpectNear(Global.MultT(FbxVector4(1, 0, 0)), FbxVector4(100, 0, 100), 1e-12, "right stays X");
	EXPECT_TRUE(Scene->GetGlobalSettings().GetAxisSystem() == Engine);
	EXPECT_EQ(Scene->GetGlobalSettings().GetSystemUnit().GetScaleFactor(), 1.0);
	Manager->Destroy();
}
