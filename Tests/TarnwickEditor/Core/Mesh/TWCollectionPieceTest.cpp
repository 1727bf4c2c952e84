/*
 * Builds small geometry collections by hand and checks the piece meshes extracted from them. The
 * helpers add rigid transforms first and then attach quads to them, after which a test changes
 * parents, transforms, indices or attributes to set up its case. The extraction takes a list of
 * transform indices, where an empty list asks for every rigid piece with geometry. Refused input
 * goes through ExpectFailure, which checks both the message and that the caller's array is
 * untouched.
 */
#include "Core/Mesh/TWCollectionPiece.h"

#include "GeometryCollection/GeometryCollection.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
// A unit square split along the diagonal 0-2. Extracted pieces are compared with these positions
// and this corner order.
const TArray<FVector3f> QuadVertices = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
const TArray<FIntVector> QuadTriangles = {{0, 1, 2}, {0, 2, 3}};

// NumTransforms rigid roots with identity transforms and no geometry.
void AddTransforms(FGeometryCollection& Collection, int32 NumTransforms)
{
	const int32 First = Collection.AddElements(NumTransforms, FGeometryCollection::TransformGroup);
	for (int32 Index = First; Index < First + NumTransforms; ++Index)
	{
		Collection.SimulationType[Index] = FST_Rigid;
	}
}

// Each call appends one geometry with four vertices and two faces, so the order of calls decides
// the numbering, not the transform index. The second quad of a collection owns vertices 4..7 and
// faces 2..3. Materials holds one entry per face.
void AddQuad(FGeometryCollection& Collection, int32 Transform, TArray<int32> Materials = {0, 0})
{
	Collection.AppendGeometry(Transform, QuadVertices, QuadTriangles, Materials);
}

FTWCollectionPiece Sentinel()
{
	FTWCollectionPiece Piece;
	// No collection here has more than six transforms, so 99 cannot come from an extraction.
	Piece.TransformIndex = 99;
	return Piece;
}

// Extraction fails with Message and leaves the caller's array as it was.
void ExpectFailure(const FGeometryCollection& Collection, TArray<int32> Selection, const TCHAR* Message)
{
	TArray<FTWCollectionPiece> Pieces = {Sentinel()};
	FString Error;
	EXPECT_FALSE(TW::ExtractGeometryCollectionPieces(Collection, Selection, Pieces, Error));
	EXPECT_EQ(Error, Message);
	ASSERT_EQ(Pieces.Num(), 1);
	EXPECT_EQ(Pieces[0].TransformIndex, 99);
}
} // namespace

TEST(FTWCollectionPiece, BrokenHierarchiesAreRefusedWhateverIsSelected)
{
	{
		FGeometryCollection Collection;
		AddTransforms(Collection, 6);
		AddQuad(Collection, 0);
		// Transforms 3 and 5 are each other's parent and have no link to the selected transform 0,
		// so the check has to cover the whole hierarchy.
		Collection.Parent[3] = 5;
		Collection.Parent[5] = 3;
		ExpectFailure(Collection, {0}, TEXT("Geometry Collection hierarchy contains a cycle."));
		// The shortest cycle: 5 is its own parent, and 3 hangs below it.
		Collection.Parent[5] = 5;
		ExpectFailure(Collection, {0}, TEXT("Geometry Collection hierarchy contains a cycle."));
	}
	// With two transforms, 2 is the first index past the end, and -2 lies below the -1 that marks
	// a root.
	for (const int32 BadParent : {2, -2})
	{
		FGeometryCollection Collection;
		AddTransforms(Collection, 2);
		AddQuad(Collection, 0);
		Collection.Parent[1] = BadParent;
		ExpectFailure(Collection, {0}, TEXT("Geometry Collection hierarchy contains an invalid parent."));
	}
}

