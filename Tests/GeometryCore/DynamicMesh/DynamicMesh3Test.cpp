/*
 * Exercises FDynamicMesh3 through edits that must keep its vertices, edges and triangles in
 * agreement: appending, removing, reversing, copying, moving and collapsing edges. A test
 * typically builds a small mesh, edits it, checks ids and counts worked out by hand, and hands the
 * result to ExpectConsistentTopology, which cross-checks the links between elements. The expected
 * numbers rely on ids being given out in append order from 0. Attribute overlays and material ids
 * are checked alongside, since they must follow the same edits.
 */
#include "DynamicMesh/DynamicMesh3.h"
#include "GeometryTestMeshes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using namespace UE::Geometry;

namespace
{

// Every edge has one or two triangles and is listed by both its vertices; every triangle's edges join its corners.
void ExpectConsistentTopology(const FDynamicMesh3& Mesh)
{
	int32 Edges = 0;
	for (int32 E : Mesh.EdgeIndicesItr())
	{
		++Edges;
		const FDynamicMeshEdge Edge = Mesh.GetEdge(E);
		// Slot A must hold a triangle, while slot B may be InvalidID for an edge on the border.
		ASSERT_TRUE(Mesh.IsTriangle(Edge.Tri.A));
		EXPECT_TRUE(Edge.Tri.B == FDynamicMesh3::InvalidID || Mesh.IsTriangle(Edge.Tri.B));
		// Looking the edge up by its ends must lead back to the same id, so two edges joining the
		// same pair of vertices would fail here too.
		EXPECT_EQ(Mesh.FindEdge(Edge.Vert.A, Edge.Vert.B), E);
	}
	EXPECT_EQ(Edges, Mesh.EdgeCount());
	int32 Triangles = 0;
	for (int32 T : Mesh.TriangleIndicesItr())
	{
		++Triangles;
		const FIndex3i V = Mesh.GetTriangle(T);
		const FIndex3i E = Mesh.GetTriEdges(T);
		for (int32 K = 0; K < 3; ++K)
		{
			ASSERT_TRUE(Mesh.IsVertex(V[K]));
			// Edge K joins corners K and K + 1, wrapping round: edge 2 joins corners 2 and 0.
			EXPECT_EQ(Mesh.FindEdge(V[K], V[(K + 1) % 3]), E[K]);
			EXPECT_TRUE(Mesh.GetEdgeT(E[K]).Contains(T));
		}
	}
	EXPECT_EQ(Triangles, Mesh.TriangleCount());
}

// Returns a copy, so a caller can walk the list while collapses change the mesh's own.
std::vector<int32> EdgesOfVertex(const FDynamicMesh3& Mesh, int32 Vertex)
{
	const TArrayView<const int32> Edges = Mesh.GetVtxEdges(Vertex);
	return std::vector<int32>(Edges.begin(), Edges.end());
}

} // namespace

