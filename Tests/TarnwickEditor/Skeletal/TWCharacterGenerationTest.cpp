// Character generation end to end on the articulated fixture character: bodies, joints, stored authoring and
// regeneration.
#include "Editor.h"
#include "HAL/IConsoleManager.h"
#include "Jobs/TWContextGenerationApply.h"
#include "Jobs/TWContextGenerationPrepare.h"
#include "Jobs/TWContextGenerationWorker.h"
#include "Jobs/TWSkeletalCollisionLibrary.h"
#include "Skeletal/TWSkeletalCollisionService.h"
#include "TWCharacterTestAssets.h"

#include <gtest/gtest.h>

namespace
{
// Null means the bone has no body, which lets a test check for absence. Callers that dereference
// at once rely on generation having made it.
USkeletalBodySetup* FindBody(UPhysicsAsset* Asset, const TCHAR* Bone)
{
	const int32 Index = Asset->FindBodyIndex(FName(Bone));
	return Index == INDEX_NONE ? nullptr : Asset->SkeletalBodySetups[Index].Get();
}

// Reports a failure with its error text here, so callers only wrap the returned flag in
// ASSERT_TRUE to stop. Warnings stay with the caller because one test compares them exactly.
bool Generate(USkeletalMesh* Mesh, UPhysicsAsset* Asset, const FTWCharacterCollisionSettings& Settings, TArray<FString>& Warnings)
{
	FString Error;
	const bool bDone = UTWSkeletalCollisionLibrary::GenerateCharacterCollision(Mesh, Asset, Settings, Error, Warnings);
	EXPECT_TRUE(bDone) << *Error;
	return bDone;
}
} // namespace

