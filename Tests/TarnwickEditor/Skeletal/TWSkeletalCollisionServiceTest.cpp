/*
 * Tests the steps beneath character generation: skin is extracted as regions of the bones that own
 * it, minor regions are folded into bones above them, stored paint adds triangles, and generated
 * elements are removed by their links. Box-shaped skin with twelve triangles per box makes the
 * expected counts easy to derive. Authoring is kept as text in the package metadata, and loading
 * it gives a shared object that follows changes of that text. Several failure cases also check
 * that the caller's output is left as it was.
 */
#include "PhysicsEngine/AggregateGeom.h"
#include "ReferenceSkeleton.h"
#include "Skeletal/TWSkeletalCollisionService.h"
#include "TWCharacterTestAssets.h"
#include "UObject/MetaData.h"

#include <gtest/gtest.h>

namespace
{
using TWCharacterTestAssets::MakeBoxRegion;

// Import data of a chain root -> Parent -> Child where each bone but the root gets one box of skin.
FSkeletalMeshImportData MakeChain(const TCHAR* Parent, const TCHAR* Child)
{
	FSkeletalMeshImportData Data;
	Data.Materials.Add({TEXT("Skin")});
	const TCHAR* Names[] = {TEXT("root"), Parent, Child};
	for (int32 Index = 0; Index < 3; ++Index)
	{
		SkeletalMeshImportData::FBone& Bone = Data.RefBonesBinary.AddDefaulted_GetRef();
		Bone.Name = Names[Index];
		Bone.ParentIndex = Index - 1;
		Bone.BonePos.Transform = FTransform3f(FQuat4f::Identity, FVector3f(0, 0, Index == 0 ? 0.0f : 20.0f));
		// Boxes are placed in component space, while bone positions are relative to the parent.
		// For index 1 the bone is at z 20 and the box is centred at 30 with height 20, so its skin
		// runs from 20 to 40, starting at its own bone.
		if (Index > 0)
			TW::TestFixtures::AppendFixtureBox(Data, FVector(0, 0, 20.0 * Index + 10.0), FVector(10, 10, 20), Index);
	}
	return Data;
}

} // namespace

TEST(TWSkeletalCollisionService, ImportedRegionsHoldEachBonesSkinInItsFrame)
{
	USkeletalMesh* Mesh = TWCharacterTestAssets::MakeArticulatedMesh();
	FTWImportedSkeletalMesh Regions;
	FString Error;
	ASSERT_TRUE(FTWSkeletalCollisionService::ExtractImportedMesh(Mesh, Regions, Error, 0, false)) << *Error;
	ASSERT_EQ(Regions.Num(), 11) << "the root carries no skin";
	const TArrayView<const FTWFixtureBone> Bones = TW::TestFixtures::GetArticulatedBones();
	for (int32 Index = 0; Index < Regions.Num(); ++Index)
	{
		const FTWCharacterRegion& Region = Regions[Index];
		// The root has no region, so region 0 belongs to bone 1 and the two lists are offset by
		// one.
		const FTWFixtureBone& Bone = Bones[Index + 1];
		EXPECT_EQ(Region.BoneIndex, Index + 1);
		EXPECT_EQ(Region.BoneName, Bone.Name);
		EXPECT_EQ(Region.Mesh.Triangles.Num(), 12);
		EXPECT_EQ(Region.Mesh.UVIslands.Num(), 12);
		// Back in component space the region is the bone's box.
		FBox Box(ForceInit);
		for (const FVector3d& Point : Region.Mesh.Vertices)
			Box += Region.Transform.TransformPosition(Point);
		EXPECT_TRUE(Box.GetCenter().Equals(Bone.BoxCenter, 1e-4)) << *Bone.Name.ToString();
		EXPECT_TRUE(Box.GetSize().Equals(Bone.BoxSize, 1e-4)) << *Bone.Name.ToString();
	}
	EXPECT_FALSE(FTWSkeletalCollisionService::ExtractImportedMesh(Mesh, Regions, Error, 1, false));
	EXPECT_EQ(Error, TEXT("Skeletal Mesh has no imported data for the requested LOD."));
	EXPECT_EQ(Regions.Num(), 11) << "a failure leaves the regions";
}