TEST(FDynamicMesh3, AppendTriangleRefusesInvalidDuplicateAndNonManifoldTriangles)
{
	FDynamicMesh3 Mesh;
	Mesh.EnableTriangleGroups();
	for (int32 I = 0; I < 5; ++I)
	{
		Mesh.AppendVertex(FVector3d(I, I * I, 0.5 * I));
	}
	EXPECT_EQ(Mesh.AppendTriangle(FIndex3i(0, 1, 2), 7), 0);
	// Runs along edge 0-1 against the first triangle's direction, and fills that edge's second and
	// last place.
	EXPECT_EQ(Mesh.AppendTriangle(FIndex3i(1, 0, 3), 8), 1);
	const uint64 Stamp = Mesh.GetChangeStamp();
	struct FCase
	{
		FIndex3i Triangle;
		int32 Expected;
	};
	// In order: an unknown vertex, a negative one, a repeated corner, a third triangle on edge
	// 0-1, then the first triangle rotated and reversed. The last two also use the full edge 0-1,
	// so the duplicate must be reported ahead of the non-manifold edge.
	const FCase Cases[] = {
		{FIndex3i(0, 1, 9), FDynamicMesh3::InvalidID},			 {FIndex3i(-1, 1, 2), FDynamicMesh3::InvalidID},
		{FIndex3i(2, 2, 3), FDynamicMesh3::InvalidID},			 {FIndex3i(0, 1, 4), FDynamicMesh3::NonManifoldID},
		{FIndex3i(1, 2, 0), FDynamicMesh3::DuplicateTriangleID}, {FIndex3i(0, 2, 1), FDynamicMesh3::DuplicateTriangleID},
	};
	for (const FCase& Case : Cases)
	{
		EXPECT_EQ(Mesh.AppendTriangle(Case.Triangle), Case.Expected);
	}
	EXPECT_EQ(Mesh.TriangleCount(), 2);
	// Two triangles have six sides, and sharing 0-1 leaves five edges.
	EXPECT_EQ(Mesh.EdgeCount(), 5);
	// Refused triangles must not count as a change, so the stamp taken after the two good ones
	// still holds.
	EXPECT_EQ(Mesh.GetChangeStamp(), Stamp);
	EXPECT_EQ(Mesh.GetTriangleGroup(0), 7);
	EXPECT_EQ(Mesh.GetTriangleGroup(1), 8);
	// One past the largest group in use, 8.
	EXPECT_EQ(Mesh.MaxGroupID(), 9);
	ExpectConsistentTopology(Mesh);
}

TEST(FDynamicMesh3, RemovedElementsLeaveHolesAndIdsStayAscending)
{
	FDynamicMesh3 Mesh;
	TWGeometryTest::MakeGrid(Mesh, 3);
	ASSERT_EQ(Mesh.TriangleCount(), 18);
	EXPECT_EQ(Mesh.RemoveTriangle(4), EMeshResult::Ok); // the only triangle at corner vertex 3
	EXPECT_EQ(Mesh.RemoveTriangle(4), EMeshResult::Failed_NotATriangle);
	EXPECT_EQ(Mesh.RemoveTriangle(0), EMeshResult::Ok);
	EXPECT_EQ(Mesh.RemoveTriangle(1), EMeshResult::Ok); // leaves corner vertex 0 unused as well
	EXPECT_FALSE(Mesh.IsVertex(0));
	EXPECT_FALSE(Mesh.IsVertex(3));
	EXPECT_EQ(Mesh.VertexCount(), 14);
	// The maximum is one past the highest id, not a count, so it stays at 16 although two vertices
	// are gone.
	EXPECT_EQ(Mesh.MaxVertexID(), 16);
	EXPECT_EQ(Mesh.TriangleCount(), 15);
	EXPECT_EQ(Mesh.MaxTriangleID(), 18);
	const TArray<int32> Ids = Mesh.TriangleIndicesItr();
	ASSERT_EQ(Ids.Num(), 15);
	EXPECT_EQ(Ids[0], 2);
	EXPECT_EQ(Ids[1], 3);
	EXPECT_EQ(Ids[2], 5);
	// Ids 0, 1 and 4 are free, yet the new triangle gets 18: holes are not refilled.
	EXPECT_EQ(Mesh.AppendTriangle(FIndex3i(1, 5, 4)), 18);
	EXPECT_FALSE(Mesh.IsClosed());
	ExpectConsistentTopology(Mesh);
}

