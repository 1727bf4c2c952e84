// Skeletal meshes built from a mesh description: CreateMeshDescription stores it, CommitMeshDescription builds the
// LOD model with the import build's checks, and a refused commit leaves the mesh as it was.
#include "BoneWeights.h"
#include "Engine/SkeletalMesh.h"
#include "Import/SkeletalMeshImportBuilder.h"
#include "MeshDescription.h"
#include "Misc/OutputDeviceCapture.h"
#include "Rendering/SkeletalMeshLODImporterData.h"
#include "SkeletalMeshAttributes.h"
#include "UObject/Package.h"
#include "UObject/UObjectGlobals.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
using UE::AnimationCore::FBoneWeight;
using UE::AnimationCore::FBoneWeightsSettings;

// Bones are numbered 0 to 14, so this value is also the first missing index. A refusal text below
// spells it out as "bone 15" and has to change with it.
constexpr int32 NumChainBones = 15;

// A chain of 15 bones, 10 cm apart on Z.
void AddChainBones(FReferenceSkeleton& Skeleton)
{
	FReferenceSkeletonModifier Modifier(Skeleton, nullptr);
	for (int32 Index = 0; Index < NumChainBones; ++Index)
	{
		const FString Name = FString::Printf(TEXT("bone_%d"), Index);
		// The first bone gets parent -1, which marks the root. Transforms are relative to the
		// parent and the root is offset too, so bone_2 stands at Z 30.
		Modifier.Add(FMeshBoneInfo(FName(*Name), Name, Index - 1), FTransform(FVector(0, 0, 10)));
	}
}

// The chain's skin as import data: one triangle on points 0..2 with a normal and a UV each, points 1 and 2 weighted
// to bone 1 (0.2 + 0.2) and bone 2 (0.6), point 0 unweighted.
FSkeletalMeshImportData MakeChainImportData()
{
	FSkeletalMeshImportData Data;
	for (int32 Index = 0; Index < NumChainBones; ++Index)
	{
		// Names, parents and offsets have to match AddChainBones, because a test compares the two
		// skeletons for equality.
		SkeletalMeshImportData::FBone& Bone = Data.RefBonesBinary.AddDefaulted_GetRef();
		Bone.Name = FString::Printf(TEXT("bone_%d"), Index);
		Bone.ParentIndex = Index - 1;
		Bone.BonePos.Transform = FTransform3f(FQuat4f::Identity, FVector3f(0, 0, 10));
	}
	Data.Materials.Add({TEXT("Skin")});
	Data.Points = {FVector3f(0, 0, 0), FVector3f(10, 0, 0), FVector3f(0, 10, 0)};
	SkeletalMeshImportData::FTriangle& Face = Data.Faces.AddDefaulted_GetRef();
	for (uint32 Point = 0; Point < 3; ++Point)
	{
		// There is one wedge per point, so wedge, point and corner share the same index. UVs run
		// along U: point 2 gets (1, 0.25).
		SkeletalMeshImportData::FVertex& Wedge = Data.Wedges.AddDefaulted_GetRef();
		Wedge.VertexIndex = Point;
		Wedge.UVs[0] = FVector2f(0.5f * Point, 0.25f);
		Face.WedgeIndex[Point] = Point;
		Face.TangentZ[Point] = FVector3f(0, 0, 1);
	}
	for (const int32 Point : {1, 2})
	{
		// Going through FBoneWeight rounds the weight to 16 bits just as the description stores
		// it, so both routes start from equal values: 0.4 is 26214 and 0.6 is 39321, together
		// exactly 65535.
		Data.Influences.Add({FBoneWeight(1, 0.4f).GetWeight(), Point, 1});
		Data.Influences.Add({FBoneWeight(2, 0.6f).GetWeight(), Point, 2});
	}
	return Data;
}