TEST(FTWCollectionPiece, TransformsMustBeFiniteUnitRotationAndNonZeroScale)
{
	struct FCase
	{
		const char* Name;
		FTransform3f Local;
		bool bValid;
	};
	// The numbers in the rotation names are squared lengths: a W of sqrt(1.02) gives a length of
	// about 1.01. The accepted deviation therefore ends somewhere between 0.005 and 0.02 of the
	// squared length. A mirrored scale of -1 passes because only scales near zero are refused.
	const FCase Cases[] = {
		{"zero scale", FTransform3f(FQuat4f::Identity, FVector3f(0, 0, 0), FVector3f(1, 0, 1)), false},
		{"rotation length 1.02", FTransform3f(FQuat4f(0, 0, 0, std::sqrt(1.02f)), FVector3f(0, 0, 0)), false},
		{"rotation length 1.005", FTransform3f(FQuat4f(0, 0, 0, std::sqrt(1.005f)), FVector3f(0, 0, 0)), true},
		{"infinite translation", FTransform3f(FQuat4f::Identity, FVector3f(INFINITY, 0, 0)), false},
		{"negative scale", FTransform3f(FQuat4f::Identity, FVector3f(0, 0, 0), FVector3f(-1, 1, 1)), true},
	};
	for (const FCase& Case : Cases)
	{
		FGeometryCollection Collection;
		AddTransforms(Collection, 3);
		AddQuad(Collection, 0);
		// The bad transform is an unselected grandchild of the piece.
		Collection.Parent[1] = 0;
		Collection.Parent[2] = 1;
		Collection.Transform[2] = Case.Local;
		TArray<FTWCollectionPiece> Pieces;
		FString Error;
		EXPECT_EQ(TW::ExtractGeometryCollectionPieces(Collection, {0}, Pieces, Error), Case.bValid) << Case.Name;
		if (!Case.bValid)
		{
			EXPECT_EQ(Error, TEXT("Geometry Collection contains an invalid or zero-scale transform.")) << Case.Name;
		}
	}

	// A parent's zero scale reaches the child through composition.
	FGeometryCollection Collection;
	AddTransforms(Collection, 2);
	AddQuad(Collection, 1);
	Collection.Parent[1] = 0;
	// Neither X scale is exactly zero, but composed they give 1e-5 * 1e-4 = 1e-9, which counts as
	// zero.
	Collection.Transform[0] = FTransform3f(FQuat4f::Identity, FVector3f(0, 0, 0), FVector3f(1e-5f, 1, 1));
	Collection.Transform[1] = FTransform3f(FQuat4f::Identity, FVector3f(0, 0, 0), FVector3f(1e-4f, 1, 1));
	ExpectFailure(Collection, {1}, TEXT("Geometry Collection contains an invalid or zero-scale transform."));
}