// Twelve bones give eleven bodies, since the root carries no skin, and ten joints, since the
// pelvis has no body above it to join. Default settings are checked first, then a second asset
// without limits by type.
TEST(TWCharacterGeneration, TheArticulatedCharacterGetsBodiesAndJointsLimitedByRole)
{
	USkeletalMesh* Mesh = TWCharacterTestAssets::MakeArticulatedMesh();
	UPhysicsAsset* Asset = TWCharacterTestAssets::MakePhysicsAsset();
	TArray<FString> Warnings;
	ASSERT_TRUE(Generate(Mesh, Asset, FTWCharacterCollisionSettings(), Warnings));
	EXPECT_TRUE(Warnings.IsEmpty());
	EXPECT_EQ(Mesh->GetPhysicsAsset(), Asset);
	ASSERT_EQ(Asset->SkeletalBodySetups.Num(), 11);
	EXPECT_EQ(FindBody(Asset, TEXT("root")), nullptr);
	EXPECT_EQ(FindBody(Asset, TEXT("pelvis"))->AggGeom.ConvexElems.Num(), 1) << "the root body is torso-typed";
	EXPECT_EQ(FindBody(Asset, TEXT("head"))->AggGeom.ConvexElems.Num(), 1);
	EXPECT_EQ(FindBody(Asset, TEXT("calf_l"))->AggGeom.SphylElems.Num(), 1);
	EXPECT_FLOAT_EQ(FindBody(Asset, TEXT("calf_l"))->DefaultInstance.AngularDamping, 0.5f);

	struct FExpected
	{
		const TCHAR* Child;
		const TCHAR* Parent;
		ETWJointRole Role;
		float Swing1, Swing2, Twist;
	};
	// Rows follow the order in which joints are returned, because the loop below pairs them by
	// index. Elbows and knees are hinges: 70 degrees on the first swing and 0 on the other two
	// axes.
	const FExpected Expected[] = {
		{TEXT("spine"), TEXT("pelvis"), ETWJointRole::Spine, 20, 20, 15},
		{TEXT("head"), TEXT("spine"), ETWJointRole::Head, 30, 30, 45},
		{TEXT("upperarm_l"), TEXT("spine"), ETWJointRole::Shoulder, 70, 70, 45},
		{TEXT("lowerarm_l"), TEXT("upperarm_l"), ETWJointRole::Elbow, 70, 0, 0},
		{TEXT("upperarm_r"), TEXT("spine"), ETWJointRole::Shoulder, 70, 70, 45},
		{TEXT("lowerarm_r"), TEXT("upperarm_r"), ETWJointRole::Elbow, 70, 0, 0},
		{TEXT("thigh_l"), TEXT("pelvis"), ETWJointRole::Hip, 50, 50, 30},
		{TEXT("calf_l"), TEXT("thigh_l"), ETWJointRole::Knee, 70, 0, 0},
		{TEXT("thigh_r"), TEXT("pelvis"), ETWJointRole::Hip, 50, 50, 30},
		{TEXT("calf_r"), TEXT("thigh_r"), ETWJointRole::Knee, 70, 0, 0},
	};
	const TArray<FTWJointInfo> Joints = UTWSkeletalCollisionLibrary::GetPhysicsAssetJoints(Asset);
	ASSERT_EQ(Joints.Num(), int32(UE_ARRAY_COUNT(Expected)));
	for (int32 Index = 0; Index < Joints.Num(); ++Index)
	{
		const FExpected& E = Expected[Index];
		EXPECT_EQ(Joints[Index].ChildBone, FName(E.Child));
		EXPECT_EQ(Joints[Index].ParentBone, FName(E.Parent)) << E.Child;
		EXPECT_EQ(Joints[Index].Role, E.Role) << E.Child;
		EXPECT_FLOAT_EQ(Joints[Index].Swing1, E.Swing1) << E.Child;
		EXPECT_FLOAT_EQ(Joints[Index].Swing2, E.Swing2) << E.Child;
		EXPECT_FLOAT_EQ(Joints[Index].Twist, E.Twist) << E.Child;
		EXPECT_FLOAT_EQ(Joints[Index].Slide, 0.0f);
	}
	// The knee's hinge opens backward: its parent frame is turned 70 degrees about the hinge axis toward -X.
	const FConstraintInstance& Knee = Asset->ConstraintSetup[7]->DefaultInstance;
	// Element 7 is the calf_l joint, the eighth row of the table, so it depends on the same joint
	// order. Frame1 belongs to the child bone and Frame2 to the parent.
	const FVector Twist1 = Knee.GetRefFrame(EConstraintFrame::Frame1).GetRotation().GetAxisX();
	const FVector Twist2 = Knee.GetRefFrame(EConstraintFrame::Frame2).GetRotation().GetAxisX();
	EXPECT_TRUE(Twist1.Equals(FVector(0, 0, -1), 1e-6)) << "the twist axis runs down the shin";
	// Turning (0, 0, -1) by 70 degrees toward -X gives about (-0.94, 0, -0.34). The swing limit is
	// also 70, so the straight leg sits at one end of the range and the knee can bend back by up
	// to 140 degrees.
	EXPECT_NEAR(Twist2.X, -FMath::Sin(FMath::DegreesToRadians(70.0)), 1e-5);

	// Without limiting by type every new joint gets 45 degrees on every axis.
	UPhysicsAsset* Plain = TWCharacterTestAssets::MakePhysicsAsset();
	FTWCharacterCollisionSettings Settings;
	Settings.bLimitJointsByType = false;
	// Keeps the second asset off the mesh, so the check after generation still finds the first one
	// assigned.
	Settings.bAssignToMesh = false;
	ASSERT_TRUE(Generate(Mesh, Plain, Settings, Warnings));
	EXPECT_EQ(Mesh->GetPhysicsAsset(), Asset);
	for (const FTWJointInfo& Joint : UTWSkeletalCollisionLibrary::GetPhysicsAssetJoints(Plain))
		EXPECT_TRUE(Joint.Swing1 == 45.0f && Joint.Swing2 == 45.0f && Joint.Twist == 45.0f) << *Joint.ChildBone.ToString();
}