TEST(FDynamicMesh3, NormalsFollowTheEngineWindingAndReverseOrientationFlipsThem)
{
	FDynamicMesh3 Mesh;
	Mesh.AppendVertex(FVector3d(0, 0, 0));
	Mesh.AppendVertex(FVector3d(2, 0, 0));
	Mesh.AppendVertex(FVector3d(0, 2, 0));
	const int32 T = Mesh.AppendTriangle(0, 1, 2);
	// The right-handed product of the two sides from vertex 0 is (0, 0, 4). The mesh's normal
	// points the opposite way, and the area is half that length, 2.
	EXPECT_EQ(Mesh.GetTriNormal(T), FVector3d(0, 0, -1));
	EXPECT_DOUBLE_EQ(Mesh.GetTriArea(T), 2.0);

	Mesh.EnableAttributes();
	FDynamicMeshNormalOverlay* Normals = Mesh.Attributes()->PrimaryNormals();
	FDynamicMeshUVOverlay* UVs = Mesh.Attributes()->PrimaryUV();
	const int32 N0 = Normals->AppendElement(FVector3f(0, 0, -1));
	const int32 N1 = Normals->AppendElement(FVector3f(0, 0, -1));
	const int32 N2 = Normals->AppendElement(FVector3f(0, 0, -1));
	EXPECT_TRUE(Normals->SetTriangle(T, FIndex3i(N0, N1, N2)));
	EXPECT_FALSE(UVs->IsSetTriangle(T));
	EXPECT_EQ(UVs->GetTriangle(T), FIndex3i::Invalid());
	const int32 U0 = UVs->AppendElement(FVector2f(0, 0));
	const int32 U1 = UVs->AppendElement(FVector2f(1, 0));
	EXPECT_FALSE(UVs->SetTriangle(T, FIndex3i(U0, U1, U1))) << "one element cannot sit on two vertices";
	EXPECT_FALSE(UVs->SetTriangle(T, FIndex3i(U0, U1, 99)));
	const int32 U2 = UVs->AppendElement(FVector2f(0, 1));
	EXPECT_TRUE(UVs->SetTriangle(T, FIndex3i(U0, U1, U2)));
	// An element takes its parent vertex from the corner it is set on; U1 sits on corner 1, which
	// is vertex 1.
	EXPECT_EQ(UVs->GetParentVertex(U1), 1);
	Mesh.Attributes()->EnableMaterialID();
	Mesh.Attributes()->GetMaterialID()->SetValue(T, 3);

	Mesh.ReverseOrientation();
	EXPECT_EQ(Mesh.GetTriangle(T), FIndex3i(0, 2, 1));
	EXPECT_EQ(Mesh.GetTriNormal(T), FVector3d(0, 0, 1));
	// The element triple swaps its last two entries just as the corners do, so each UV stays on
	// its vertex.
	EXPECT_EQ(UVs->GetTriangle(T), FIndex3i(U0, U2, U1));
	EXPECT_EQ(Normals->GetElement(N0), FVector3f(0, 0, 1));
	EXPECT_EQ(Mesh.Attributes()->GetMaterialID()->GetValue(T), 3);
	ExpectConsistentTopology(Mesh);

	const FDynamicMesh3 Copy = Mesh;
	// The copy was taken before these edits, so any value shared between the two meshes would show
	// up in it.
	Mesh.Attributes()->GetMaterialID()->SetValue(T, 5);
	UVs->SetElement(U0, FVector2f(7, 7));
	EXPECT_EQ(Copy.Attributes()->GetMaterialID()->GetValue(T), 3);
	EXPECT_EQ(Copy.Attributes()->PrimaryUV()->GetElement(U0), FVector2f(0, 0));
	EXPECT_EQ(Copy.Attributes()->PrimaryUV()->GetTriangle(T), FIndex3i(U0, U2, U1));

	// A moved mesh keeps working attributes; the source is left empty.
	FDynamicMesh3 Moved = MoveTemp(Mesh);
	EXPECT_EQ(Mesh.TriangleCount(), 0);
	EXPECT_FALSE(Mesh.HasAttributes());
	ASSERT_TRUE(Moved.HasAttributes());
	// An overlay refers back to its mesh, so the move has to redirect it. Otherwise the
	// SetTriangle call below would work against the emptied source.
	EXPECT_EQ(Moved.Attributes()->PrimaryUV()->GetParentMesh(), &Moved);
	EXPECT_TRUE(Moved.Attributes()->PrimaryUV()->SetTriangle(T, FIndex3i(U0, U2, U1)));
	EXPECT_EQ(Moved.Attributes()->GetMaterialID()->GetValue(T), 5);
}

