/*
 * Tests physics assets: finding bodies and constraints by bone, keeping limits in range, surviving
 * a save and a load, and being picked up by a skeletal mesh component. The helpers build one
 * standard asset and a test character whose bone names match it. Tests rely on the order in which
 * the helpers add things: the bodies are pelvis 0, spine 1 and head 2, and the constraints are
 * head to spine 0 and spine to pelvis 1. Lookups by bone go through an index map that has to be
 * refreshed after bodies are added.
 */
#include "Components/SkeletalMeshComponent.h"
#include "Engine/SkeletalMesh.h"
#include "EngineTestTypes.h"
#include "Import/SkeletalMeshImportBuilder.h"
#include "Misc/PackageName.h"
#include "PhysicsEngine/PhysicsAsset.h"
#include "SkeletalTestCharacter.h"
#include "UObject/MetaData.h"
#include "UObject/Package.h"
#include "UObject/SavePackage.h"
#include "UObject/UObjectGlobals.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

namespace
{
// Creates the body inside the asset, which the save test later checks through GetOuter. The index
// map is left as it was, so FindBodyIndex does not see the new body until UpdateBodySetupIndexMap
// is called.
USkeletalBodySetup* AddBody(UPhysicsAsset& Asset, const char* Bone)
{
	USkeletalBodySetup* Body = NewObject<USkeletalBodySetup>(&Asset, NAME_None, RF_Transactional);
	Body->BoneName = FName(Bone);
	Asset.SkeletalBodySetups.Add(Body);
	return Body;
}

// The joint takes the child bone's name, which is what a lookup by a single name matches. The
// child is bone 1 and the parent bone 2.
UPhysicsConstraintTemplate* AddConstraint(UPhysicsAsset& Asset, const char* Child, const char* Parent)
{
	UPhysicsConstraintTemplate* Constraint = NewObject<UPhysicsConstraintTemplate>(&Asset, NAME_None, RF_Transactional);
	Constraint->DefaultInstance.JointName = FName(Child);
	Constraint->DefaultInstance.ConstraintBone1 = FName(Child);
	Constraint->DefaultInstance.ConstraintBone2 = FName(Parent);
	Asset.ConstraintSetup.Add(Constraint);
	return Constraint;
}

// Bodies with elements of all nine kinds spread over pelvis, spine and head; a hinge, a cone and a slider.
void FillPhysicsAsset(UPhysicsAsset& Asset)
{
	USkeletalBodySetup* Pelvis = AddBody(Asset, "pelvis");
	FKBoxElem Box(26, 32, 24);
	Box.Center = FVector(0, 0, 2);
	Box.Rotation = FRotator(0, 15, 0);
	// Named so that the save test can check that an element's name is kept.
	Box.SetName("TW_Box");
	Pelvis->AggGeom.BoxElems.Add(Box);
	FKSphereElem Sphere(9);
	Sphere.Center = FVector(1, 2, 3);
	Pelvis->AggGeom.SphereElems.Add(Sphere);
	Pelvis->PhysicsType = PhysType_Kinematic;
	Pelvis->DefaultInstance.AngularDamping = 0.5f;
	Pelvis->DefaultInstance.MassScale = 2.0f;

	USkeletalBodySetup* Spine = AddBody(Asset, "spine");
	Spine->AggGeom.SphylElems.Add(FKSphylElem(6, 20));
	FKConvexElem Convex;
	Convex.VertexData = {FVector(0, 0, 0), FVector(10, 0, 0), FVector(0, 10, 0), FVector(0, 0, 10)};
	// Four triangles over the four vertices, which close the tetrahedron.
	Convex.IndexData = {0, 2, 1, 0, 1, 3, 1, 2, 3, 0, 3, 2};
	// ElemBox is derived from the vertices, so it is updated after they are set and before Add
	// stores the element.
	Convex.UpdateElemBox();
	Spine->AggGeom.ConvexElems.Add(Convex);
	FKTaperedCapsuleElem Tapered;
	Tapered.Radius0 = 3;
	Tapered.Radius1 = 5;
	Tapered.Length = 12;
	Spine->AggGeom.TaperedCapsuleElems.Add(Tapered);

	USkeletalBodySetup* Head = AddBody(Asset, "head");
	// Default elements are enough here, since what is tested is that these kinds are counted,
	// saved and loaded.
	Head->AggGeom.LevelSetElems.AddDefaulted();
	Head->AggGeom.SkinnedLevelSetElems.AddDefaulted();
	Head->AggGeom.MLLevelSetElems.AddDefaulted();
	Head->AggGeom.SkinnedTriangleMeshElems.AddDefaulted();
	Head->PhysicsType = PhysType_Simulated;

	FConstraintInstance& Neck = AddConstraint(Asset, "head", "spine")->DefaultInstance;
	Neck.SetAngularSwing1Limit(ACM_Limited, 30);
	Neck.SetAngularSwing2Limit(ACM_Locked, 0);
	// The limit is stored even though the motion is free, and the save test reads it back as 180.
	Neck.SetAngularTwistLimit(ACM_Free, 200); // clamped to 180
	Neck.SetRefFrame(EConstraintFrame::Frame1, FTransform(FRotator(0, 90, 0), FVector(0, 0, 5)));
	FConstraintInstance& Waist = AddConstraint(Asset, "spine", "pelvis")->DefaultInstance;
	Waist.SetLinearXMotion(LCM_Limited);
	Waist.SetLinearLimitSize(4.5f);
	Waist.SetDisableCollision(false);
	// Comes last so that the map covers all three bodies.
	Asset.UpdateBodySetupIndexMap();
}

// Uses EXPECT and not ASSERT, because a fatal gtest assertion can only be used in a function that
// returns void. If the build fails, the failure is recorded and the mesh is still returned.
USkeletalMesh* MakeCharacter(UObject* Outer, const TCHAR* Name)
{
	USkeletalMesh* Mesh = NewObject<USkeletalMesh>(Outer, Name, RF_Public | RF_Standalone);
	FString Error;
	EXPECT_TRUE(FSkeletalMeshImportBuilder::Build(Mesh, SkeletalTestCharacter::MakeImportData(), Error)) << *Error;
	return Mesh;
}
} // namespace

