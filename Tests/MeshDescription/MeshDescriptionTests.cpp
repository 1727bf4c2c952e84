/*
 * Builds small meshes and checks their counts, ids, attributes, links and saved form. Most tests
 * start from MakeQuadAndTriangle and rely on its fixed ids, while the long edit test starts from a
 * grid. Saving and loading go through memory archives: SaveDescriptionBytes writes the bytes and a
 * reader feeds them, whole, cut short or damaged, to a new description. A load has to end either
 * in a reader error with an empty mesh or in a mesh whose links hold together.
 */
#include "MeshDescription.h"
#include "Serialization/MemoryReader.h"
#include "Serialization/MemoryWriter.h"
#include "StaticMeshAttributes.h"

#include <gtest/gtest.h>

#include <random>

namespace
{
// A unit quad (two triangles from one polygon) in group 0 and a single triangle in group 1.
FMeshDescription MakeQuadAndTriangle()
{
	FMeshDescription Mesh;
	FStaticMeshAttributes Attributes(Mesh);
	// Must come before the accessors below, since it creates the attributes they write to.
	Attributes.Register();
	const FVector3f Points[] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {2, 0, 0}};
	TArray<FVertexInstanceID> Instances;
	// Each vertex gets one instance straight away, so vertex and instance ids both equal the index
	// in Points. The tests build ids from plain numbers on that basis.
	for (const FVector3f& Point : Points)
	{
		const FVertexID Vertex = Mesh.CreateVertex();
		Attributes.GetVertexPositions()[Vertex] = Point;
		Instances.Add(Mesh.CreateVertexInstance(Vertex));
		Attributes.GetVertexInstanceUVs().Set(Instances.Last(), 0, FVector2f(Point.X, Point.Y));
	}
	const FPolygonGroupID GroupA = Mesh.CreatePolygonGroup();
	const FPolygonGroupID GroupB = Mesh.CreatePolygonGroup();
	Attributes.GetPolygonGroupMaterialSlotNames()[GroupA] = FName("Wood");
	Attributes.GetPolygonGroupMaterialSlotNames()[GroupB] = FName("Metal");
	// The order fixes the ids: the quad is polygon 0 with triangles 0 (0, 1, 2) and 1 (0, 2, 3),
	// and the single triangle is polygon 1 with triangle 2 (1, 4, 2).
	Mesh.CreatePolygon(GroupA, {Instances[0], Instances[1], Instances[2], Instances[3]});
	Mesh.CreateTriangle(GroupB, {Instances[1], Instances[4], Instances[2]});
	return Mesh;
}

// The bytes a save of the description writes.
TArray<uint8> SaveDescriptionBytes(FMeshDescription& Mesh)
{
	// Serialize both reads and writes depending on the archive, which is why Mesh is not const
	// here.
	TArray<uint8> Bytes;
	FMemoryWriter Writer(Bytes);
	Mesh.Serialize(Writer);
	return Bytes;
}
} // namespace

TEST(FMeshDescription, PolygonsTriangulateAndReportTheirVerticesAndGroups)
{
	const FMeshDescription Mesh = MakeQuadAndTriangle();
	EXPECT_EQ(Mesh.GetNumVertices(), 5);
	EXPECT_EQ(Mesh.GetNumPolygons(), 2);
	EXPECT_EQ(Mesh.GetNumTriangles(), 3);
	// Four sides of the quad, its diagonal 0-2, and the sides 1-4 and 4-2 of the single triangle
	// make 7. Side 1-2 is shared and counted once.
	EXPECT_EQ(Mesh.GetNumEdges(), 7);
	const TArray<FVertexID> Corners = Mesh.GetTriangleVertices(FTriangleID(1));
	ASSERT_EQ(Corners.Num(), 3);
	EXPECT_EQ(Corners[0].GetValue(), 0);
	EXPECT_EQ(Corners[1].GetValue(), 2);
	EXPECT_EQ(Corners[2].GetValue(), 3);
	EXPECT_EQ(Mesh.GetTrianglePolygon(FTriangleID(1)).GetValue(), 0);
	EXPECT_EQ(Mesh.GetTrianglePolygonGroup(FTriangleID(2)).GetValue(), 1);
	// Edge 1-2 borders triangle 0 of the quad and triangle 2, which belong to different polygons
	// and groups.
	EXPECT_EQ(Mesh.GetEdgeConnectedTriangleIDs(Mesh.GetVertexPairEdge(FVertexID(1), FVertexID(2))).Num(), 2);
}