// By default the finger's skin goes to the forearm; with AllBones the finger gets its own body.
// The root has no skin and so no body either way, which gives 11 and 12 bodies for 13 bones.
TEST(TWCharacterGeneration, AllBonesGivesEveryWeightedBoneABody)
{
	FSkeletalMeshImportData Data = TW::TestFixtures::MakeArticulatedImportData();
	SkeletalMeshImportData::FBone& Finger = Data.RefBonesBinary.AddDefaulted_GetRef();
	Finger.Name = TEXT("index_01_l");
	// The articulated bones take indices 0 to 11, so the added one is 12. Its parent 5 is
	// lowerarm_l.
	Finger.ParentIndex = 5;
	Finger.BonePos.Transform = FTransform3f(FQuat4f::Identity, FVector3f(0, -28, 0));
	// The last argument ties the box to bone 12; a wrong index would give this skin to another
	// bone. The centre is in component space, not relative to the finger.
	TW::TestFixtures::AppendFixtureBox(Data, FVector(0, -86, 125), FVector(4, 8, 4), 12);
	USkeletalMesh* Mesh = TWCharacterTestAssets::MakeMesh(Data);
	TArray<FString> Warnings;
	UPhysicsAsset* Major = TWCharacterTestAssets::MakePhysicsAsset();
	ASSERT_TRUE(Generate(Mesh, Major, FTWCharacterCollisionSettings(), Warnings));
	EXPECT_EQ(Major->SkeletalBodySetups.Num(), 11) << "the finger counts for the forearm";
	FTWCharacterCollisionSettings Settings;
	Settings.BodySet = ETWBodySet::AllBones;
	UPhysicsAsset* All = TWCharacterTestAssets::MakePhysicsAsset();
	ASSERT_TRUE(Generate(Mesh, All, Settings, Warnings));
	EXPECT_EQ(All->SkeletalBodySetups.Num(), 12);
	EXPECT_NE(FindBody(All, TEXT("index_01_l")), nullptr);
}

// Regeneration has to tell its own elements from hand-made ones. Stored links decide this by bone,
// name and shape type together, so a shared name alone does not make an element replaceable.
TEST(TWCharacterGeneration, ASecondRunReplacesOnlyGeneratedElementsAndLockedHullsStay)
{
	USkeletalMesh* Mesh = TWCharacterTestAssets::MakeArticulatedMesh();
	UPhysicsAsset* Asset = TWCharacterTestAssets::MakePhysicsAsset();
	TArray<FString> Warnings;
	ASSERT_TRUE(Generate(Mesh, Asset, FTWCharacterCollisionSettings(), Warnings));

	// Hand-made work on the thigh: a tapered capsule and a box named like the generated capsule.
	FKAggregateGeom& Thigh = FindBody(Asset, TEXT("thigh_l"))->AggGeom;
	// Neither shape added here has a stored link. Generation gave this bone a capsule, so a box
	// with the capsule's name must survive the next run.
	Thigh.TaperedCapsuleElems.AddDefaulted();
	FKBoxElem& HandBox = Thigh.BoxElems.AddDefaulted_GetRef();
	HandBox.SetName(TEXT("Auto_thigh_l"));
	// The spine's automatic hull is locked; its descendants keep their own regions.
	UTWPhysicsAssetAuthoringData* Authoring = FTWSkeletalCollisionService::LoadPhysicsAuthoring(Asset);
	ASSERT_NE(Authoring, nullptr);
	EXPECT_EQ(Authoring->Hulls.Num(), 11);
	EXPECT_EQ(Authoring->BoneLinks.Num(), 11);
	EXPECT_EQ(Authoring->SourceFingerprints.Num(), 11);
	FTWHullDef* Spine = Authoring->Hulls.FindByPredicate([](const FTWHullDef& H) { return H.BoneName == FName(TEXT("spine")); });
	ASSERT_NE(Spine, nullptr);
	EXPECT_EQ(Spine->Name, FName(TEXT("Auto_spine")));
	Spine->bLocked = true;
	// The lock is set on the loaded object and stored before the next run, so that it is part of
	// the asset's authoring.
	FTWSkeletalCollisionService::StorePhysicsAuthoring(Asset, *Authoring);
	// This is a copy, not a reference; otherwise the check after the second run would compare the
	// geometry with itself.
	const FKAggregateGeom SpineBefore = FindBody(Asset, TEXT("spine"))->AggGeom;
	const int32 Constraints = Asset->ConstraintSetup.Num();

	ASSERT_TRUE(Generate(Mesh, Asset, FTWCharacterCollisionSettings(), Warnings));
	EXPECT_EQ(Warnings, TArray<FString>({TEXT("Kept locked hull 'Auto_spine'.")}));
	EXPECT_EQ(FindBody(Asset, TEXT("spine"))->AggGeom, SpineBefore) << "a locked bone keeps its hull";
	const FKAggregateGeom& After = FindBody(Asset, TEXT("thigh_l"))->AggGeom;
	EXPECT_EQ(After.SphylElems.Num(), 1) << "the generated capsule was replaced, not added";
	EXPECT_EQ(After.TaperedCapsuleElems.Num(), 1);
	ASSERT_EQ(After.BoxElems.Num(), 1);
	EXPECT_EQ(After.BoxElems[0].GetName(), FName(TEXT("Auto_thigh_l")));
	EXPECT_EQ(After.SphylElems[0].GetName(), FName(TEXT("Auto_thigh_l"))) << "names are unique within each element list";
	EXPECT_EQ(Asset->ConstraintSetup.Num(), Constraints) << "existing joints stay";
	EXPECT_EQ(FTWSkeletalCollisionService::LoadPhysicsAuthoring(Asset)->Hulls.Num(), 11) << "hulls are updated by id";

	// Replace-all replaces the hand-made elements too.
	FTWContextGenerationRequest Request;
	FString Error;
	ASSERT_TRUE(TW::PrepareCharacterGeneration(Mesh, Asset, FTWCharacterCollisionSettings(), Request, Error)) << *Error;
	const FTWContextGenerationResult Result = TW::RunContextGeneration(Request, FTWCancellationToken(), FTWGenerationProgress());
	FTWApplyOutcome Outcome;
	// The true argument asks for replace-all. Before this call the thigh holds a capsule, a
	// tapered capsule and a box; afterwards one element is left.
	ASSERT_TRUE(TW::ApplyContextGenerationResult(Mesh, Asset, Request, Result, Error, Warnings, true, Outcome)) << *Error;
	EXPECT_EQ(Outcome.PhysicsAsset, Asset);
	EXPECT_FALSE(Outcome.bCreatedPhysicsAsset);
	EXPECT_EQ(FindBody(Asset, TEXT("thigh_l"))->AggGeom.GetElementCount(), 1);
}