TEST(UPhysicsAsset, FindsBodiesByBoneControllingBodiesUpTheChainAndConstraintsByName)
{
	UPhysicsAsset* Asset = NewObject<UPhysicsAsset>(GetTransientPackage(), TEXT("Lookups"));
	FillPhysicsAsset(*Asset);
	USkeletalMesh* Mesh = MakeCharacter(GetTransientPackage(), TEXT("LookupMesh"));
	struct FCase
	{
		const char* Bone;
		int32 Body;
		int32 ControllingBody;
	};
	// "SPINE" shows that names match without regard to case. A bone without a body is controlled
	// by the nearest ancestor that has one: the arms by the spine, the calf by the pelvis. The
	// root lies above all the bodies, so it has none.
	const FCase Cases[] = {
		{"pelvis", 0, 0},
		{"SPINE", 1, 1},
		{"head", 2, 2},
		{"upperarm_l", INDEX_NONE, 1},
		{"lowerarm_r", INDEX_NONE, 1},
		{"calf_l", INDEX_NONE, 0},
		{"root", INDEX_NONE, INDEX_NONE},
	};
	for (const FCase& Case : Cases)
	{
		EXPECT_EQ(Asset->FindBodyIndex(FName(Case.Bone)), Case.Body) << Case.Bone;
		EXPECT_EQ(Asset->FindControllingBodyIndex(Mesh, Mesh->GetRefSkeleton().FindBoneIndex(FName(Case.Bone))),
				  Case.ControllingBody)
			<< Case.Bone;
	}
	// The character has 12 bones, so 99 is out of range. That and a null mesh must give
	// INDEX_NONE.
	EXPECT_EQ(Asset->FindControllingBodyIndex(Mesh, 99), INDEX_NONE);
	EXPECT_EQ(Asset->FindControllingBodyIndex(nullptr, 2), INDEX_NONE);
	EXPECT_EQ(Asset->FindConstraintIndex(FName("spine")), 1);
	EXPECT_EQ(Asset->FindConstraintIndex(FName("pelvis"), FName("spine")), 1) << "either bone order";
	// Both bones have constraints, but none joins them directly, and a chain through the spine
	// does not count.
	EXPECT_EQ(Asset->FindConstraintIndex(FName("head"), FName("pelvis")), INDEX_NONE);

	// A body added without refreshing the map is not found until the refresh.
	AddBody(*Asset, "thigh_l");
	EXPECT_EQ(Asset->FindBodyIndex(FName("thigh_l")), INDEX_NONE);
	Asset->UpdateBodySetupIndexMap();
	EXPECT_EQ(Asset->FindBodyIndex(FName("thigh_l")), 3);
	// The new thigh body is nearer to the calf than the pelvis is, so the answer changes from 0 to
	// 3.
	EXPECT_EQ(Asset->FindControllingBodyIndex(Mesh, Mesh->GetRefSkeleton().FindBoneIndex(FName("calf_l"))), 3);
}