TEST(FDynamicMesh3, CollapseKeepsSurvivorsAndRefusesToBreakTopology)
{
	FDynamicMesh3 Sphere;
	Sphere.EnableTriangleGroups();
	TWGeometryTest::MakeSphere(Sphere, 3);
	for (int32 T : Sphere.TriangleIndicesItr())
	{
		// Storing the id in the group lets the loop after the collapse prove that each surviving
		// triangle kept its own data.
		Sphere.SetTriangleGroup(T, 100 + T);
	}
	const FIndex2i Edge = Sphere.GetEdgeV(Sphere.EdgeIndicesItr()[10]);
	const int32 Before = Sphere.TriangleCount();
	FEdgeCollapseInfo Info;
	ASSERT_EQ(Sphere.CollapseEdge(Edge.A, Edge.B, Info), EMeshResult::Ok);
	// On a closed mesh an edge has two triangles, and both vanish with it. The first vertex passed
	// is kept and the second removed.
	EXPECT_EQ(Sphere.TriangleCount(), Before - 2);
	EXPECT_FALSE(Sphere.IsVertex(Edge.B));
	EXPECT_TRUE(Sphere.IsClosed());
	for (int32 T : Sphere.TriangleIndicesItr())
	{
		EXPECT_EQ(Sphere.GetTriangleGroup(T), 100 + T);
	}
	ExpectConsistentTopology(Sphere);

	FDynamicMesh3 Tetrahedron;
	for (int32 I = 0; I < 4; ++I)
	{
		Tetrahedron.AppendVertex(FVector3d(I == 1, I == 2, I == 3));
	}
	Tetrahedron.AppendTriangle(0, 1, 2);
	Tetrahedron.AppendTriangle(0, 3, 1);
	Tetrahedron.AppendTriangle(1, 3, 2);
	Tetrahedron.AppendTriangle(2, 3, 0);
	ASSERT_TRUE(Tetrahedron.IsClosed());
	// Joining 0 and 1 would remove two triangles and leave the other two on the same corners 0, 2
	// and 3.
	EXPECT_NE(Tetrahedron.CollapseEdge(0, 1, Info), EMeshResult::Ok);
	EXPECT_EQ(Tetrahedron.TriangleCount(), 4);
	EXPECT_EQ(Tetrahedron.CollapseEdge(0, 0, Info), EMeshResult::Failed_NotAnEdge);
}

// Collapsing inside a UV island joins the removed vertex's element into the kept one's, so no false seam appears,
// while a real seam at the kept vertex stays.
TEST(FDynamicMesh3, CollapseJoinsElementsInsideAnIslandAndKeepsSeams)
{
	FDynamicMesh3 Mesh;
	TWGeometryTest::MakeGrid(Mesh, 4, 4.0);
	TWGeometryTest::AddTwoUVIslands(Mesh, 2.0);
	ASSERT_EQ(TWGeometryTest::CountSeamEdges(Mesh), 4);
	// (1, 1) into the seam vertex (2, 1), then (3, 3) into (3, 2) inside the right island.
	FEdgeCollapseInfo Info;
	// Vertex ids run along x in rows of five, so (2, 1) is 2 + 5 * 1 = 7 and (1, 1) is 6.
	ASSERT_EQ(Mesh.CollapseEdge(7, 6, Info), EMeshResult::Ok);
	ASSERT_EQ(Mesh.CollapseEdge(13, 18, Info), EMeshResult::Ok);
	EXPECT_EQ(TWGeometryTest::CountSeamEdges(Mesh), 4);
	const FDynamicMeshUVOverlay* UVs = Mesh.Attributes()->PrimaryUV();
	TArray<int32> SeamVertexElements;
	for (int32 T : Mesh.TriangleIndicesItr())
	{
		const FIndex3i V = Mesh.GetTriangle(T);
		const FIndex3i E = UVs->GetTriangle(T);
		for (int32 K = 0; K < 3; ++K)
		{
			EXPECT_EQ(UVs->GetParentVertex(E[K]), V[K]);
			if (V[K] == 7)
			{
				SeamVertexElements.AddUnique(E[K]);
			}
		}
	}
	// Vertex 7 lies on the seam and needs one element per island. One would mean the seam was
	// welded, three or more that a false seam appeared.
	EXPECT_EQ(SeamVertexElements.Num(), 2);
	ExpectConsistentTopology(Mesh);
}