TEST(FMeshDescription, DeletedElementsLeaveHolesThatIdsKeep)
{
	FMeshDescription Mesh = MakeQuadAndTriangle();
	Mesh.DeleteTriangle(FTriangleID(0));
	EXPECT_EQ(Mesh.GetNumTriangles(), 2);
	// The array size counts the hole left by triangle 0, so it stays 3 while the number of
	// triangles is 2. Code that walks ids up to this size has to test each one for validity.
	EXPECT_EQ(Mesh.Triangles().GetArraySize(), 3);
	EXPECT_FALSE(Mesh.IsTriangleValid(FTriangleID(0)));
	// Triangle 1 still belongs to the polygon, so losing one of its two triangles does not remove
	// it.
	EXPECT_TRUE(Mesh.IsPolygonValid(FPolygonID(0)));
	Mesh.DeletePolygon(FPolygonID(0));
	EXPECT_FALSE(Mesh.IsTriangleValid(FTriangleID(1)));
	const TArray<FTriangleID> Remaining = Mesh.Triangles().GetElementIDs();
	ASSERT_EQ(Remaining.Num(), 1);
	EXPECT_EQ(Remaining[0].GetValue(), 2);
	EXPECT_EQ(Mesh.GetPolygonGroupPolygonIDs(FPolygonGroupID(0)).Num(), 0);
	// Deleting the polygon left its vertex instances in place, so they can be used again here.
	const FTriangleID Next =
		Mesh.CreateTriangle(FPolygonGroupID(0), {FVertexInstanceID(0), FVertexInstanceID(1), FVertexInstanceID(3)});
	// Ids 0 and 1 are free by now, yet the new triangle gets 3: an old id does not come to mean
	// another element.
	EXPECT_EQ(Next.GetValue(), 3);
}

TEST(FMeshDescription, AttributesAreFoundByNameTypeAndGroup)
{
	FMeshDescription Mesh = MakeQuadAndTriangle();
	// Registering on a mesh that already has polygons gives them the default too, so polygon 1
	// reads -1 before anything is written.
	TPolygonAttributesRef<int32> Groups = Mesh.PolygonAttributes().RegisterAttribute<int32>("PolyTriGroups", 1, -1);
	ASSERT_TRUE(Groups.IsValid());
	EXPECT_EQ(Groups[FPolygonID(1)], -1);
	Groups[FPolygonID(1)] = 7;
	EXPECT_TRUE(Mesh.PolygonAttributes().HasAttribute("PolyTriGroups"));
	EXPECT_FALSE(Mesh.VertexAttributes().HasAttribute("PolyTriGroups"));
	// Asking with the wrong value type gives an invalid reference, not a reinterpreted one, so
	// callers have to test IsValid before indexing.
	EXPECT_FALSE(Mesh.PolygonAttributes().GetAttributesRef<float>("PolyTriGroups").IsValid());
	EXPECT_EQ(Mesh.PolygonAttributes().GetAttributesRef<int32>("PolyTriGroups")[FPolygonID(1)], 7);

	// MakeQuadAndTriangle has registered this attribute already; registering it again with 3
	// channels changes the channel count of the existing one.
	TVertexInstanceAttributesRef<FVector2f> UVs =
		Mesh.VertexInstanceAttributes().RegisterAttribute<FVector2f>(MeshAttribute::VertexInstance::TextureCoordinate, 3);
	EXPECT_EQ(UVs.GetNumChannels(), 3);
	EXPECT_EQ(Mesh.VertexInstanceAttributes().GetAttributeChannelCount(MeshAttribute::VertexInstance::TextureCoordinate), 3);

	// New elements get the default value in every attribute.
	const FPolygonID Added =
		Mesh.CreatePolygon(FPolygonGroupID(1), {FVertexInstanceID(0), FVertexInstanceID(2), FVertexInstanceID(3)});
	EXPECT_EQ(Mesh.PolygonAttributes().GetAttributesRef<int32>("PolyTriGroups")[Added], -1);
	Mesh.PolygonAttributes().UnregisterAttribute("PolyTriGroups");
	EXPECT_FALSE(Mesh.PolygonAttributes().HasAttribute("PolyTriGroups"));
}