TEST(FConstraintInstance, LimitsAndFramesReadBackAsSet)
{
	FConstraintInstance Instance;
	EXPECT_EQ(Instance.GetAngularSwing1Motion(), ACM_Free);
	EXPECT_EQ(Instance.GetLinearXMotion(), LCM_Locked);
	// Negative limits are raised to 0, here and for the linear limit below.
	Instance.SetAngularSwing1Limit(ACM_Limited, -5);
	EXPECT_EQ(Instance.GetAngularSwing1Limit(), 0.0f);
	Instance.SetAngularTwistLimit(ACM_Limited, 75);
	EXPECT_EQ(Instance.GetAngularTwistMotion(), ACM_Limited);
	EXPECT_EQ(Instance.GetAngularTwistLimit(), 75.0f);
	Instance.SetLinearLimitSize(-3);
	EXPECT_EQ(Instance.GetLinearLimit(), 0.0f);
	const FTransform Frame(FRotator(20, 40, 60), FVector(1, 2, 3));
	Instance.SetRefFrame(EConstraintFrame::Frame2, Frame);
	EXPECT_TRUE(Instance.GetRefFrame(EConstraintFrame::Frame2).Equals(Frame, 1e-9));
	// Only Frame2 was set, so Frame1 must still be exactly the identity.
	EXPECT_TRUE(Instance.GetRefFrame(EConstraintFrame::Frame1).Equals(FTransform::Identity, 0.0));
}