// The same skin as a skeletal mesh description.
FMeshDescription MakeChainDescription()
{
	FMeshDescription Description;
	FSkeletalMeshAttributes Attributes(Description);
	// The attributes have to be registered before the accessors below can be used.
	Attributes.Register();
	const FPolygonGroupID Group = Description.CreatePolygonGroup();
	Attributes.GetPolygonGroupMaterialSlotNames()[Group] = TEXT("Skin");
	const FVector3f Points[] = {FVector3f(0, 0, 0), FVector3f(10, 0, 0), FVector3f(0, 10, 0)};
	TArray<FVertexInstanceID> Corners;
	for (int32 Point = 0; Point < 3; ++Point)
	{
		const FVertexID Vertex = Description.CreateVertex();
		Attributes.GetVertexPositions()[Vertex] = Points[Point];
		const FVertexInstanceID Instance = Description.CreateVertexInstance(Vertex);
		Attributes.GetVertexInstanceNormals()[Instance] = FVector3f(0, 0, 1);
		Attributes.GetVertexInstanceUVs()[Instance] = FVector2f(0.5f * Point, 0.25f);
		Corners.Add(Instance);
		// Point 0 stays without weights, as in MakeChainImportData, so the comparison also covers
		// how both routes treat an unweighted point.
		if (Point > 0)
		{
			const FBoneWeight Weights[] = {FBoneWeight(1, 0.4f), FBoneWeight(2, 0.6f)};
			Attributes.GetVertexSkinWeights().Set(Vertex, Weights, FBoneWeightsSettings());
		}
	}
	Description.CreateTriangle(Group, Corners);
	return Description;
}

// A mesh with the chain's skeleton and one LOD.
USkeletalMesh* MakeChainMesh(const TCHAR* Name)
{
	USkeletalMesh* Mesh = NewObject<USkeletalMesh>(GetTransientPackage(), Name);
	AddChainBones(Mesh->GetRefSkeleton());
	// Descriptions are only accepted for an LOD that exists, so without this call
	// CreateMeshDescription(0, ...) would return null.
	Mesh->AddLODInfo();
	return Mesh;
}
} // namespace

TEST(USkeletalMesh, CommittedDescriptionBuildsTheModelTheImportDataBuilds)
{
	FReferenceSkeleton Skeleton;
	FSkeletalMeshLODModel Expected;
	FString Error;
	// Skeleton goes in empty and is filled from the import data. It serves as the reference for
	// the mesh's hand-built skeleton below.
	ASSERT_TRUE(FSkeletalMeshImportBuilder::BuildModel(MakeChainImportData(), Skeleton, Expected, Error)) << *Error;

	USkeletalMesh* Mesh = MakeChainMesh(TEXT("CommittedChain"));
	ASSERT_NE(Mesh->CreateMeshDescription(0, MakeChainDescription()), nullptr);
	ASSERT_TRUE(Mesh->CommitMeshDescription(0, USkeletalMesh::FCommitMeshDescriptionParams()));
	Mesh->Build();
	ASSERT_EQ(Mesh->GetImportedModel()->LODModels.Num(), 1);
	EXPECT_TRUE(Mesh->GetImportedModel()->LODModels[0] == Expected);
	EXPECT_TRUE(Mesh->GetRefSkeleton() == Skeleton);
	// Vertex 1 is a weighted one. Its two influences have to add up to the full 16-bit range,
	// 39321 + 26214 = 65535.
	const FSoftSkinVertex& Skinned = Expected.Sections[0].SoftVertices[1];
	EXPECT_EQ(Skinned.InfluenceWeights[0] + Skinned.InfluenceWeights[1], 65535);
	// InfluenceBones holds positions in the section's BoneMap, not skeleton indices, so the bone
	// has to be looked up through the map.
	EXPECT_EQ(Expected.Sections[0].BoneMap[Skinned.InfluenceBones[0]], 2) << "the heavier bone comes first";
	ASSERT_NE(Mesh->GetResourceForRendering(), nullptr);
	EXPECT_EQ(Mesh->GetResourceForRendering()->LODRenderData[0].GetNumVertices(), 3u);
	EXPECT_EQ(Mesh->CreateMeshDescription(1, MakeChainDescription()), nullptr) << "the mesh has one LOD";
}