// Order matters in this test: the fits on calf_l also store authoring for this mesh in the asset,
// and the later check with another mesh depends on that.
TEST(TWCharacterGeneration, ScriptFunctionsFitOneBoneAndRefuseBadTargets)
{
	USkeletalMesh* Mesh = TWCharacterTestAssets::MakeArticulatedMesh();
	UPhysicsAsset* Asset = TWCharacterTestAssets::MakePhysicsAsset();
	FString Error;
	// An empty triangle list means the bone's whole skin, without a painted selection.
	ASSERT_TRUE(UTWSkeletalCollisionLibrary::FitBoneCollision(Mesh, Asset, TEXT("calf_l"), {}, ETWHullType::Sphere,
															  FTWFitSettings(), Error))
		<< *Error;
	FKAggregateGeom& Calf = Asset->SkeletalBodySetups[Asset->FindBodyIndex(TEXT("calf_l"))]->AggGeom;
	ASSERT_EQ(Calf.SphereElems.Num(), 1);
	Calf.BoxElems.AddDefaulted();
	ASSERT_TRUE(UTWSkeletalCollisionLibrary::FitBoneCollision(Mesh, Asset, TEXT("calf_l"), {}, ETWHullType::Box, FTWFitSettings(),
															  Error));
	EXPECT_EQ(Calf.SphereElems.Num(), 0) << "the bone's generated sphere was replaced";
	EXPECT_EQ(Calf.BoxElems.Num(), 2) << "the hand-made box stays";

	// Triangle 0 is not part of the calf's skin. The whole fit is refused instead of skipping the
	// id.
	EXPECT_FALSE(UTWSkeletalCollisionLibrary::FitBoneCollision(Mesh, Asset, TEXT("calf_l"), {0}, ETWHullType::Box,
															   FTWFitSettings(), Error));
	EXPECT_EQ(Error, TEXT("A painted triangle is absent or owned by another bone."));
	EXPECT_FALSE(
		UTWSkeletalCollisionLibrary::FitBoneCollision(Mesh, Asset, TEXT("root"), {}, ETWHullType::Box, FTWFitSettings(), Error));
	EXPECT_EQ(Error, TEXT("The bone owns no imported triangles."));

	UPhysicsAsset* Fresh = TWCharacterTestAssets::MakePhysicsAsset();
	FTWCharacterCollisionSettings Settings;
	// The fixture has imported data for LOD 0 only. The refusal comes before any body is added, so
	// Fresh stays empty.
	Settings.LOD = 1;
	TArray<FString> Warnings;
	EXPECT_FALSE(UTWSkeletalCollisionLibrary::GenerateCharacterCollision(Mesh, Fresh, Settings, Error, Warnings));
	EXPECT_EQ(Error, TEXT("Skeletal Mesh has no imported data for the requested LOD."));
	EXPECT_TRUE(Fresh->SkeletalBodySetups.IsEmpty());
	// Resets the LOD, otherwise the next call would fail for the earlier reason. AutoDecompose is
	// refused because it is not a single-shape type.
	Settings = FTWCharacterCollisionSettings();
	Settings.LimbType = ETWHullType::AutoDecompose;
	EXPECT_FALSE(UTWSkeletalCollisionLibrary::GenerateCharacterCollision(Mesh, Fresh, Settings, Error, Warnings));
	EXPECT_EQ(Error, TEXT("A valid Skeletal Mesh and single-shape character fit types are required."));

	// A target made for another mesh is refused.
	USkeletalMesh* Other = TWCharacterTestAssets::MakeArticulatedMesh();
	// Other is built from the same data as Mesh, so the refusal rests on which mesh the authoring
	// belongs to, not on different bones.
	EXPECT_FALSE(
		UTWSkeletalCollisionLibrary::GenerateCharacterCollision(Other, Asset, FTWCharacterCollisionSettings(), Error, Warnings));
	EXPECT_EQ(Error, TEXT("Physics authoring data belongs to another mesh or a newer schema."));

	UPhysicsAsset* Created = UTWSkeletalCollisionLibrary::CreatePhysicsAsset(Mesh, TEXT("/Temp/TWCreatedPhysics"), Error);
	ASSERT_NE(Created, nullptr) << *Error;
	EXPECT_EQ(Created->GetPreviewMesh(), Mesh);
	// An occupied path is refused, not overwritten: the lookup below must still find the first
	// asset there.
	EXPECT_EQ(UTWSkeletalCollisionLibrary::CreatePhysicsAsset(Mesh, TEXT("/Temp/TWCreatedPhysics"), Error), nullptr);
	EXPECT_FALSE(Error.IsEmpty());
	EXPECT_EQ(FindObject<UPhysicsAsset>(nullptr, TEXT("/Temp/TWCreatedPhysics.TWCreatedPhysics")), Created);
	EXPECT_TRUE(UTWSkeletalCollisionLibrary::GetPhysicsAssetJoints(nullptr).IsEmpty());
}