TEST(FMeshDescription, SavesAndLoadsBackEqualWithHoles)
{
	FMeshDescription Mesh = MakeQuadAndTriangle();
	// The value 4 differs from the default 0, so a load that restored only defaults would fail the
	// comparison below.
	Mesh.PolygonAttributes().RegisterAttribute<int32>("PolyTriGroups", 1, 0)[FPolygonID(1)] = 4;
	Mesh.DeleteTriangle(FTriangleID(0));
	const TArray<uint8> Bytes = SaveDescriptionBytes(Mesh);

	FMeshDescription Loaded;
	FMemoryReader Reader(Bytes);
	Loaded.Serialize(Reader);
	ASSERT_FALSE(Reader.IsError());
	EXPECT_TRUE(Loaded == Mesh);
	EXPECT_EQ(Loaded.GetNumTriangles(), 2);
	EXPECT_EQ(Loaded.GetVertexVertexInstanceIDs(FVertexID(2)).Num(), 1);
	EXPECT_EQ(Loaded.PolygonGroupAttributes().GetAttributesRef<FName>(
				  MeshAttribute::PolygonGroup::ImportedMaterialSlotName)[FPolygonGroupID(1)],
			  FName("Metal"));

	// The first half of the bytes is a save that ends too early. The reader has to report it, and
	// the description must be left empty, not half filled.
	TArray<uint8> Truncated(Bytes.GetData(), Bytes.Num() / 2);
	FMeshDescription Broken;
	FMemoryReader ShortReader(Truncated);
	Broken.Serialize(ShortReader);
	EXPECT_TRUE(ShortReader.IsError());
	EXPECT_TRUE(Broken.IsEmpty());
}

TEST(FMeshDescription, DamagedBytesLoadAsErrorOrAsAConsistentMesh)
{
	FMeshDescription Mesh = MakeQuadAndTriangle();
	Mesh.DeleteTriangle(FTriangleID(1));
	const TArray<uint8> Bytes = SaveDescriptionBytes(Mesh);
	// The seed is fixed and the generator's output is set by the C++ standard, so a round number
	// printed on failure points to the same damage on each run.
	std::mt19937 Random(20261215);
	for (int32 Round = 0; Round < 300; ++Round)
	{
		TArray<uint8> Damaged = Bytes;
		// Up to three bytes change. Two flips can hit the same place or write the value already
		// there, so a round may leave the bytes nearly or fully intact, and loading without an
		// error is a valid result.
		for (int32 Flip = 0; Flip < 3; ++Flip)
			Damaged[static_cast<int32>(Random() % static_cast<uint32>(Damaged.Num()))] = static_cast<uint8>(Random());
		FMeshDescription Loaded;
		FMemoryReader Reader(Damaged);
		Loaded.Serialize(Reader);
		if (Reader.IsError())
		{
			EXPECT_TRUE(Loaded.IsEmpty()) << Round;
			continue;
		}
		// Whatever loaded must answer every query in range.
		for (const FTriangleID Triangle : Loaded.Triangles().GetElementIDs())
		{
			EXPECT_TRUE(Loaded.IsPolygonGroupValid(Loaded.GetTrianglePolygonGroup(Triangle))) << Round;
			for (const FVertexID Vertex : Loaded.GetTriangleVertices(Triangle))
				EXPECT_TRUE(Loaded.IsVertexValid(Vertex)) << Round;
		}
	}
}