TEST(USkeletalMesh, BadDescriptionsAreRefusedWithTheReasonAndLeaveTheModelAsItWas)
{
	// Damage spoils one thing in a fresh copy of the valid description, and Reason is the text
	// that has to end the logged refusal.
	struct FCase
	{
		const char* What;
		std::function<void(FMeshDescription&)> Damage;
		const TCHAR* Reason;
	};
	const FCase Cases[] = {
		{"no triangles", [](FMeshDescription& D) { D.DeleteTriangle(FTriangleID(0)); }, TEXT("Skeletal mesh has no triangles.")},
		{"no positions", [](FMeshDescription& D) { D.VertexAttributes().UnregisterAttribute(MeshAttribute::Vertex::Position); },
		 TEXT("Skeletal mesh description has no vertex positions.")},
		{"a non-finite position",
		 [](FMeshDescription& D) { FSkeletalMeshAttributes(D).GetVertexPositions()[FVertexID(2)].Y = INFINITY; },
		 TEXT("Skeletal mesh point 2 is not finite.")},
		{"a weight on a missing bone",
		 [](FMeshDescription& D)
		 {
			 // The last bone is 14, so index 15 is the first one out of range. Point 0 has no
			 // other weights, which leaves this as its only influence.
			 const FBoneWeight Weight(NumChainBones, 1.0f);
			 FSkeletalMeshAttributes(D).GetVertexSkinWeights().Set(FVertexID(0), MakeArrayView(&Weight, 1),
																   FBoneWeightsSettings());
		 },
		 TEXT("Skin weight of point 0 on bone 15 references a missing point or bone.")},
		{"five UV channels",
		 [](FMeshDescription& D)
		 { D.VertexInstanceAttributes().RegisterAttribute<FVector2f>(MeshAttribute::VertexInstance::TextureCoordinate, 5); },
		 TEXT("Skeletal mesh has 5 UV channels; at most 4 are supported.")},
		{"257 polygon groups",
		 [](FMeshDescription& D)
		 {
			 // Starts at 1 because the description already has a group: 1 + 256 makes 257, one
			 // more than the limit.
			 for (int32 Group = 1; Group < 257; ++Group)
				 D.CreatePolygonGroup();
		 },
		 TEXT("Skeletal mesh description has 257 polygon groups; at most 256 are supported.")},
	};
	USkeletalMesh* Mesh = MakeChainMesh(TEXT("KeptChain"));
	ASSERT_NE(Mesh->CreateMeshDescription(0, MakeChainDescription()), nullptr);
	ASSERT_TRUE(Mesh->CommitMeshDescription(0, USkeletalMesh::FCommitMeshDescriptionParams()));
	// A copy, not a reference: a reference would follow the mesh's own model and the comparisons
	// below could never fail.
	const FSkeletalMeshModel Kept = *Mesh->GetImportedModel();
	for (const FCase& Case : Cases)
	{
		FMeshDescription Description = MakeChainDescription();
		Case.Damage(Description);
		// Storing replaces the previous description and succeeds even for a damaged one; the
		// checks run on commit. Each case therefore starts from a valid description with a single
		// fault.
		ASSERT_NE(Mesh->CreateMeshDescription(0, MoveTemp(Description)), nullptr) << Case.What;
		// A new capture per case, so a message logged for an earlier case can't satisfy this one.
		FOutputDeviceCapture Log;
		EXPECT_FALSE(Mesh->CommitMeshDescription(0, USkeletalMesh::FCommitMeshDescriptionParams())) << Case.What;
		EXPECT_TRUE(Log.Contains(*(FString(TEXT("Could not commit the mesh description of LOD 0 of '")) + Mesh->GetPathName() +
								   TEXT("': ") + Case.Reason)))
			<< Case.What << "\n"
			<< *FString::Join(Log.GetFormattedLines(), TEXT("\n"));
		// Compares with the model from before the loop, so a partial change made by any earlier
		// refusal would show up here as well.
		EXPECT_TRUE(*Mesh->GetImportedModel() == Kept) << Case.What;
	}

	USkeletalMesh* Fresh = MakeChainMesh(TEXT("FreshChain"));
	// The second LOD makes index 1 valid for the description stored below.
	Fresh->AddLODInfo();
	FOutputDeviceCapture Log;
	EXPECT_FALSE(Fresh->CommitMeshDescription(0, USkeletalMesh::FCommitMeshDescriptionParams()));
	EXPECT_TRUE(Log.Contains(TEXT("the LOD has no mesh description to commit.")));
	// LOD 1 now has a valid description, yet the commit still fails: LOD 0 has to be committed
	// first.
	ASSERT_NE(Fresh->CreateMeshDescription(1, MakeChainDescription()), nullptr);
	EXPECT_FALSE(Fresh->CommitMeshDescription(1, USkeletalMesh::FCommitMeshDescriptionParams()));
	EXPECT_TRUE(Log.Contains(TEXT("LOD 0 has no model to build on.")));
	// Neither refusal may leave an empty or half-built LOD behind.
	EXPECT_TRUE(Fresh->GetImportedModel()->LODModels.IsEmpty());
}