// For each pair of names, ownership is checked first and then its effect on extraction: a folded
// child leaves one region, a separate child two.
TEST(TWSkeletalCollisionService, TwistRollAndCorrectiveBonesHandTheirSkinUp)
{
	struct FCase
	{
		const TCHAR* Parent;
		const TCHAR* Child;
		bool bChildFolds;
	};
	// HeadRoll shows that "Roll" in a name is not enough to fold a bone. In the corrective_hip row
	// plain_bone folds along with its parent, although its own name has no such marker.
	const FCase Cases[] = {
		{TEXT("upperarm_l"), TEXT("upperarm_twist_01_l"), true},
		{TEXT("upperarm_l"), TEXT("LeftArmRoll"), true},
		{TEXT("head"), TEXT("HeadRoll"), false},
		{TEXT("corrective_hip"), TEXT("plain_bone"), true}, // both fold into the root
		{TEXT("spine"), TEXT("chest"), false},
	};
	for (const FCase& Case : Cases)
	{
		USkeletalMesh* Mesh = TWCharacterTestAssets::MakeMesh(MakeChain(Case.Parent, Case.Child));
		const TArray<int32> Owners = FTWSkeletalCollisionService::GetWeightOwners(Mesh->GetRefSkeleton(), false);
		// Compared with the parent's owner and not with bone 1, because the parent may itself be
		// folded: in the corrective_hip row both owners are the root.
		EXPECT_EQ(Owners[2], Case.bChildFolds ? Owners[1] : 2) << Case.Child;
		EXPECT_EQ(FTWSkeletalCollisionService::GetWeightOwners(Mesh->GetRefSkeleton(), true)[2], 2);
		FTWImportedSkeletalMesh Regions;
		FString Error;
		ASSERT_TRUE(FTWSkeletalCollisionService::ExtractImportedMesh(Mesh, Regions, Error, 0, false)) << *Error;
		EXPECT_EQ(Regions.Num(), Case.bChildFolds ? 1 : 2) << Case.Child;
		ASSERT_TRUE(FTWSkeletalCollisionService::ExtractImportedMesh(Mesh, Regions, Error, 0, true));
		EXPECT_EQ(Regions.Num(), 2) << "separate twist bones keep their own skin";
	}
}

TEST(TWSkeletalCollisionService, RegionsFollowTheBodySetAndFoldMinorBonesUp)
{
	USkeletalMesh* Mesh = TWCharacterTestAssets::MakeArticulatedMesh();
	FTWImportedSkeletalMesh Bones;
	FString Error;
	// These regions are the input of all three generation runs below, so folding must not change
	// them.
	ASSERT_TRUE(FTWSkeletalCollisionService::ExtractImportedMesh(Mesh, Bones, Error, 0, false));
	TArray<FTWCharacterRegion> Regions;
	FTWCharacterCollisionSettings Settings;
	ASSERT_TRUE(FTWSkeletalCollisionService::GenerateRegions(Mesh, Bones, Settings, Regions, Error)) << *Error;
	EXPECT_EQ(Regions.Num(), 11);

	// A rule that takes the head's body away folds its triangles into the spine.
	Settings.BoneRules.Add(FTWBoneRule());
	Settings.BoneRules.Last().Pattern = TEXT("head");
	Settings.BoneRules.Last().bGetsBody = false;
	ASSERT_TRUE(FTWSkeletalCollisionService::GenerateRegions(Mesh, Bones, Settings, Regions, Error));
	ASSERT_EQ(Regions.Num(), 10);
	EXPECT_EQ(Regions[1].BoneName, FName(TEXT("spine")));
	EXPECT_EQ(Regions[1].Mesh.Triangles.Num(), 24);

	// Minimums the bones miss fold everything into the topmost weighted bone; a locked bone needs neither.
	Settings.BoneRules.Empty();
	// Each bone's box has 12 triangles, so a minimum of 13 is just out of reach. The locked index
	// 5 is lowerarm_l.
	Settings.MinimumDominantTriangles = 13;
	const int32 Locked[] = {5};
	TArray<int32> Parents;
	for (const FTWFixtureBone& Bone : TW::TestFixtures::GetArticulatedBones())
		Parents.Add(Bone.ParentIndex);
	// This overload takes parent indices instead of a mesh. The empty function stands for no
	// cancel check.
	ASSERT_TRUE(
		FTWSkeletalCollisionService::GenerateRegions(Parents, Bones, Settings, Regions, Error, TFunction<bool()>(), Locked));
	ASSERT_EQ(Regions.Num(), 2);
	EXPECT_EQ(Regions[0].BoneName, FName(TEXT("pelvis")));
	// Eleven boxes make 132 triangles; the locked forearm keeps its 12 and the other 120 go to the
	// pelvis.
	EXPECT_EQ(Regions[0].Mesh.Triangles.Num(), 120);
	EXPECT_EQ(Regions[1].BoneName, FName(TEXT("lowerarm_l")));
}