namespace
{
// Compares the order of the links as well as the set, so an edit that keeps the right links in
// another order than a load fails too.
template <typename IdType>
void ExpectSameLinks(TArrayView<const IdType> Live, TArrayView<const IdType> Loaded, const char* What, int32 Id)
{
	// The ASSERT leaves only this helper, not the calling test, and keeps the loop from reading
	// past the end of a shorter list.
	ASSERT_EQ(Live.Num(), Loaded.Num()) << What << " " << Id;
	for (int32 Index = 0; Index < Live.Num(); ++Index)
		EXPECT_EQ(Live[Index].GetValue(), Loaded[Index].GetValue()) << What << " " << Id << " at " << Index;
}

// A grid of 6 x 6 vertices with one instance per vertex and one quad per cell, in one group.
FMeshDescription MakeLinkGrid()
{
	FMeshDescription Mesh;
	FStaticMeshAttributes(Mesh).Register();
	for (int32 Index = 0; Index < 36; ++Index)
		Mesh.CreateVertexInstance(Mesh.CreateVertex());
	const FPolygonGroupID Group = Mesh.CreatePolygonGroup();
	for (int32 Row = 0; Row < 5; ++Row)
		for (int32 Column = 0; Column < 5; ++Column)
		{
			// Corner + 1 is the next vertex in the row, Corner + 6 the one in the next row and
			// Corner + 7 the one diagonally across. The last cell, row 4 and column 4, uses 28,
			// 29, 35 and 34, so the ids end exactly at the 36th vertex. The 25 quads give 50
			// triangles.
			const int32 Corner = Row * 6 + Column;
			Mesh.CreatePolygon(Group, {FVertexInstanceID(Corner), FVertexInstanceID(Corner + 1), FVertexInstanceID(Corner + 7),
									   FVertexInstanceID(Corner + 6)});
		}
	return Mesh;
}
} // namespace