// Preparation sums up the state of mesh and target in a text key. It runs here without a target,
// with a generated one, with an incompatible body and with joint creation restricted.
TEST(TWCharacterGeneration, PreparationSnapshotsTheTargetsAndRefusesRestrictedJoints)
{
	USkeletalMesh* Mesh = TWCharacterTestAssets::MakeArticulatedMesh();
	FTWContextGenerationRequest Request;
	FString Error;
	ASSERT_TRUE(TW::PrepareCharacterGeneration(Mesh, nullptr, FTWCharacterCollisionSettings(), Request, Error)) << *Error;
	EXPECT_TRUE(Request.bSkeletal);
	EXPECT_EQ(Request.ParentIndices.Num(), 12);
	EXPECT_EQ(Request.Regions.Num(), 11);
	EXPECT_TRUE(Request.StoredHulls.IsEmpty());
	// The key opens with the first bone's name and parent index, -1 for the root, and ends with
	// the state of authoring, physics asset and assignment.
	EXPECT_TRUE(Request.SnapshotKey.StartsWith(TEXT("|root:-1:")));
	EXPECT_TRUE(Request.SnapshotKey.EndsWith(TEXT("|NoAuthoring|Physics:None|Assigned:None"))) << *Request.SnapshotKey;
	FTWContextGenerationRequest Again;
	ASSERT_TRUE(TW::PrepareCharacterGeneration(Mesh, nullptr, FTWCharacterCollisionSettings(), Again, Error));
	// Unchanged input must give the same key, or comparing two keys would report a change that
	// never happened.
	EXPECT_EQ(Again.SnapshotKey, Request.SnapshotKey);

	UPhysicsAsset* Asset = TWCharacterTestAssets::MakePhysicsAsset();
	TArray<FString> Warnings;
	ASSERT_TRUE(Generate(Mesh, Asset, FTWCharacterCollisionSettings(), Warnings));
	ASSERT_TRUE(TW::PrepareCharacterGeneration(Mesh, Asset, FTWCharacterCollisionSettings(), Request, Error)) << *Error;
	EXPECT_EQ(Request.StoredHulls.Num(), 11);
	// Eleven bodies are joined by ten constraints. Generate also assigned the asset to the mesh,
	// so the Assigned part now carries its path.
	EXPECT_TRUE(Request.SnapshotKey.EndsWith(TEXT("|Constraints:10")));
	EXPECT_TRUE(Request.SnapshotKey.Contains(TEXT("|Assigned:") + Asset->GetPathName()));
	// A body whose bone the skeleton lacks makes the target incompatible.
	FindBody(Asset, TEXT("head"))->BoneName = TEXT("tail");
	EXPECT_FALSE(TW::PrepareCharacterGeneration(Mesh, Asset, FTWCharacterCollisionSettings(), Request, Error));
	EXPECT_EQ(Error, TEXT("Physics Asset bodies are incompatible with this reference skeleton."));

	IConsoleVariable* Restrict = IConsoleManager::Get().FindConsoleVariable(TEXT("p.RestrictConstraintCreation"));
	ASSERT_NE(Restrict, nullptr);
	// Console variables hold for the whole process, so the value must go back to 0 for later
	// tests. The checks in between are EXPECTs, which do not leave the test, so the reset is still
	// reached.
	Restrict->Set(1);
	// No target is passed, so the renamed body above cannot be the cause of this refusal.
	EXPECT_FALSE(TW::PrepareCharacterGeneration(Mesh, nullptr, FTWCharacterCollisionSettings(), Request, Error));
	EXPECT_EQ(Error, TEXT("Creation of Physics Constraints is restricted in this project."));
	Restrict->Set(0);
}

