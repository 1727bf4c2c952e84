/*
 * Turns skeletal import data into meshes and checks the outcome against literal numbers or copies
 * taken beforehand. MakeBuilderCharacter builds a full mesh from the shared twelve-bone character;
 * MakeChain returns a chain of bones with one triangle whose point 0 is unweighted, so a test can
 * weight it or damage one detail. Build fills a USkeletalMesh, while BuildModel fills a bare
 * reference skeleton and LOD model. Later tests push the results through package saving, merging
 * into a USkeleton and raw serialization. The save test renames the originals before loading, so
 * that the load reads the files.
 */
#include "AnimationRuntime.h"
#include "Animation/Skeleton.h"
#include "Engine/SkeletalMesh.h"
#include "EngineTestTypes.h"
#include "Import/SkeletalMeshImportBuilder.h"
#include "Misc/PackageName.h"
#include "SkeletalTestCharacter.h"
#include "Serialization/MemoryReader.h"
#include "Serialization/MemoryWriter.h"
#include "UObject/Package.h"
#include "UObject/SavePackage.h"
#include "UObject/UObjectGlobals.h"

#include "Misc/OutputDeviceCapture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <unistd.h>

namespace
{
using namespace SkeletalMeshImportData;

// The bone whose index the vertex's heaviest influence names, through the section's bone map.
int32 DominantBone(const FSkelMeshSection& Section, const FSoftSkinVertex& Vertex)
{
	// InfluenceBones holds positions in the section's BoneMap, not skeleton indices. The two
	// differ as soon as the map leaves a bone out, as the character's map does with the root.
	return Section.BoneMap[Vertex.InfluenceBones[0]];
}

// Adds the weights in an int32, since a faulty vertex could sum past the 16-bit range. A fully
// weighted vertex gives exactly 65535.
int32 WeightSum(const FSoftSkinVertex& Vertex)
{
	int32 Sum = 0;
	for (const uint16 Weight : Vertex.InfluenceWeights)
		Sum += Weight;
	return Sum;
}

USkeletalMesh* MakeBuilderCharacter(UObject* Outer, const TCHAR* Name)
{
	// RF_Public and RF_Standalone make the mesh a top-level asset of its package, which the save
	// test relies on.
	USkeletalMesh* Mesh = NewObject<USkeletalMesh>(Outer, Name, RF_Public | RF_Standalone | RF_Transactional);
	FString Error;
	// EXPECT rather than ASSERT, because gtest's ASSERT macros return without a value and do not
	// compile in a function that returns one. After a failed build the caller still gets the mesh.
	EXPECT_TRUE(FSkeletalMeshImportBuilder::Build(Mesh, SkeletalTestCharacter::MakeImportData(), Error)) << *Error;
	return Mesh;
}
} // namespace