TEST(UPhysicsAsset, SavesAndLoadsBackWithEveryElementKindConstraintsMetadataAndItsMesh)
{
	// Has its own folder and mount. The packages below are saved and loaded through /Game/, so the
	// mount has to be in place first.
	const std::filesystem::path Dir = std::filesystem::temp_directory_path() / ("TWPhysicsAsset_" + std::to_string(getpid()));
	std::filesystem::remove_all(Dir);
	FPackageName::RegisterMountPoint(TEXT("/Game/"), FString(Dir.string().c_str()) + TEXT("/Content/"));
	UPackage* PhysicsPackage = CreatePackage(TEXT("/Game/PhysicsSave/Hero_Physics"));
	UPackage* MeshPackage = CreatePackage(TEXT("/Game/PhysicsSave/Hero"));
	UPhysicsAsset* Asset = NewObject<UPhysicsAsset>(PhysicsPackage, TEXT("Hero_Physics"), RF_Public | RF_Standalone);
	FillPhysicsAsset(*Asset);
	USkeletalMesh* Mesh = MakeCharacter(MeshPackage, TEXT("Hero"));
	// The mesh and the asset refer to each other across two packages. Both files are needed, and
	// loading has to resolve the circle.
	Mesh->SetPhysicsAsset(Asset);
	Asset->SetPreviewMesh(Mesh);
	PhysicsPackage->GetMetaData()->SetValue(Asset, TEXT("Tarnwick.Test"), TEXT("{\"Hulls\": []}"));
	UEngineTestUserData* UserData = NewObject<UEngineTestUserData>(Asset);
	UserData->Value = 11;
	Asset->AddAssetUserData(UserData);

	// Copies of the values, taken before saving, so the loaded asset is compared with data that
	// does not depend on the live objects.
	TArray<FKAggregateGeom> ExpectedGeoms;
	TArray<EPhysicsType> ExpectedTypes;
	for (const USkeletalBodySetup* Body : Asset->SkeletalBodySetups)
	{
		ExpectedGeoms.Add(Body->AggGeom);
		ExpectedTypes.Add(Body->PhysicsType);
	}
	TArray<FConstraintInstance> ExpectedConstraints;
	for (const UPhysicsConstraintTemplate* Constraint : Asset->ConstraintSetup)
		ExpectedConstraints.Add(Constraint->DefaultInstance);
	ASSERT_TRUE(UPackage::SavePackage(PhysicsPackage, Asset,
									  *FPackageName::LongPackageNameToFilename(TEXT("/Game/PhysicsSave/Hero_Physics")),
									  FSavePackageArgs()));
	ASSERT_TRUE(UPackage::SavePackage(MeshPackage, Mesh, *FPackageName::LongPackageNameToFilename(TEXT("/Game/PhysicsSave/Hero")),
									  FSavePackageArgs()));
	// Both objects and both packages are renamed, which frees the old paths. Otherwise LoadObject
	// could return the objects still in memory and no file would be read.
	Asset->Rename(TEXT("OldHeroPhysics"), GetTransientPackage());
	PhysicsPackage->Rename(TEXT("/Game/PhysicsSave/OldHeroPhysicsPackage"));
	Mesh->Rename(TEXT("OldHero"), GetTransientPackage());
	MeshPackage->Rename(TEXT("/Game/PhysicsSave/OldHeroPackage"));

	USkeletalMesh* LoadedMesh = LoadObject<USkeletalMesh>(nullptr, TEXT("/Game/PhysicsSave/Hero.Hero"));
	ASSERT_NE(LoadedMesh, nullptr);
	// The asset is reached through the mesh and never loaded by name, which tests the saved
	// reference itself.
	UPhysicsAsset* Loaded = LoadedMesh->GetPhysicsAsset();
	ASSERT_NE(Loaded, nullptr) << "the mesh finds its Physics Asset";
	// A different object from the original shows that it was read from disk.
	ASSERT_NE(Loaded, Asset);
	EXPECT_EQ(Loaded->GetPathName(), TEXT("/Game/PhysicsSave/Hero_Physics.Hero_Physics"));
	// The back reference must lead to this same loaded mesh, not to a second copy.
	EXPECT_EQ(Loaded->GetPreviewMesh(), LoadedMesh);
	ASSERT_EQ(Loaded->SkeletalBodySetups.Num(), 3);
	for (int32 Index = 0; Index < 3; ++Index)
	{
		const USkeletalBodySetup* Body = Loaded->SkeletalBodySetups[Index];
		ASSERT_NE(Body, nullptr);
		EXPECT_EQ(Body->GetOuter(), Loaded);
		EXPECT_TRUE(Body->AggGeom == ExpectedGeoms[Index]) << Index;
		EXPECT_EQ(Body->PhysicsType, ExpectedTypes[Index]) << Index;
	}
	EXPECT_EQ(Loaded->SkeletalBodySetups[0]->AggGeom.BoxElems[0].GetName(), FName("TW_Box"));
	EXPECT_EQ(Loaded->SkeletalBodySetups[0]->DefaultInstance.AngularDamping, 0.5f);
	EXPECT_EQ(Loaded->SkeletalBodySetups[0]->DefaultInstance.MassScale, 2.0f);
	// The four default elements added to the head.
	EXPECT_EQ(Loaded->SkeletalBodySetups[2]->AggGeom.GetElementCount(), 4);
	EXPECT_EQ(Loaded->FindBodyIndex(FName("head")), 2) << "the body map is rebuilt on load";
	ASSERT_EQ(Loaded->ConstraintSetup.Num(), 2);
	for (int32 Index = 0; Index < 2; ++Index)
		EXPECT_TRUE(Loaded->ConstraintSetup[Index]->DefaultInstance == ExpectedConstraints[Index]) << Index;
	const FConstraintInstance& Neck = Loaded->ConstraintSetup[0]->DefaultInstance;
	EXPECT_EQ(Neck.GetAngularSwing1Motion(), ACM_Limited);
	EXPECT_EQ(Neck.GetAngularSwing1Limit(), 30.0f);
	EXPECT_EQ(Neck.GetAngularSwing2Motion(), ACM_Locked);
	// Set as 200 and clamped to 180 before it was saved.
	EXPECT_EQ(Neck.GetAngularTwistLimit(), 180.0f);
	EXPECT_EQ(Loaded->ConstraintSetup[1]->DefaultInstance.GetLinearXMotion(), LCM_Limited);
	EXPECT_EQ(Loaded->ConstraintSetup[1]->DefaultInstance.GetLinearLimit(), 4.5f);
	// The metadata is stored in the package under the object, so it is looked up with the loaded
	// asset and not the old one.
	EXPECT_EQ(Loaded->GetPackage()->GetMetaData()->GetValue(Loaded, FName("Tarnwick.Test")), TEXT("{\"Hulls\": []}"));
	ASSERT_NE(Loaded->GetAssetUserData<UEngineTestUserData>(), nullptr);
	EXPECT_EQ(Loaded->GetAssetUserData<UEngineTestUserData>()->Value, 11);
	std::filesystem::remove_all(Dir);
}