TEST(TWSkeletalCollisionService, RegionGenerationRefusesBadInput)
{
	const TArray<int32> Parents = {-1, 0, 1};
	// Both regions name bone 1, which makes the second a duplicate. Rows with bad sizes, a bad
	// hierarchy or a cancel use this pair too, so their errors show that those checks come before
	// the one for duplicates.
	const FTWImportedSkeletalMesh Two = {MakeBoxRegion(TEXT("a"), 1, FVector::ZeroVector),
										 MakeBoxRegion(TEXT("b"), 1, FVector::ZeroVector)};
	FTWImportedSkeletalMesh Bad = {MakeBoxRegion(TEXT("a"), 1, FVector::ZeroVector)};
	// Vertex 0 appears twice, which makes this triangle degenerate.
	Bad[0].Mesh.Triangles[0] = FIntVector3(0, 0, 1);
	FTWCharacterCollisionSettings Settings;
	FTWCharacterCollisionSettings BadSize;
	BadSize.MinimumBoneSize = -1.0;
	struct FCase
	{
		TArray<int32> Parents;
		FTWImportedSkeletalMesh Bones;
		FTWCharacterCollisionSettings Settings;
		bool bCancel;
		const TCHAR* Error;
	};
	// In the third row bone 1 has parent 2 and bone 2 has parent 0. That is no loop, but it breaks
	// the rule that a parent comes before its child in the list.
	const FCase Cases[] = {
		{Parents,
		 {},
		 Settings,
		 false,
		 TEXT("Character regions require a mesh, weighted triangles, and valid minimum-size settings.")},
		{Parents, Two, BadSize, false,
		 TEXT("Character regions require a mesh, weighted triangles, and valid minimum-size settings.")},
		{{-1, 2, 0}, Two, Settings, false, TEXT("Character hierarchy contains an invalid parent or cycle.")},
		{Parents, Two, Settings, false, TEXT("Invalid or duplicate weighted bone region.")},
		{Parents, Bad, Settings, false, TEXT("Mesh contains invalid or repeated triangle vertex indices.")},
		{Parents, Two, Settings, true, TEXT("Character generation cancelled.")},
	};
	for (const FCase& Case : Cases)
	{
		// Starts with one region, so a refused run that cleared or filled the output would be
		// noticed.
		TArray<FTWCharacterRegion> Out = {MakeBoxRegion(TEXT("kept"), 0, FVector::ZeroVector)};
		FString Error;
		EXPECT_FALSE(FTWSkeletalCollisionService::GenerateRegions(Case.Parents, Case.Bones, Case.Settings, Out, Error,
																  [&Case]() { return Case.bCancel; }, {}));
		EXPECT_EQ(Error, Case.Error);
		EXPECT_EQ(Out.Num(), 1);
	}
}