// Follows the character through its reference skeleton, imported LOD model and render data. The
// counts come from 11 weighted bones with 12 triangles and 24 vertices apiece: 11 * 12 = 132
// triangles, 132 * 3 = 396 indices and 11 * 24 = 264 vertices.
TEST(FSkeletalMeshImportBuilder, TwelveBoneCharacterHasItsBonesSectionAndFullWeights)
{
	USkeletalMesh* Mesh = MakeBuilderCharacter(GetTransientPackage(), TEXT("Character"));
	const FReferenceSkeleton& Skeleton = Mesh->GetRefSkeleton();
	// Fatal on purpose: the loops below index the skeleton up to NumBones.
	ASSERT_EQ(Skeleton.GetNum(), SkeletalTestCharacter::NumBones);
	EXPECT_TRUE(Skeleton.HasValidHierarchy());
	for (int32 Index = 0; Index < SkeletalTestCharacter::NumBones; ++Index)
	{
		const SkeletalTestCharacter::FBoneRow& Row = SkeletalTestCharacter::Bones[Index];
		EXPECT_EQ(Skeleton.GetBoneName(Index), FName(Row.Name));
		EXPECT_EQ(Skeleton.GetParentIndex(Index), Row.ParentIndex);
		EXPECT_EQ(Skeleton.FindBoneIndex(FName(Row.Name)), Index);
	}
	EXPECT_EQ(Skeleton.FindBoneIndex(FName("CALF_L")), 9) << "bone names compare without case";
	EXPECT_EQ(Skeleton.FindBoneIndex(FName("tail")), INDEX_NONE);
	// The reference pose is relative to the parent, so this is bone 5's offset from its parent
	// bone, not its place in the mesh.
	EXPECT_EQ(Skeleton.GetRefBonePose()[5].GetTranslation(), FVector(0, -30, 0));

	// Component space: each bone sits at its joint.
	TArray<FTransform> ComponentPose;
	FAnimationRuntime::FillUpComponentSpaceTransforms(Mesh->GetRefSkeleton(), Mesh->GetRefSkeleton().GetRefBonePose(),
													  ComponentPose);
	for (int32 Index = 0; Index < SkeletalTestCharacter::NumBones; ++Index)
		EXPECT_EQ(ComponentPose[Index].GetTranslation(), SkeletalTestCharacter::Bones[Index].JointLocation) << Index;
	ASSERT_EQ(Mesh->GetRefBasesInvMatrix().Num(), SkeletalTestCharacter::NumBones);

	const FSkeletalMeshModel& Model = *Mesh->GetImportedModel();
	ASSERT_EQ(Model.LODModels.Num(), 1);
	const FSkeletalMeshLODModel& LOD = Model.LODModels[0];
	ASSERT_EQ(LOD.Sections.Num(), 1);
	const FSkelMeshSection& Section = LOD.Sections[0];
	EXPECT_EQ(Section.NumTriangles, 132u);
	EXPECT_EQ(LOD.IndexBuffer.Num(), 396);
	EXPECT_EQ(Section.NumVertices, 11 * 24);
	EXPECT_EQ(LOD.NumVertices, 264u);
	EXPECT_EQ(Section.MaxBoneInfluences, 1);
	EXPECT_EQ(Section.BoneMap.Num(), 11) << "the root weights nothing";
	EXPECT_EQ(LOD.ActiveBoneIndices.Num(), 11);
	EXPECT_EQ(LOD.RequiredBones.Num(), 12) << "the root is required as every bone's ancestor";
	// Vertices come in groups of 24, in bone order from bone 1: vertex 23 gives 1 + 0 = 1, vertex
	// 24 gives 1 + 1 = 2 and vertex 263 gives 1 + 10 = 11.
	for (int32 Vertex = 0; Vertex < Section.SoftVertices.Num(); ++Vertex)
	{
		EXPECT_EQ(WeightSum(Section.SoftVertices[Vertex]), 65535);
		EXPECT_EQ(DominantBone(Section, Section.SoftVertices[Vertex]), 1 + Vertex / 24) << Vertex;
	}
	ASSERT_EQ(Mesh->GetMaterials().Num(), 1);
	EXPECT_EQ(Mesh->GetMaterials()[0].MaterialSlotName, FName("Skin"));

	const FSkeletalMeshRenderData* RenderData = Mesh->GetResourceForRendering();
	ASSERT_NE(RenderData, nullptr);
	ASSERT_EQ(RenderData->LODRenderData.Num(), 1);
	const FSkeletalMeshLODRenderData& RenderLOD = RenderData->LODRenderData[0];
	EXPECT_EQ(RenderLOD.GetNumVertices(), 264u);
	EXPECT_EQ(RenderLOD.IndexBuffer.GetNumIndices(), 396);
	// Vertex 30 lies in the second group of 24 and has one influence, so slot 0 must bring the
	// full 16-bit weight into the render buffer.
	EXPECT_EQ(RenderLOD.SkinWeightVertexBuffer.GetVertexSkinWeights(30).InfluenceWeights[0], 65535);
	EXPECT_EQ(RenderData->Bounds.Min, FVector(-13, -82, 7));
	EXPECT_EQ(RenderData->Bounds.Max, FVector(13, 82, 158));
}