TEST(USkeletalMeshComponent, PlacesTheReferencePoseAndUsesTheMeshPhysicsAssetUnlessOverridden)
{
	USkeletalMesh* Mesh = MakeCharacter(GetTransientPackage(), TEXT("ComponentMesh"));
	UPhysicsAsset* MeshAsset = NewObject<UPhysicsAsset>(GetTransientPackage(), TEXT("ComponentMeshPhysics"));
	Mesh->SetPhysicsAsset(MeshAsset);
	USkeletalMeshComponent* Component = NewObject<USkeletalMeshComponent>(GetTransientPackage(), TEXT("SkinnedComponent"));
	// Without a mesh the component has no physics asset to fall back on and knows no bones.
	EXPECT_EQ(Component->GetPhysicsAsset(), nullptr);
	EXPECT_EQ(Component->GetBoneIndex(FName("head")), INDEX_NONE);
	Component->SetSkeletalMesh(Mesh);
	// Puts the bones in the reference pose, so the positions below can be given as fixed numbers.
	Component->SetForceRefPose(true);
	EXPECT_TRUE(Component->bForceRefpose);
	EXPECT_EQ(Component->GetSkeletalMeshAsset(), Mesh);
	ASSERT_EQ(Component->GetNumBones(), 12);
	EXPECT_EQ(Component->GetBoneName(3), FName("head"));
	EXPECT_EQ(Component->GetComponentSpaceTransforms()[5].GetTranslation(), FVector(0, -53, 125));
	// A yaw of 90 degrees turns the forearm's (0, -53, 125) into (53, 0, 125), and the offset of
	// 100 in X makes it (153, 0, 125). Bone transforms are therefore expected in world space,
	// while the component-space ones above leave the component's placement out.
	Component->SetRelativeTransform(FTransform(FRotator(0, 90, 0), FVector(100, 0, 0)));
	EXPECT_TRUE(Component->GetBoneTransform(Component->GetBoneIndex(FName("lowerarm_l")))
					.GetTranslation()
					.Equals(FVector(153, 0, 125), 1e-9));
	EXPECT_EQ(Component->GetPhysicsAsset(), MeshAsset);
	UPhysicsAsset* Override = NewObject<UPhysicsAsset>(GetTransientPackage(), TEXT("ComponentOverridePhysics"));
	// The component's own asset takes precedence over the mesh's.
	Component->SetPhysicsAsset(Override);
	EXPECT_EQ(Component->GetPhysicsAsset(), Override);
}