// A vertex's edges stay in the order they were made, whether the vertex has a few or many (past the few kept in
// place), through removals, copies and moves; collapses onto a busy vertex keep the mesh consistent.
TEST(FDynamicMesh3, EdgeListsOfBusyVerticesKeepTheirOrder)
{
	constexpr int32 FanSize = 30;
	FDynamicMesh3 Fan;
	const int32 Centre = Fan.AppendVertex(FVector3d(0, 0, 0));
	for (int32 K = 0; K <= FanSize; ++K)
	{
		Fan.AppendVertex(FVector3d(std::cos(0.1 * K), std::sin(0.1 * K), 0.0));
	}
	std::vector<int32> Expected;
	for (int32 K = 1; K <= FanSize; ++K)
	{
		Fan.AppendTriangle(Centre, K, K + 1);
		// The first triangle makes the edges to vertices 1 and 2, every later one the edge to K + 1.
		if (K == 1)
		{
			// The order of the first two edges is read from the mesh, not assumed; from then on
			// only appending at the end is expected.
			Expected = EdgesOfVertex(Fan, Centre);
			ASSERT_EQ(Expected.size(), 2u);
			continue;
		}
		Expected.push_back(Fan.FindEdge(Centre, K + 1));
		ASSERT_EQ(EdgesOfVertex(Fan, Centre), Expected) << "after triangle " << K;
	}
	EXPECT_EQ(Fan.GetVtxEdgeCount(Centre), FanSize + 1);

	// The first triangle's removal drops the edge to vertex 1; the last one's the edge to the fan's end.
	const int32 ToFirstRimVertex = Fan.FindEdge(Centre, 1);
	// The edge's id had to be fetched beforehand, because this removal deletes the edge.
	Fan.RemoveTriangle(0);
	Expected.erase(std::find(Expected.begin(), Expected.end(), ToFirstRimVertex));
	Fan.RemoveTriangle(FanSize - 1);
	Expected.pop_back();
	EXPECT_EQ(EdgesOfVertex(Fan, Centre), Expected);
	FDynamicMesh3 Copied = Fan;
	EXPECT_EQ(EdgesOfVertex(Copied, Centre), Expected);
	const FDynamicMesh3 Moved = MoveTemp(Copied);
	EXPECT_EQ(EdgesOfVertex(Moved, Centre), Expected);
	ExpectConsistentTopology(Moved);

	// Collapses onto one vertex of a sphere make it busier each time.
	FEdgeCollapseInfo Info;
	FDynamicMesh3 Sphere;
	TWGeometryTest::MakeSphere(Sphere, 8);
	for (int32 Round = 0; Round < 40; ++Round)
	{
		bool bCollapsed = false;
		// A collapse may be refused, so neighbours are tried in turn. The loop stops at the first
		// success, since the copied list no longer matches the mesh. On a closed mesh, joining
		// vertices with a and b edges leaves a + b - 4, so 6 and 6 give 8.
		for (int32 E : EdgesOfVertex(Sphere, 0))
		{
			if (Sphere.CollapseEdge(0, Sphere.GetEdgeV(E).OtherElement(0), Info) == EMeshResult::Ok)
			{
				bCollapsed = true;
				break;
			}
		}
		ASSERT_TRUE(bCollapsed) << "round " << Round;
	}
	EXPECT_GT(Sphere.GetVtxEdgeCount(0), 14);
	EXPECT_TRUE(Sphere.IsClosed());
	ExpectConsistentTopology(Sphere);
}