TEST(TWSkeletalCollisionService, MergingMovesVerticesBetweenBoneFramesAndDropsMissingPolygroups)
{
	FTWCharacterRegion Target = MakeBoxRegion(TEXT("a"), 1, FVector(0, 0, 10));
	// Only the target gets polygroups, one per triangle. After the merge 12 entries could not
	// cover 24 triangles, so the list is emptied rather than left short.
	Target.Mesh.Polygroups.Init(1, 12);
	const FTWCharacterRegion Source = MakeBoxRegion(TEXT("b"), 2, FVector(0, 0, 30));
	FTWSkeletalCollisionService::MergeIntoRegion(Target, Source, Source.Mesh);
	EXPECT_EQ(Target.Mesh.Triangles.Num(), 24);
	EXPECT_TRUE(Target.Mesh.Polygroups.IsEmpty());
	// Source vertices follow the target's eight, so index 8 is the source's corner (-5, -5, 0). It
	// lies at component z 30 and bone a at z 10, which gives 20.
	EXPECT_EQ(Target.Mesh.Vertices[8], FVector3d(-5, -5, 20)) << "component z 30 is 20 above bone a";
	EXPECT_EQ(Target.Mesh.SourceTriangleIds[12], 200);
}

TEST(TWSkeletalCollisionService, StoredPaintPullsClaimedTrianglesIntoTheClaimingBone)
{
	UPhysicsAsset* Asset = TWCharacterTestAssets::MakePhysicsAsset();
	UTWPhysicsAssetAuthoringData* Data =
		NewObject<UTWPhysicsAssetAuthoringData>(Asset, FTWSkeletalCollisionService::PhysicsAuthoringObjectName, RF_Transient);
	FTWHullDef& Hull = Data->Hulls.AddDefaulted_GetRef();
	Hull.BoneName = TEXT("a");
	// Ids are bone * 100 + 0..11, so 100 is a's own first triangle, while 201 and 202 come from b.
	// That gives 12 + 2 = 14.
	Hull.Triangles = {100, 201, 202};
	FTWSkeletalCollisionService::StorePhysicsAuthoring(Asset, *Data);
	FTWImportedSkeletalMesh Regions = {MakeBoxRegion(TEXT("a"), 1, FVector::ZeroVector),
									   MakeBoxRegion(TEXT("b"), 2, FVector::ZeroVector)};
	FTWSkeletalCollisionService::ApplyStoredPaintToRegions(Asset, Regions);
	EXPECT_EQ(Regions[0].Mesh.Triangles.Num(), 14) << "100 is already a's; 201 and 202 are added once";
	EXPECT_EQ(Regions[1].Mesh.Triangles.Num(), 12) << "triangles are only added";
}