// A chain of 15 bones and one triangle on points 0..2; points 1 and 2 are weighted fully to bone 1.
FSkeletalMeshImportData MakeChain()
{
	// Point 0 gets no influence here. Callers add their own to it, and if they add none it falls
	// to bone 0.
	FSkeletalMeshImportData Data;
	for (int32 Index = 0; Index < 15; ++Index)
	{
		FBone& Bone = Data.RefBonesBinary.AddDefaulted_GetRef();
		Bone.Name = FString::Printf(TEXT("bone_%d"), Index);
		// Gives the root -1, which is INDEX_NONE, and lists a parent before its child, as the
		// builder demands.
		Bone.ParentIndex = Index - 1;
		// The offset is relative to the parent, so the heights add up: bone_2 ends at Z 10 + 10 +
		// 10 = 30.
		Bone.BonePos.Transform = FTransform3f(FQuat4f::Identity, FVector3f(0, 0, 10));
	}
	Data.Points = {FVector3f(0, 0, 0), FVector3f(10, 0, 0), FVector3f(0, 10, 0)};
	// Wedge n uses point n, so triangle corner, wedge and point numbers agree and the tests can
	// read vertex 0 as point 0.
	for (uint32 Point = 0; Point < 3; ++Point)
		Data.Wedges.AddDefaulted_GetRef().VertexIndex = Point;
	FTriangle& Face = Data.Faces.AddDefaulted_GetRef();
	Face.WedgeIndex[0] = 0;
	Face.WedgeIndex[1] = 1;
	Face.WedgeIndex[2] = 2;
	// The fields run weight, point, bone. Point and bone are both integers, so swapping them would
	// compile and quietly weight something else.
	Data.Influences = {{1.0f, 1, 1}, {1.0f, 2, 1}};
	return Data;
}

// Gives point 0 different influences and checks the slots it ends up with. Weights on the same
// bone add up, the twelve heaviest stay, and these are scaled by their sum and rounded to 16 bits.
// Slot 0 takes up the rounding difference, so that the total is 65535.
TEST(FSkeletalMeshImportBuilder, WeightsAreMergedCappedAtTwelveAndNormalisedToSixteenBits)
{
	struct FCase
	{
		const char* What;
		TArray<TPair<int32, float>> Influences; // bone, weight on point 0
		TArray<TPair<int32, uint16>> Expected;	// bone, weight, slot by slot
	};
	TArray<TPair<int32, float>> Fourteen;
	// Weights run from 14 on bone 1 down to 1 on bone 14. The cap drops bones 13 and 14, and the
	// weights that stay sum to 102.
	for (int32 Bone = 1; Bone <= 14; ++Bone)
		Fourteen.Add({Bone, static_cast<float>(15 - Bone)});
	// Two equal halves are 32767.5 each and round to 32768 twice, one too many, so slot 0 drops to
	// 32767. With fourteen influences bone 1 is 14 / 102 * 65535 = 8995, but six other slots round
	// up by a half, and this surplus of 3 brings it to 8992. The weight 1e-7 rounds to 0 and loses
	// its slot.
	const FCase Cases[] = {
		{"two weights summing to 0.4", {{1, 0.2f}, {2, 0.2f}}, {{1, 32767}, {2, 32768}}},
		{"one bone named twice", {{3, 0.25f}, {4, 0.5f}, {3, 0.25f}}, {{3, 32767}, {4, 32768}}},
		{"fourteen influences",
		 Fourteen,
		 {{1, 8992},
		  {2, 8353},
		  {3, 7710},
		  {4, 7068},
		  {5, 6425},
		  {6, 5783},
		  {7, 5140},
		  {8, 4498},
		  {9, 3855},
		  {10, 3213},
		  {11, 2570},
		  {12, 1928}}},
		{"no weight at all", {}, {{0, 65535}}},
		{"a zero weight beside a real one", {{2, 0.0f}, {5, 3.0f}}, {{5, 65535}}},
		{"a weight too small for 16 bits", {{6, 1.0f}, {7, 1e-7f}}, {{6, 65535}}},
	};
	for (const FCase& Case : Cases)
	{
		FSkeletalMeshImportData Data = MakeChain();
		// The pair holds bone then weight, while an influence starts with the weight, hence Value
		// before Key. The 0 between them is the point.
		for (const TPair<int32, float>& Influence : Case.Influences)
			Data.Influences.Add({Influence.Value, 0, Influence.Key});
		FReferenceSkeleton Skeleton;
		FSkeletalMeshLODModel Model;
		FString Error;
		// Fatal because a failed build may leave no section to index below.
		ASSERT_TRUE(FSkeletalMeshImportBuilder::BuildModel(Data, Skeleton, Model, Error)) << Case.What << ": " << *Error;
		const FSkelMeshSection& Section = Model.Sections[0];
		const FSoftSkinVertex& Vertex = Section.SoftVertices[0];
		EXPECT_EQ(WeightSum(Vertex), 65535) << Case.What;
		// Runs past the expected list as well, so that a weight left over in a later slot shows
		// up.
		for (int32 Slot = 0; Slot < MAX_TOTAL_INFLUENCES; ++Slot)
		{
			if (Slot < Case.Expected.Num())
			{
				EXPECT_EQ(Section.BoneMap[Vertex.InfluenceBones[Slot]], Case.Expected[Slot].Key) << Case.What << " slot " << Slot;
				EXPECT_EQ(Vertex.InfluenceWeights[Slot], Case.Expected[Slot].Value) << Case.What << " slot " << Slot;
			}
			else
				EXPECT_EQ(Vertex.InfluenceWeights[Slot], 0) << Case.What << " slot " << Slot;
		}
		// Points 1 and 2 have one influence each, so point 0 decides the section's maximum: 12 for
		// the fourteen influences, 1 when it falls back to the root.
		EXPECT_EQ(Section.MaxBoneInfluences, FMath::Max(Case.Expected.Num(), 1)) << Case.What;
	}
}