TEST(FTWCollectionPiece, SelectionIsDistinctAscendingAndMustNameRigidPiecesWithGeometry)
{
	FGeometryCollection Collection;
	AddTransforms(Collection, 6);
	// Attaching in descending order gives transform 4 geometry 0, transform 2 geometry 1 and
	// transform 0 geometry 2. Ascending results below thus cannot come from walking the geometries
	// in order.
	for (const int32 Transform : {4, 2, 0})
	{
		AddQuad(Collection, Transform);
	}
	Collection.SimulationType[0] = FST_Clustered;

	TArray<FTWCollectionPiece> Pieces;
	FString Error;
	ASSERT_TRUE(TW::ExtractGeometryCollectionPieces(Collection, TArray<int32>{4, 2, 4}, Pieces, Error)) << *Error;
	ASSERT_EQ(Pieces.Num(), 2);
	EXPECT_EQ(Pieces[0].TransformIndex, 2);
	EXPECT_EQ(Pieces[1].TransformIndex, 4);
	EXPECT_TRUE(Error.IsEmpty());

	// An empty selection passes over the clustered transform 0 and the bare transforms 1, 3 and 5
	// without an error, whereas naming 0 or 3 outright fails below.
	ASSERT_TRUE(TW::ExtractGeometryCollectionPieces(Collection, {}, Pieces, Error));
	ASSERT_EQ(Pieces.Num(), 2) << "the clustered transform is no piece";

	ExpectFailure(Collection, {0}, TEXT("Selection must contain rigid Geometry Collection piece transforms."));
	ExpectFailure(Collection, {6}, TEXT("Selection must contain rigid Geometry Collection piece transforms."));
	ExpectFailure(Collection, {-1}, TEXT("Selection must contain rigid Geometry Collection piece transforms."));
	ExpectFailure(Collection, {2, 3}, TEXT("Selected piece has no geometry."));

	Collection.FaceCount[Collection.TransformToGeometryIndex[2]] = 0;
	ExpectFailure(Collection, {2}, TEXT("Geometry Collection piece has an invalid face range."));
	// Transform 2's faces start at 2 and the collection has six, so a count of 7 would run to 9.
	Collection.FaceCount[Collection.TransformToGeometryIndex[2]] = 7;
	ExpectFailure(Collection, {2}, TEXT("Geometry Collection piece has an invalid face range."));
	// The valid count must be back before the next cases, or the face range error would hide
	// theirs.
	Collection.FaceCount[Collection.TransformToGeometryIndex[2]] = 2;

	// Three quads make twelve vertices, so 12 is the first index past the end.
	Collection.Indices[Collection.FaceStart[Collection.TransformToGeometryIndex[2]]].Y = 12;
	ExpectFailure(Collection, {2}, TEXT("Geometry Collection face references an invalid vertex or bone."));
	// Puts back the corner's own vertex, 5, so that the face is valid again and only the owner of
	// that vertex is wrong. Bone 6 is one past the last of the six transforms.
	Collection.Indices[Collection.FaceStart[Collection.TransformToGeometryIndex[2]]].Y = 5;
	Collection.BoneMap[5] = 6;
	ExpectFailure(Collection, {2}, TEXT("Geometry Collection face references an invalid vertex or bone."));

	FGeometryCollection NoRigid;
	AddTransforms(NoRigid, 1);
	AddQuad(NoRigid, 0);
	// The transform has geometry but is not rigid, so the empty selection finds nothing, which is
	// a failure and not an empty success.
	NoRigid.SimulationType[0] = FST_None;
	ExpectFailure(NoRigid, {}, TEXT("No rigid pieces with geometry were selected."));
}