// Unreadable text does not give null. The object then carries the highest possible schema number,
// so it looks like data from a newer schema and is not mistaken for an asset without authoring.
// Null is kept for an asset without stored text and for a null asset.
TEST(TWSkeletalCollisionService, StoredAuthoringIsReadTolerantlyAndRefusesWhatItCannotRead)
{
	struct FCase
	{
		const TCHAR* Json;
		int32 Schema;
		int32 Hulls;
	};
	// The first four rows are accepted: a missing schema reads as 3, member names match in any
	// case, unknown members are skipped, and hull types may be names or numbers. One bad value,
	// such as type 99, makes the whole text unreadable, so no hulls are kept in part. Schema 9 is
	// reported as it stands.
	const FCase Cases[] = {
		{TEXT("{}"), 3, 0},
		{TEXT("{\"schemaVersion\": 3, \"unknownMember\": [1, 2], \"hulls\": [{\"name\": \"A\"}]}"), 3, 1},
		{TEXT("{\"HULLS\": [{\"Type\": \"Box\", \"Triangles\": [5, 1, 5, 3]}]}"), 3, 1},
		{TEXT("{\"Hulls\": [{\"Type\": 4}]}"), 3, 1},
		{TEXT("not json"), TNumericLimits<int32>::Max(), 0},
		{TEXT("[1, 2]"), TNumericLimits<int32>::Max(), 0},
		{TEXT("{\"Hulls\": [{\"Type\": 99}]}"), TNumericLimits<int32>::Max(), 0},
		{TEXT("{\"BoneLinks\": [{\"Type\": -1}]}"), TNumericLimits<int32>::Max(), 0},
		{TEXT("{\"Hulls\": [{\"Type\": \"Banana\"}]}"), TNumericLimits<int32>::Max(), 0},
		{TEXT("{\"Hulls\": {\"Name\": \"A\"}}"), TNumericLimits<int32>::Max(), 0},
		{TEXT("{\"SchemaVersion\": \"three\"}"), TNumericLimits<int32>::Max(), 0},
		{TEXT("{\"Hulls\": [{\"Triangles\": [1,"), TNumericLimits<int32>::Max(), 0},
		{TEXT("{\"SchemaVersion\": 9}"), 9, 0},
	};
	for (const FCase& Case : Cases)
	{
		UPhysicsAsset* Asset = TWCharacterTestAssets::MakePhysicsAsset();
		Asset->GetOutermost()->GetMetaData()->SetValue(Asset, FTWSkeletalCollisionService::PhysicsAuthoringKey, Case.Json);
		const UTWPhysicsAssetAuthoringData* Data = FTWSkeletalCollisionService::LoadPhysicsAuthoring(Asset);
		ASSERT_NE(Data, nullptr) << Case.Json;
		EXPECT_EQ(Data->SchemaVersion, Case.Schema) << Case.Json;
		EXPECT_EQ(Data->Hulls.Num(), Case.Hulls) << Case.Json;
		EXPECT_TRUE(Data->HasAnyFlags(RF_Transient));
		// The assets share the transient package and its metadata, so each case removes its own
		// entry.
		Asset->GetOutermost()->GetMetaData()->RemoveValue(Asset, FTWSkeletalCollisionService::PhysicsAuthoringKey);
	}
	UPhysicsAsset* Asset = TWCharacterTestAssets::MakePhysicsAsset();
	EXPECT_EQ(FTWSkeletalCollisionService::LoadPhysicsAuthoring(Asset), nullptr);
	EXPECT_EQ(FTWSkeletalCollisionService::LoadPhysicsAuthoring(nullptr), nullptr);
	UMetaData* MetaData = Asset->GetOutermost()->GetMetaData();
	MetaData->SetValue(Asset, FTWSkeletalCollisionService::PhysicsAuthoringKey,
					   TEXT("{\"Hulls\": [{\"Triangles\": [7, 2, 7]}]}"));
	UTWPhysicsAssetAuthoringData* Data = FTWSkeletalCollisionService::LoadPhysicsAuthoring(Asset);
	ASSERT_NE(Data, nullptr);
	EXPECT_EQ(Data->Hulls[0].Triangles, TArray<int32>({2, 7})) << "sorted and made unique";
	Data->Hulls[0].bLocked = true;
	// The remembered text compares without case, so a text changed only in letter case is not read again.
	MetaData->SetValue(Asset, FTWSkeletalCollisionService::PhysicsAuthoringKey,
					   TEXT("{\"HULLS\": [{\"TRIANGLES\": [7, 2, 7]}]}"));
	EXPECT_EQ(FTWSkeletalCollisionService::LoadPhysicsAuthoring(Asset), Data);
	EXPECT_TRUE(Data->Hulls[0].bLocked) << "edits to the shared object survive an unchanged text";
	// A holder of the pointer sees the new content; the lock set above goes with the old hull.
	MetaData->SetValue(Asset, FTWSkeletalCollisionService::PhysicsAuthoringKey, TEXT("{\"Hulls\": []}"));
	EXPECT_EQ(FTWSkeletalCollisionService::LoadPhysicsAuthoring(Asset), Data);
	EXPECT_TRUE(Data->Hulls.IsEmpty()) << "a changed text is read again into the same object";
}