// Runs the damaged inputs against one mesh that is already built. Build must fail with the exact
// message, and afterwards the mesh must still equal the copies taken before the first case.
TEST(FSkeletalMeshImportBuilder, BadSkeletonsAndSkinsGiveAClearErrorAndLeaveTheMeshAsItWas)
{
	struct FCase
	{
		const char* What;
		// Edits a fresh chain for its case, so damage does not add up and the numbers in the
		// messages are those of MakeChain.
		std::function<void(FSkeletalMeshImportData&)> Damage;
		const TCHAR* Error;
	};
	// In the cycle case bone 5 hangs from 7, which leads back through 6 to 5, and the message
	// names the lowest of them. 'BONE_2' clashes with 'bone_2' because names compare without case.
	// Point 3 is the first value past the chain's three points. MakeChain adds no material, yet
	// the material message counts one slot.
	const FCase Cases[] = {
		{"no bones", [](FSkeletalMeshImportData& D) { D.RefBonesBinary.Empty(); }, TEXT("Skeletal mesh has no bones.")},
		{"root with a parent", [](FSkeletalMeshImportData& D) { D.RefBonesBinary[0].ParentIndex = 3; },
		 TEXT("The first bone 'bone_0' must be the root (it has a parent).")},
		{"a second root", [](FSkeletalMeshImportData& D) { D.RefBonesBinary[4].ParentIndex = INDEX_NONE; },
		 TEXT("Bone 'bone_4' has no parent chain to the root bone 'bone_0'.")},
		{"a parent outside the skeleton", [](FSkeletalMeshImportData& D) { D.RefBonesBinary[4].ParentIndex = 99; },
		 TEXT("Bone 'bone_4' has no parent chain to the root bone 'bone_0'.")},
		{"a cycle", [](FSkeletalMeshImportData& D) { D.RefBonesBinary[5].ParentIndex = 7; },
		 TEXT("Bone 'bone_5' is part of a parent cycle.")},
		{"a bone that is its own parent", [](FSkeletalMeshImportData& D) { D.RefBonesBinary[2].ParentIndex = 2; },
		 TEXT("Bone 'bone_2' is part of a parent cycle.")},
		{"a parent listed after its child",
		 [](FSkeletalMeshImportData& D)
		 {
			 // Bone 14 must move to the root first. Otherwise it would still descend from bone 3
			 // through bones 13 to 4, and hanging bone 3 from it would make a cycle instead of a
			 // wrong order.
			 D.RefBonesBinary[14].ParentIndex = 0;
			 D.RefBonesBinary[3].ParentIndex = 14;
		 },
		 TEXT("Bone 'bone_3' is listed before its parent 'bone_14'; bones must come parent first.")},
		{"a repeated name", [](FSkeletalMeshImportData& D) { D.RefBonesBinary[6].Name = TEXT("BONE_2"); },
		 TEXT("Bones 2 and 6 are both named 'BONE_2'.")},
		{"an unnamed bone", [](FSkeletalMeshImportData& D) { D.RefBonesBinary[1].Name.Empty(); }, TEXT("Bone 1 has no name.")},
		{"a non-finite bone pose",
		 [](FSkeletalMeshImportData& D) { D.RefBonesBinary[1].BonePos.Transform.SetTranslation(FVector3f(NAN, 0, 0)); },
		 TEXT("Bone 'bone_1' has a non-finite reference pose.")},
		{"no triangles", [](FSkeletalMeshImportData& D) { D.Faces.Empty(); }, TEXT("Skeletal mesh has no triangles.")},
		{"a non-finite point", [](FSkeletalMeshImportData& D) { D.Points[2].Y = INFINITY; },
		 TEXT("Skeletal mesh point 2 is not finite.")},
		{"a wedge past the points", [](FSkeletalMeshImportData& D) { D.Wedges[1].VertexIndex = 3; },
		 TEXT("Skeletal mesh wedge 1 references a missing point.")},
		{"a triangle past the wedges", [](FSkeletalMeshImportData& D) { D.Faces[0].WedgeIndex[2] = 0xffffffffu; },
		 TEXT("Skeletal mesh triangle 0 references a missing wedge.")},
		{"a material past the slots", [](FSkeletalMeshImportData& D) { D.Faces[0].MatIndex = 1; },
		 TEXT("Skeletal mesh triangle 0 uses material 1 of 1.")},
		{"too many UV channels", [](FSkeletalMeshImportData& D) { D.NumTexCoords = 9; },
		 TEXT("Skeletal mesh has 9 UV channels; at most 4 are supported.")},
		{"a weight on a missing bone",
		 [](FSkeletalMeshImportData& D) {
			 // The chain ends at bone 14, so bone 15 has no name to print and the message gives
			 // its number.
			 D.Influences.Add({0.5f, 0, 15});
		 },
		 TEXT("Skin weight of point 0 on bone 15 references a missing point or bone.")},
		{"a weight on a missing point",
		 [](FSkeletalMeshImportData& D) {
			 D.Influences.Add({0.5f, -1, 2});
		 },
		 TEXT("Skin weight of point -1 on bone 2 references a missing point or bone.")},
		{"a negative weight",
		 [](FSkeletalMeshImportData& D) {
			 D.Influences.Add({-0.5f, 0, 2});
		 },
		 TEXT("Skin weight of point 0 on bone 'bone_2' is negative or not finite.")},
		{"a NaN weight",
		 [](FSkeletalMeshImportData& D) {
			 // NaN compares false with everything, so a plain test for weights below zero would
			 // let it through.
			 D.Influences.Add({NAN, 0, 2});
		 },
		 TEXT("Skin weight of point 0 on bone 'bone_2' is negative or not finite.")},
	};
	USkeletalMesh* Mesh = MakeBuilderCharacter(GetTransientPackage(), TEXT("Kept"));
	// Copies, not references: a reference would follow the mesh and compare equal to itself
	// whatever Build had changed.
	const FReferenceSkeleton KeptSkeleton = Mesh->GetRefSkeleton();
	const FSkeletalMeshModel KeptModel = *Mesh->GetImportedModel();
	for (const FCase& Case : Cases)
	{
		FSkeletalMeshImportData Data = MakeChain();
		Case.Damage(Data);
		FString Error;
		EXPECT_FALSE(FSkeletalMeshImportBuilder::Build(Mesh, Data, Error)) << Case.What;
		EXPECT_EQ(Error, FString(Case.Error)) << Case.What;
	}
	// Compared once after the loop, so a difference here does not tell which case changed the
	// mesh.
	EXPECT_TRUE(Mesh->GetRefSkeleton() == KeptSkeleton);
	EXPECT_TRUE(*Mesh->GetImportedModel() == KeptModel);
}