TEST(TWCharacterGeneration, AnApplyWithoutATargetCreatesAPhysicsAssetBesideTheMesh)
{
	// The mesh needs a named package here, because the new asset's path is built from it: Hero
	// becomes Hero_TWPhysics in the same folder. The shared helper would put the mesh in the
	// transient package.
	UPackage* Package = CreatePackage(TEXT("/Temp/TWApplyNoTarget/Hero"));
	USkeletalMesh* Mesh = NewObject<USkeletalMesh>(Package, TEXT("Hero"), RF_Public | RF_Standalone);
	FString Error;
	ASSERT_TRUE(FSkeletalMeshImportBuilder::Build(Mesh, TW::TestFixtures::MakeArticulatedImportData(), Error)) << *Error;
	FTWContextGenerationRequest Request;
	ASSERT_TRUE(TW::PrepareCharacterGeneration(Mesh, nullptr, FTWCharacterCollisionSettings(), Request, Error)) << *Error;
	const FTWContextGenerationResult Result = TW::RunContextGeneration(Request, FTWCancellationToken(), FTWGenerationProgress());
	TArray<FString> Warnings;
	FTWApplyOutcome Outcome;
	ASSERT_TRUE(TW::ApplyContextGenerationResult(Mesh, nullptr, Request, Result, Error, Warnings, false, Outcome)) << *Error;
	ASSERT_NE(Outcome.PhysicsAsset, nullptr);
	EXPECT_TRUE(Outcome.bCreatedPhysicsAsset);
	EXPECT_EQ(Outcome.PhysicsAsset->GetPathName(), TEXT("/Temp/TWApplyNoTarget/Hero_TWPhysics.Hero_TWPhysics"));
	EXPECT_EQ(Mesh->GetPhysicsAsset(), Outcome.PhysicsAsset);
	EXPECT_EQ(Outcome.PhysicsAsset->SkeletalBodySetups.Num(), 11);
}