TEST(TWSkeletalCollisionService, RemovingGeneratedElementsKeepsEverythingNoLinkNames)
{
	FKAggregateGeom Geom;
	// Takes the element by value, so that a temporary can be named inside the lists below.
	const auto Named = [](auto Element, const TCHAR* Name)
	{
		Element.SetName(Name);
		return Element;
	};
	Geom.BoxElems = {Named(FKBoxElem(), TEXT("Auto_spine")), Named(FKBoxElem(), TEXT("Hand_box"))};
	Geom.SphereElems = {Named(FKSphereElem(), TEXT("Auto_spine"))};
	Geom.SphylElems = {Named(FKSphylElem(), TEXT("Auto_spine"))};
	Geom.ConvexElems = {Named(FKConvexElem(), TEXT("Auto_spine"))};
	Geom.TaperedCapsuleElems.AddDefaulted();
	Geom.LevelSetElems.AddDefaulted();
	Geom.SkinnedLevelSetElems.AddDefaulted();
	// A link matches by bone, name and type together. The first takes the sphere and the second
	// the convex, since AutoDecompose stands for convex elements. The third belongs to the head,
	// so the capsule stays and the count is two.
	const TArray<FTWBoneElementLink> Links = {
		{TEXT("spine"), FGuid(), TEXT("Auto_spine"), ETWHullType::Sphere},
		{TEXT("spine"), FGuid(), TEXT("Auto_spine"), ETWHullType::AutoDecompose},
		{TEXT("head"), FGuid(), TEXT("Auto_spine"), ETWHullType::Capsule},
	};
	EXPECT_EQ(FTWSkeletalCollisionService::RemoveGeneratedBoneElements(Geom, TEXT("spine"), Links), 2);
	EXPECT_EQ(Geom.BoxElems.Num(), 2) << "a box named like a sphere link stays";
	EXPECT_TRUE(Geom.SphereElems.IsEmpty());
	EXPECT_EQ(Geom.SphylElems.Num(), 1) << "the capsule link is another bone's";
	EXPECT_TRUE(Geom.ConvexElems.IsEmpty());
	EXPECT_EQ(Geom.TaperedCapsuleElems.Num(), 1);
	EXPECT_EQ(Geom.LevelSetElems.Num(), 1);
	EXPECT_EQ(Geom.SkinnedLevelSetElems.Num(), 1);
}

TEST(TWSkeletalCollisionService, StoredHullsOnFoldedBonesAreReported)
{
	USkeletalMesh* Mesh = TWCharacterTestAssets::MakeMesh(MakeChain(TEXT("upperarm_l"), TEXT("upperarm_twist_01_l")));
	// A hull is reported when its bone exists but has handed its skin to another bone. upperarm_l
	// owns its skin, "missing" is not in the skeleton, and None names no bone, so their stored
	// hulls give false.
	const struct
	{
		const TCHAR* Bone;
		bool bReported;
	} Cases[] = {
		{TEXT("upperarm_twist_01_l"), true}, {TEXT("upperarm_l"), false}, {TEXT("missing"), false}, {TEXT("None"), false}};
	for (const auto& Case : Cases)
	{
		// A fresh asset for each case keeps the hull of an earlier row out of the answer.
		UPhysicsAsset* Asset = TWCharacterTestAssets::MakePhysicsAsset();
		UTWPhysicsAssetAuthoringData* Data =
			NewObject<UTWPhysicsAssetAuthoringData>(Asset, FTWSkeletalCollisionService::PhysicsAuthoringObjectName, RF_Transient);
		Data->Hulls.AddDefaulted_GetRef().BoneName = FName(Case.Bone);
		FTWSkeletalCollisionService::StorePhysicsAuthoring(Asset, *Data);
		EXPECT_EQ(FTWSkeletalCollisionService::HasStoredHull(Asset, Mesh->GetRefSkeleton()), Case.bReported) << Case.Bone;
	}
}