// Saves a mesh and the skeleton it refers to in two packages, loads the mesh by path and compares
// it with copies taken before saving. The skeleton is not loaded by hand: it has to arrive through
// the mesh's reference.
TEST(USkeletalMesh, SavesAndLoadsBackEqualWithSkeletonMaterialsAndUserData)
{
	// The process id keeps test runs that go on at the same time out of each other's directory.
	const std::filesystem::path Dir = std::filesystem::temp_directory_path() / ("TWSkeletal_Save_" + std::to_string(getpid()));
	std::filesystem::remove_all(Dir);
	// Maps /Game/ to a folder under Dir. The file names for saving and the load by path both
	// depend on this mapping.
	FPackageName::RegisterMountPoint(TEXT("/Game/"), FString(Dir.string().c_str()) + TEXT("/Content/"));
	UPackage* SkeletonPackage = CreatePackage(TEXT("/Game/SkeletalBuild/Hero_Skeleton"));
	UPackage* Package = CreatePackage(TEXT("/Game/SkeletalBuild/Hero"));
	USkeletalMesh* Mesh = MakeBuilderCharacter(Package, TEXT("Hero"));
	USkeleton* Skeleton = NewObject<USkeleton>(SkeletonPackage, TEXT("Hero_Skeleton"), RF_Public | RF_Standalone);
	// Fills the new skeleton with the mesh's bones, since the loaded skeleton is later compared
	// with the mesh's own.
	ASSERT_TRUE(Skeleton->MergeAllBonesToBoneTree(Mesh));
	Mesh->SetSkeleton(Skeleton);
	// This becomes entry 1, beside the entry 0 the mesh already has, which is why the loaded mesh
	// must report two LODs.
	Mesh->AddLODInfo().BuildSettings.bRecomputeNormals = false;
	// The mesh is the outer, so the user data belongs to the mesh's package and is saved along
	// with it.
	UEngineTestUserData* UserData = NewObject<UEngineTestUserData>(Mesh);
	UserData->Value = 7;
	Mesh->AddAssetUserData(UserData);
	const FReferenceSkeleton ExpectedSkeleton = Mesh->GetRefSkeleton();
	const FSkeletalMeshModel ExpectedModel = *Mesh->GetImportedModel();
	ASSERT_TRUE(UPackage::SavePackage(SkeletonPackage, Skeleton,
									  *FPackageName::LongPackageNameToFilename(TEXT("/Game/SkeletalBuild/Hero_Skeleton")),
									  FSavePackageArgs()));
	ASSERT_TRUE(UPackage::SavePackage(Package, Mesh, *FPackageName::LongPackageNameToFilename(TEXT("/Game/SkeletalBuild/Hero")),
									  FSavePackageArgs()));
	// Moves the objects and their packages off the saved names. LoadObject looks in memory first,
	// so without this it would return the mesh just built and read nothing from disk.
	Mesh->Rename(TEXT("OldHero"), GetTransientPackage());
	Package->Rename(TEXT("/Game/SkeletalBuild/OldHeroPackage"));
	Skeleton->Rename(TEXT("OldHeroSkeleton"), GetTransientPackage());
	SkeletonPackage->Rename(TEXT("/Game/SkeletalBuild/OldHeroSkeletonPackage"));

	USkeletalMesh* Loaded = LoadObject<USkeletalMesh>(nullptr, TEXT("/Game/SkeletalBuild/Hero.Hero"));
	ASSERT_NE(Loaded, nullptr);
	// A different pointer shows that the mesh came from the file.
	ASSERT_NE(Loaded, Mesh);
	EXPECT_TRUE(Loaded->GetRefSkeleton() == ExpectedSkeleton);
	EXPECT_EQ(Loaded->GetRefSkeleton().FindBoneIndex(FName("head")), 3) << "the name lookup is rebuilt";
	EXPECT_TRUE(*Loaded->GetImportedModel() == ExpectedModel);
	EXPECT_EQ(Loaded->GetMaterials(), Mesh->GetMaterials());
	ASSERT_EQ(Loaded->GetLODNum(), 2);
	EXPECT_FALSE(Loaded->GetLODInfo(1)->BuildSettings.bRecomputeNormals);
	ASSERT_NE(Loaded->GetSkeleton(), nullptr);
	EXPECT_NE(Loaded->GetSkeleton(), Skeleton);
	EXPECT_TRUE(Loaded->GetSkeleton()->GetReferenceSkeleton() == ExpectedSkeleton);
	ASSERT_NE(Loaded->GetAssetUserData<UEngineTestUserData>(), nullptr);
	EXPECT_EQ(Loaded->GetAssetUserData<UEngineTestUserData>()->Value, 7);
	ASSERT_NE(Loaded->GetResourceForRendering(), nullptr) << "loading rebuilds render data";
	EXPECT_EQ(Loaded->GetResourceForRendering()->LODRenderData[0].GetNumVertices(), 264u);
	std::filesystem::remove_all(Dir);
}