// Edits made one after another keep every back link as a load rebuilds it from the forward links alone; polygons
// copied from a view of the description itself keep their corners.
TEST(FMeshDescription, EditedBackLinksMatchTheLinksALoadRebuilds)
{
	FMeshDescription Mesh = MakeLinkGrid();
	std::mt19937 Random(7);
	// Draws ids at random until one is valid, since deletions leave holes in the range. After 50
	// misses it returns INDEX_NONE and the caller skips that step. Size is a divisor and must not
	// be 0.
	const auto PickValid = [&Random](int32 Size, const auto& IsValid)
	{
		for (int32 Try = 0; Try < 50; ++Try)
			if (const int32 Id = int32(Random() % uint32(Size)); IsValid(Id))
				return Id;
		return int32(INDEX_NONE);
	};
	for (int32 Step = 0; Step < 400; ++Step)
	{
		// Of the eight values, two copy a polygon, one deletes a triangle, one deletes a polygon,
		// three add an instance and perhaps a triangle, and one deletes an unused instance.
		const uint32 Action = Random() % 8;
		if (Action < 2)
		{
			const int32 Polygon =
				PickValid(Mesh.Polygons().GetArraySize(), [&](int32 Id) { return Mesh.IsPolygonValid(FPolygonID(Id)); });
			if (Polygon != INDEX_NONE)
			{
				// The corners are passed as a view into the mesh that is being added to. Growing
				// its storage can move what the view points at, so CreatePolygon must not read the
				// corners through it after that.
				const FPolygonID Copy =
					Mesh.CreatePolygon(FPolygonGroupID(0), Mesh.GetPolygonVertexInstances(FPolygonID(Polygon)));
				const TArray<FVertexID> Corners = Mesh.GetPolygonVertices(Copy);
				EXPECT_TRUE(Corners == Mesh.GetPolygonVertices(FPolygonID(Polygon))) << Step;
			}
		}
		else if (Action == 2)
		{
			const int32 Triangle =
				PickValid(Mesh.Triangles().GetArraySize(), [&](int32 Id) { return Mesh.IsTriangleValid(FTriangleID(Id)); });
			if (Triangle != INDEX_NONE)
				Mesh.DeleteTriangle(FTriangleID(Triangle));
		}
		else if (Action == 3)
		{
			const int32 Polygon =
				PickValid(Mesh.Polygons().GetArraySize(), [&](int32 Id) { return Mesh.IsPolygonValid(FPolygonID(Id)); });
			if (Polygon != INDEX_NONE)
				Mesh.DeletePolygon(FPolygonID(Polygon));
		}
		else if (Action < 7)
		{
			const FVertexInstanceID Added = Mesh.CreateVertexInstance(FVertexID(int32(Random() % 36)));
			// Both draws are taken modulo the id of Added, so they lie below it and cannot pick
			// Added itself. The test that follows drops equal and deleted ids; Added then stays
			// without a triangle and becomes a candidate for the last action. The three instances
			// may share a vertex, so degenerate triangles are part of the mix.
			const int32 A = int32(Random() % uint32(Added.GetValue())), B = int32(Random() % uint32(Added.GetValue()));
			if (A != B && Mesh.IsVertexInstanceValid(FVertexInstanceID(A)) && Mesh.IsVertexInstanceValid(FVertexInstanceID(B)))
				Mesh.CreateTriangle(FPolygonGroupID(0), {Added, FVertexInstanceID(A), FVertexInstanceID(B)});
		}
		else
		{
			// Only an instance that no triangle uses may be picked, because deleting one in use
			// would leave a triangle pointing at a missing corner.
			const int32 Instance =
				PickValid(Mesh.VertexInstances().GetArraySize(),
						  [&](int32 Id)
						  {
							  return Mesh.IsVertexInstanceValid(FVertexInstanceID(Id)) &&
									 Mesh.GetVertexInstanceConnectedTriangleIDs(FVertexInstanceID(Id)).Num() == 0;
						  });
			if (Instance != INDEX_NONE)
				Mesh.DeleteVertexInstance(FVertexInstanceID(Instance));
		}
	}
	const TArray<uint8> Bytes = SaveDescriptionBytes(Mesh);
	FMeshDescription Loaded;
	FMemoryReader Reader(Bytes);
	Loaded.Serialize(Reader);
	ASSERT_FALSE(Reader.IsError());
	// Equality comes first because the loops below use the ids of the edited mesh to query the
	// loaded one.
	ASSERT_TRUE(Loaded == Mesh);
	for (const FVertexID Vertex : Mesh.Vertices().GetElementIDs())
	{
		ExpectSameLinks(Mesh.GetVertexVertexInstanceIDs(Vertex), Loaded.GetVertexVertexInstanceIDs(Vertex), "vertex", Vertex);
		ExpectSameLinks(Mesh.GetVertexConnectedEdgeIDs(Vertex), Loaded.GetVertexConnectedEdgeIDs(Vertex), "vertex", Vertex);
	}
	for (const FVertexInstanceID Instance : Mesh.VertexInstances().GetElementIDs())
		ExpectSameLinks(Mesh.GetVertexInstanceConnectedTriangleIDs(Instance),
						Loaded.GetVertexInstanceConnectedTriangleIDs(Instance), "instance", Instance);
	for (const FEdgeID Edge : Mesh.Edges().GetElementIDs())
		ExpectSameLinks(Mesh.GetEdgeConnectedTriangleIDs(Edge), Loaded.GetEdgeConnectedTriangleIDs(Edge), "edge", Edge);
	for (const FPolygonID Polygon : Mesh.Polygons().GetElementIDs())
		ExpectSameLinks(Mesh.GetPolygonTriangles(Polygon), Loaded.GetPolygonTriangles(Polygon), "polygon", Polygon);
	ExpectSameLinks(Mesh.GetPolygonGroupPolygonIDs(FPolygonGroupID(0)), Loaded.GetPolygonGroupPolygonIDs(FPolygonGroupID(0)),
					"group", 0);
	// Guards against a run that deletes nearly everything and then compares next to nothing.
	EXPECT_GT(Mesh.GetNumTriangles(), 20);
}