TEST(FSkinWeightsVertexAttributesRef, KeepsWeightsInTheirOrderWithoutZeroWeights)
{
	struct FCase
	{
		const char* What;
		float Weight;
		uint16 Raw;
	};
	// Weights are clamped to 0..1 and scaled to 65535, rounding to nearest: 0.5 gives 32767.5 and
	// becomes 32768. NaN has to end up as 0 and not as an arbitrary integer.
	const FCase Conversions[] = {
		{"zero", 0.0f, 0},		{"one", 1.0f, 65535},		{"a half rounds up", 0.5f, 32768},
		{"negative", -1.0f, 0}, {"above one", 2.0f, 65535}, {"NaN", NAN, 0},
	};
	for (const FCase& Case : Conversions)
		EXPECT_EQ(FBoneWeight(3, Case.Weight).GetRawWeight(), Case.Raw) << Case.What;

	FMeshDescription Description;
	FSkeletalMeshAttributes Attributes(Description);
	Attributes.Register();
	const FVertexID Vertex = Description.CreateVertex();
	const FSkinWeightsVertexAttributesRef Weights = Attributes.GetVertexSkinWeights();
	EXPECT_EQ(Weights.Get(Vertex).Num(), 0) << "a new vertex has no weights";
	// The zero weight in the middle shows that dropping it keeps the order of the others. The
	// remaining weights add up to more than 1, so the raw values checked below also show that Set
	// doesn't normalize them.
	const FBoneWeight Set[] = {FBoneWeight(7, 0.25f), FBoneWeight(2, 0.0f), FBoneWeight(65535, 1.0f)};
	Weights.Set(Vertex, Set, FBoneWeightsSettings());
	const FVertexBoneWeights Got = Weights.Get(Vertex);
	ASSERT_EQ(Got.Num(), 2);
	EXPECT_EQ(Got[0].GetBoneIndex(), 7);
	// 0.25 * 65535 is 16383.75, which rounds to 16384.
	EXPECT_EQ(Got[0].GetRawWeight(), 16384);
	EXPECT_EQ(Got[1].GetBoneIndex(), 65535) << "the highest bone index survives the packing";
	EXPECT_EQ(Got[1].GetRawWeight(), 65535);
	// An empty view is a valid argument and replaces the stored weights; it doesn't mean "leave
	// them unchanged".
	Weights.Set(Vertex, TArrayView<const FBoneWeight>(), FBoneWeightsSettings());
	EXPECT_EQ(Weights.Get(Vertex).Num(), 0) << "setting no weights clears the old ones";
}