// Merges a four-bone part of the character first and the whole character second, then offers a
// mesh with a different root and a null mesh, both of which must be refused.
TEST(USkeleton, MergesMissingBonesUnderTheirParentsAndRefusesAnotherRoot)
{
	USkeletalMesh* Mesh = MakeBuilderCharacter(GetTransientPackage(), TEXT("MergeSource"));
	USkeleton* Skeleton = NewObject<USkeleton>(GetTransientPackage(), TEXT("PartialSkeleton"));
	FSkeletalMeshImportData Partial = SkeletalTestCharacter::MakeImportData();
	// Cutting off the tail keeps a valid tree, because parents come before their children.
	Partial.RefBonesBinary.SetNum(4); // root, pelvis, spine, head
	// The builder refuses weights on missing bones, so these must go too. Points that lose their
	// last weight are bound to the root.
	Partial.Influences.RemoveAll([](const FRawBoneInfluence& Influence) { return Influence.BoneIndex >= 4; });
	USkeletalMesh* Small = NewObject<USkeletalMesh>(GetTransientPackage(), TEXT("MergeSmall"));
	FString Error;
	ASSERT_TRUE(FSkeletalMeshImportBuilder::Build(Small, Partial, Error)) << *Error;
	ASSERT_TRUE(Skeleton->MergeAllBonesToBoneTree(Small));
	EXPECT_EQ(Skeleton->GetReferenceSkeleton().GetNum(), 4);
	ASSERT_TRUE(Skeleton->MergeAllBonesToBoneTree(Mesh));
	const FReferenceSkeleton& Merged = Skeleton->GetReferenceSkeleton();
	ASSERT_EQ(Merged.GetNum(), 12);
	// Looks both bones up by name, so the check does not depend on the order in which the merge
	// added them.
	EXPECT_EQ(Merged.GetParentIndex(Merged.FindBoneIndex(FName("calf_r"))), Merged.FindBoneIndex(FName("thigh_r")));
	EXPECT_TRUE(Merged.HasValidHierarchy());

	FSkeletalMeshImportData Other = MakeChain();
	USkeletalMesh* Foreign = NewObject<USkeletalMesh>(GetTransientPackage(), TEXT("MergeForeign"));
	ASSERT_TRUE(FSkeletalMeshImportBuilder::Build(Foreign, Other, Error)) << *Error;
	EXPECT_FALSE(Skeleton->MergeAllBonesToBoneTree(Foreign)) << "bone_0 is not the skeleton's root";
	EXPECT_FALSE(Skeleton->MergeAllBonesToBoneTree(nullptr));
	// Still 12 and not 12 + 15 = 27, so the refused merges added no bones.
	EXPECT_EQ(Skeleton->GetReferenceSkeleton().GetNum(), 12);
}