TEST(FTWCollectionPiece, PieceMeshesAreInThePieceFrameWithCollectionIds)
{
	FGeometryCollection Collection;
	AddTransforms(Collection, 3);
	AddQuad(Collection, 2, {3, 3}); // faces 0, 1 and vertices 0..3 belong to another piece
	AddQuad(Collection, 1, {5, 6});
	const FQuat4f Yaw90(FVector3f(0, 0, 1), UE_PI / 2.0f);
	Collection.Transform[0] = FTransform3f(Yaw90, FVector3f(0, 0, 0));
	Collection.Parent[1] = 0;
	// The root's yaw turns this offset of (100, 0, 0) into (0, 100, 0), the translation expected
	// of the piece. The rotation expected is also the root's, as the piece adds none.
	Collection.Transform[1] = FTransform3f(FQuat4f::Identity, FVector3f(100, 0, 0));
	Collection.Parent[2] = 0;
	Collection.Transform[2] = FTransform3f(FQuat4f::Identity, FVector3f(100, 0, 50));
	// Vertex 6 of piece 1's geometry is owned by transform 2, whose frame is 50 cm above the piece's.
	Collection.BoneMap[6] = 2;

	TArray<FTWCollectionPiece> Pieces;
	FString Error;
	ASSERT_TRUE(TW::ExtractGeometryCollectionPieces(Collection, {1}, Pieces, Error)) << *Error;
	ASSERT_EQ(Pieces.Num(), 1);
	const FTWCollectionPiece& Piece = Pieces[0];
	EXPECT_EQ(Piece.TransformIndex, 1);
	EXPECT_TRUE(Piece.Transform.GetTranslation().Equals(FVector3d(0, 100, 0), 1e-4));
	EXPECT_TRUE(Piece.Transform.GetRotation().Equals(FQuat(Yaw90), 1e-6));

	const FTWMesh& Mesh = Piece.Mesh;
	ASSERT_EQ(Mesh.Vertices.Num(), 4);
	for (int32 Index = 0; Index < 4; ++Index)
	{
		// Mesh vertex 2 is collection vertex 6, the one moved to the other bone. Its (1, 1, 0)
		// becomes (1, 1, 50) in the piece frame, while the shared yaw and the 100 cm offset cancel
		// out.
		const FVector3d Expected = FVector3d(QuadVertices[Index]) + (Index == 2 ? FVector3d(0, 0, 50) : FVector3d(0, 0, 0));
		EXPECT_TRUE(Mesh.Vertices[Index].Equals(Expected, 1e-4)) << Index;
	}
	EXPECT_EQ(Mesh.SourceVertexIds, (TArray<int32>{4, 5, 6, 7}));
	EXPECT_EQ(Mesh.SourceTriangleIds, (TArray<int32>{2, 3}));
	// Corners are renumbered from the collection's 4..7 to the piece's own 0..3; the source ids
	// above keep the way back.
	EXPECT_EQ(Mesh.Triangles, (TArray<FIntVector3>{{0, 1, 2}, {0, 2, 3}}));
	EXPECT_EQ(Mesh.MaterialSlots, (TArray<int32>{5, 6}));
	EXPECT_EQ(Mesh.Polygroups, (TArray<int32>{1, 1})) << "the geometry index without a PolyGroup attribute";
	EXPECT_EQ(Mesh.UVIslands, (TArray<int32>{0, 0})) << "all UVs zero: one island";
}

TEST(FTWCollectionPiece, PolygroupsAndUVIslandsComeFromTheCollectionAttributes)
{
	FGeometryCollection Collection;
	AddTransforms(Collection, 1);
	AddQuad(Collection, 0);
	TManagedArray<int32>& PolyGroup = Collection.AddAttribute<int32>(FName("PolyGroup"), FGeometryCollection::FacesGroup);
	PolyGroup[0] = 8;
	PolyGroup[1] = 9;
	TManagedArray<FVector2f>& UVs = *Collection.FindUVLayer(0);
	for (int32 Vertex = 0; Vertex < 4; ++Vertex)
	{
		// Both faces use the same vertices, and so the same UVs, along the diagonal. That joins
		// them into one island although their polygroups differ.
		UVs[Vertex] = FVector2f(QuadVertices[Vertex].X, QuadVertices[Vertex].Y);
	}

	TArray<FTWCollectionPiece> Pieces;
	FString Error;
	ASSERT_TRUE(TW::ExtractGeometryCollectionPieces(Collection, {}, Pieces, Error)) << *Error;
	EXPECT_EQ(Pieces[0].Mesh.Polygroups, (TArray<int32>{8, 9}));
	EXPECT_EQ(Pieces[0].Mesh.UVIslands, (TArray<int32>{0, 0}));

	// UVs refers to the array removed here, so it must not be used after this line. Without a UV
	// layer the islands stay empty, unlike all-zero UVs, which give one island numbered 0.
	Collection.RemoveAttribute(GeometryCollection::UV::UVLayerNames[0], GeometryCollection::UV::VerticesGroupName);
	ASSERT_TRUE(TW::ExtractGeometryCollectionPieces(Collection, {}, Pieces, Error)) << *Error;
	EXPECT_TRUE(Pieces[0].Mesh.UVIslands.IsEmpty());
}