// Writes a damaged skeleton and model to memory and expects the reader to end in error, then does
// the same with the undamaged pair and expects equality.
TEST(FSkeletalMeshLODModel, DamagedBulkDataFailsToLoad)
{
	FSkeletalMeshImportData Data = MakeChain();
	FReferenceSkeleton GoodSkeleton;
	FSkeletalMeshLODModel Good;
	FString Error;
	ASSERT_TRUE(FSkeletalMeshImportBuilder::BuildModel(Data, GoodSkeleton, Good, Error)) << *Error;
	struct FCase
	{
		const char* What;
		std::function<void(FReferenceSkeleton&, FSkeletalMeshLODModel&)> Damage;
		// Cases that leave this out keep all their bytes, so the damaged values alone must cause
		// the error.
		int32 TruncateBytes = 0;
	};
	// Good holds 3 vertices and one triangle, so index 3, a second triangle and a base vertex of 1
	// reach just past the end. Its bone map needs two entries, bone 0 for the unweighted point and
	// bone 1, so position 9 lies outside. The stray bone is the sixteenth and names parent 40.
	const FCase Cases[] = {
		{"a vertex count far beyond the sections (found by fuzzing)",
		 [](FReferenceSkeleton&, FSkeletalMeshLODModel& M)
		 {
			 // With sections and indices emptied, no range is left to contradict the count, so the
			 // count itself has to be checked against the sections.
			 M.Sections.Empty();
			 M.IndexBuffer.Empty();
			 M.NumVertices = 0xfffffffeu;
		 }},
		{"an index past the vertices", [](FReferenceSkeleton&, FSkeletalMeshLODModel& M) { M.IndexBuffer[1] = 3; }},
		{"a triangle range past the index buffer",
		 [](FReferenceSkeleton&, FSkeletalMeshLODModel& M) { M.Sections[0].NumTriangles = 2; }},
		{"a vertex range past the vertex count",
		 [](FReferenceSkeleton&, FSkeletalMeshLODModel& M) { M.Sections[0].BaseVertexIndex = 1; }},
		{"an influence past the bone map",
		 [](FReferenceSkeleton&, FSkeletalMeshLODModel& M) { M.Sections[0].SoftVertices[0].InfluenceBones[0] = 9; }},
		{"five UV channels", [](FReferenceSkeleton&, FSkeletalMeshLODModel& M) { M.NumTexCoords = 5; }},
		{"a parent outside the skeleton", [](FReferenceSkeleton& S, FSkeletalMeshLODModel&)
		 { FReferenceSkeletonModifier(S, nullptr).Add(FMeshBoneInfo(FName("stray"), TEXT("stray"), 40), FTransform::Identity); }},
		{"truncated bytes", [](FReferenceSkeleton&, FSkeletalMeshLODModel&) {}, 5},
	};
	for (const FCase& Case : Cases)
	{
		// Works on copies, because Good and GoodSkeleton must stay whole for the next case and the
		// final check.
		FReferenceSkeleton Skeleton = GoodSkeleton;
		FSkeletalMeshLODModel Model = Good;
		Case.Damage(Skeleton, Model);
		TArray<uint8> Bytes;
		{
			FMemoryWriter Writer(Bytes);
			Writer << Skeleton << Model;
		}
		// The model is written last, so the cut takes bytes from its end and leaves the skeleton
		// readable.
		Bytes.SetNum(Bytes.Num() - Case.TruncateBytes);
		FReferenceSkeleton LoadedSkeleton;
		FSkeletalMeshLODModel Loaded;
		FMemoryReader Reader(Bytes);
		Reader << LoadedSkeleton << Loaded;
		EXPECT_TRUE(Reader.IsError()) << Case.What;
	}
	// The counterpart to the loop: a reader that reported an error for any input would pass all
	// the cases above but fail here.
	TArray<uint8> Bytes;
	FMemoryWriter Writer(Bytes);
	Writer << GoodSkeleton << Good;
	FReferenceSkeleton LoadedSkeleton;
	FSkeletalMeshLODModel Loaded;
	FMemoryReader Reader(Bytes);
	Reader << LoadedSkeleton << Loaded;
	EXPECT_FALSE(Reader.IsError());
	EXPECT_TRUE(Loaded == Good);
	EXPECT_TRUE(LoadedSkeleton == GoodSkeleton);
}

TEST(FSkeletalMeshImportBuilder, PointsWithoutWeightAreBoundToTheRootAndNamed)
{
	// Must exist before BuildModel runs, or the warning would be logged with nothing there to
	// capture it.
	FOutputDeviceCapture Log;
	FReferenceSkeleton Skeleton;
	FSkeletalMeshLODModel Model;
	FString Error;
	ASSERT_TRUE(FSkeletalMeshImportBuilder::BuildModel(MakeChain(), Skeleton, Model, Error)) << *Error;
	EXPECT_TRUE(Log.Contains(TEXT("1 skinned point has no weight and is bound to the root bone 'bone_0': point 0.")))
		<< *FString::Join(Log.GetFormattedLines(), TEXT("\n"));
}
