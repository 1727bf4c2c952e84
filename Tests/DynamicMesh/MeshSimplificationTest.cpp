/*
 * Checks the triangle-collapse simplifier on generated meshes, closed, open and degenerate. The
 * tests build a mesh, set options on a TMeshSimplification that edits this mesh in place through a
 * pointer, call SimplifyToTriangleCount and inspect what is left. Surviving vertices and triangles
 * are expected to keep their IDs, so results can be compared with a copy taken before the run.
 * ExpectManifold is the shared check of the topology, and the last test pins exact results by
 * hash.
 */
#include "MeshSimplification.h"
#include "GeometryTestMeshes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <tuple>

using namespace UE::Geometry;

namespace
{

// No edge with more than two triangles (guaranteed by the mesh's own checks), no two triangles on the same three
// vertices, closed meshes stay closed with Euler characteristic 2.
void ExpectManifold(const FDynamicMesh3& Mesh, bool bClosed)
{
	// Corners are sorted before they are stored, so two triangles on the same vertices count as
	// duplicates whatever their winding: (5, 2, 9) and (9, 2, 5) both become (2, 5, 9).
	std::set<std::tuple<int32, int32, int32>> Seen;
	for (int32 T : Mesh.TriangleIndicesItr())
	{
		FIndex3i V = Mesh.GetTriangle(T);
		int32 Sorted[3] = {V.A, V.B, V.C};
		std::sort(Sorted, Sorted + 3);
		EXPECT_TRUE(Seen.insert({Sorted[0], Sorted[1], Sorted[2]}).second) << "duplicate triangle " << T;
	}
	if (bClosed)
	{
		EXPECT_TRUE(Mesh.IsClosed());
		// The sum is 2 for a closed surface in one piece without handles; a tetrahedron gives 4 -
		// 6 + 4. Splitting the mesh in two would raise it to 4.
		EXPECT_EQ(Mesh.VertexCount() - Mesh.EdgeCount() + Mesh.TriangleCount(), 2);
	}
}

// Uses the triangle's own ID as its group, so the group alone tells later whether a surviving
// triangle kept its attribute.
void MakeGroupedSphere(FDynamicMesh3& Mesh)
{
	Mesh.EnableTriangleGroups();
	TWGeometryTest::MakeSphere(Mesh, 16, 1.0, 0.05, 3);
	for (int32 T : Mesh.TriangleIndicesItr())
	{
		Mesh.SetTriangleGroup(T, T);
	}
}

} // namespace

TEST(TMeshSimplification, MeetsTheTriangleCountStaysManifoldAndKeepsGroups)
{
	struct FCase
	{
		ESimplificationCollapseModes Mode;
		bool bRetainQuadricMemory;
		bool bPreventNormalFlips;
		bool bPreventTinyTriangles;
		int32 Target;
	};
	// The rows vary the collapse mode, the quadric memory and the two checks. The last target, 4,
	// is a tetrahedron, the smallest closed triangle mesh, so that row drives the collapse to its
	// limit.
	const FCase Cases[] = {
		{ESimplificationCollapseModes::MinimalQuadricPositionError, false, false, false, 200},
		{ESimplificationCollapseModes::MinimalQuadricPositionError, true, true, true, 100},
		{ESimplificationCollapseModes::AverageVertexPosition, false, true, false, 300},
		{ESimplificationCollapseModes::MinimalExistingVertexError, false, false, true, 50},
		{ESimplificationCollapseModes::MinimalQuadricPositionError, false, true, true, 4},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Target);
		FDynamicMesh3 Mesh;
		MakeGroupedSphere(Mesh);
		// The copy has to be taken before the simplifier runs, as Mesh itself is edited.
		const FDynamicMesh3 Original = Mesh;
		TMeshSimplification<TQuadricError<double>> Simplifier(&Mesh);
		Simplifier.CollapseMode = Case.Mode;
		Simplifier.bRetainQuadricMemory = Case.bRetainQuadricMemory;
		Simplifier.bPreventNormalFlips = Case.bPreventNormalFlips;
		Simplifier.bPreventTinyTriangles = Case.bPreventTinyTriangles;
		Simplifier.SimplifyToTriangleCount(Case.Target);
		EXPECT_LE(Mesh.TriangleCount(), Case.Target);
		EXPECT_GT(Mesh.TriangleCount(), 0);
		ExpectManifold(Mesh, true);
		for (int32 T : Mesh.TriangleIndicesItr())
		{
			// A collapse may remove triangles or change their corners, but it must not bring in an
			// ID that the source mesh lacked.
			ASSERT_TRUE(Original.IsTriangle(T));
			EXPECT_EQ(Mesh.GetTriangleGroup(T), T);
		}
		// The shape survives: every vertex stays near the unit sphere.
		if (Case.Target >= 50)
		{
			// The run down to 4 triangles is exempt: with so few vertices left, the position of
			// least error may lie well off the sphere.
			for (int32 V : Mesh.VertexIndicesItr())
			{
				EXPECT_NEAR(Mesh.GetVertex(V).Size(), 1.0, 0.25);
			}
		}
	}
}

TEST(TMeshSimplification, IsDeterministic)
{
	FDynamicMesh3 A, B;
	MakeGroupedSphere(A);
	MakeGroupedSphere(B);
	TMeshSimplification<TQuadricError<double>>(&A).SimplifyToTriangleCount(150);
	TMeshSimplification<TQuadricError<double>>(&B).SimplifyToTriangleCount(150);
	// The ID lists are compared first, and a mismatch ends the test, because the loops below look
	// up IDs of A in B.
	ASSERT_EQ(A.TriangleIndicesItr(), B.TriangleIndicesItr());
	for (int32 T : A.TriangleIndicesItr())
	{
		EXPECT_EQ(A.GetTriangle(T), B.GetTriangle(T));
	}
	for (int32 V : A.VertexIndicesItr())
	{
		// Positions must match exactly, without a tolerance, or the two runs did not do the same
		// arithmetic.
		EXPECT_EQ(A.GetVertex(V), B.GetVertex(V));
	}
}

TEST(TMeshSimplification, OpenBoundaryKeepsItsOutline)
{
	FDynamicMesh3 Mesh;
	TWGeometryTest::MakeGrid(Mesh, 20, 10.0);
	TMeshSimplification<TQuadricError<double>> Simplifier(&Mesh);
	Simplifier.bPreventNormalFlips = true;
	Simplifier.SimplifyToTriangleCount(40);
	EXPECT_LE(Mesh.TriangleCount(), 40);
	ExpectManifold(Mesh, false);
	double Area = 0.0;
	for (int32 T : Mesh.TriangleIndicesItr())
	{
		Area += Mesh.GetTriArea(T);
		// The grid's triangles face down the Z axis, so an unflipped normal has a Z close to -1.
		EXPECT_LT(Mesh.GetTriNormal(T).Z, -0.99) << "normal flipped";
	}
	// The sides are 10 long, so the area is 100. Together with the normals this shows that the
	// triangles still cover the square: a corner cut off would lower the sum and an overlap would
	// raise it.
	EXPECT_NEAR(Area, 100.0, 1e-6);
	const FAxisAlignedBox3d Bounds = Mesh.GetBounds();
	EXPECT_NEAR(Bounds.Width(), 10.0, 1e-9);
	EXPECT_NEAR(Bounds.Height(), 10.0, 1e-9);
}

// Fixed vertices (top cap) stay where they are, kept ones (a band below the equator) stay, and no edge between two
// constrained vertices goes; the rest simplifies as usual. With every vertex constrained nothing collapses.
TEST(TMeshSimplification, ExternalConstraintsHoldTheirVertices)
{
	FDynamicMesh3 Mesh;
	MakeGroupedSphere(Mesh);
	const FDynamicMesh3 Original = Mesh;
	FMeshConstraints Constraints;
	std::set<int32> Fixed, Kept;
	// By height, 0.7 is fixed, -0.1 is kept, and 0.3 or -0.5 is free. The loop takes each ID below
	// MaxVertexID as a live vertex, so it has to run before collapses open gaps in the IDs.
	for (int32 V = 0; V < Mesh.MaxVertexID(); ++V)
	{
		const double Z = Mesh.GetVertex(V).Z;
		if (Z > 0.6)
		{
			Fixed.insert(V);
			Constraints.SetOrUpdateVertexConstraint(V, FVertexConstraint(true, false));
		}
		else if (Z > -0.3 && Z < 0.0)
		{
			Kept.insert(V);
			// The second flag lets the vertex move. The checks below therefore ask of kept
			// vertices that they still exist, and of fixed ones also that their position is
			// unchanged.
			Constraints.SetOrUpdateVertexConstraint(V, FVertexConstraint(true, true));
		}
	}
	ASSERT_FALSE(Fixed.empty());
	ASSERT_FALSE(Kept.empty());
	// Held edges are remembered as vertex pairs, because a collapse may replace an edge ID while
	// the constrained vertices keep theirs.
	std::vector<FIndex2i> HeldEdges;
	for (int32 E = 0; E < Mesh.MaxEdgeID(); ++E)
	{
		const FIndex2i V = Mesh.GetEdgeV(E);
		if ((Fixed.count(V.A) || Kept.count(V.A)) && (Fixed.count(V.B) || Kept.count(V.B)))
		{
			HeldEdges.push_back(V);
		}
	}
	TMeshSimplification<TQuadricError<double>> Simplifier(&Mesh);
	Simplifier.bPreventNormalFlips = true;
	Simplifier.SetExternalConstraints(Constraints);
	Simplifier.SimplifyToTriangleCount(50);
	// The held vertices may stop the run above 50, so the test asks for less than half of the
	// triangles instead of the target.
	EXPECT_LT(Mesh.TriangleCount(), Original.TriangleCount() / 2);
	ExpectManifold(Mesh, true);
	for (int32 V : Fixed)
	{
		ASSERT_TRUE(Mesh.IsVertex(V));
		EXPECT_EQ(Mesh.GetVertex(V), Original.GetVertex(V));
	}
	for (int32 V : Kept)
	{
		EXPECT_TRUE(Mesh.IsVertex(V));
	}
	for (const FIndex2i& Edge : HeldEdges)
	{
		EXPECT_NE(Mesh.FindEdge(Edge.A, Edge.B), IndexConstants::InvalidID) << Edge.A << "-" << Edge.B;
	}

	// Starts again from the untouched copy, so an equal triangle count at the end means that not
	// one collapse happened.
	FDynamicMesh3 AllHeld = Original;
	FMeshConstraints Everything;
	for (int32 V = 0; V < AllHeld.MaxVertexID(); ++V)
	{
		Everything.SetOrUpdateVertexConstraint(V, FVertexConstraint(true, true));
	}
	TMeshSimplification<TQuadricError<double>> Held(&AllHeld);
	Held.SetExternalConstraints(Everything);
	Held.SimplifyToTriangleCount(50);
	EXPECT_EQ(AllHeld.TriangleCount(), Original.TriangleCount());
}

// On a plane every collapse costs nothing (or rounding noise, when the plane is tilted and far from the origin), so
// only the tie-breaks shape the result: it must thin out evenly instead of one vertex swallowing its neighbourhood.
TEST(TMeshSimplification, FlatGridsThinEvenlyToTheirTarget)
{
	struct FCase
	{
		bool bTilted;
		bool bPreventFlipsAndSlivers;
	};
	for (const FCase Case : {FCase{false, true}, FCase{false, false}, FCase{true, true}, FCase{true, false}})
	{
		SCOPED_TRACE(testing::Message() << "tilted " << Case.bTilted << ", flip and sliver checks "
										<< Case.bPreventFlipsAndSlivers);
		FDynamicMesh3 Mesh;
		TWGeometryTest::MakeGrid(Mesh, 60, 100.0);
		const FVector3d Offset(1234.5, -987.25, 321.125);
		// U and V are perpendicular unit vectors, so the tilt is a rigid motion: lengths, areas
		// and angles stay as in the flat grid, and the same limits hold for both.
		const FVector3d U = Normalized(FVector3d(0.8, 0.36, -0.48)), V = Normalized(Cross(FVector3d(0.6, 0, 0.8), U));
		if (Case.bTilted)
		{
			for (int32 Vid : Mesh.VertexIndicesItr())
			{
				const FVector3d P = Mesh.GetVertex(Vid);
				Mesh.SetVertex(Vid, Offset + U * P.X + V * P.Y);
			}
		}
		// The sign of the normal does not matter, as it serves to measure a distance from the
		// plane that should be zero.
		const FVector3d Normal = Case.bTilted ? Normalized(Cross(U, V)) : FVector3d(0, 0, 1);
		const FVector3d Origin = Case.bTilted ? Offset : FVector3d::ZeroVector;
		const int32 Target = Mesh.TriangleCount() / 10;
		TMeshSimplification<TQuadricError<double>> Simplifier(&Mesh);
		Simplifier.bPreventNormalFlips = Case.bPreventFlipsAndSlivers;
		Simplifier.bPreventTinyTriangles = Case.bPreventFlipsAndSlivers;
		Simplifier.SimplifyToTriangleCount(Target);

		EXPECT_LE(Mesh.TriangleCount(), Target);
		// A collapse inside the mesh removes two triangles and one on the border removes one, so a
		// run can end just below its target, for example by going from Target + 1 to Target - 1.
		EXPECT_GE(Mesh.TriangleCount(), Target - 2);
		ExpectManifold(Mesh, false);
		int32 MaxValence = 0;
		for (int32 Vid : Mesh.VertexIndicesItr())
		{
			// A vertex that swallowed its neighbours would collect their edges, so the highest
			// valence exposes uneven thinning.
			MaxValence = std::max(MaxValence, Mesh.GetVtxEdges(Vid).Num());
			EXPECT_NEAR(Dot(Mesh.GetVertex(Vid) - Origin, Normal), 0.0, 1e-9);
		}
		EXPECT_LE(MaxValence, 10);
		double Area = 0.0, MinAngle = 180.0;
		for (int32 T : Mesh.TriangleIndicesItr())
		{
			FVector3d P[3];
			Mesh.GetTriVertices(T, P[0], P[1], P[2]);
			Area += Mesh.GetTriArea(T);
			for (int32 K = 0; K < 3; ++K)
			{
				// Both directions leave corner K; for K = 2 they run to corners 0 and 1. Rounding
				// can put the product of two unit vectors slightly above 1, where acos gives NaN,
				// hence the clamp below.
				const FVector3d A = Normalized(P[(K + 1) % 3] - P[K]), B = Normalized(P[(K + 2) % 3] - P[K]);
				MinAngle = std::min(MinAngle, std::acos(std::clamp(Dot(A, B), -1.0, 1.0)) * 180.0 / 3.14159265358979);
			}
		}
		EXPECT_NEAR(Area, 10000.0, 1e-6);
		EXPECT_GE(MinAngle, 10.0);
	}
}

TEST(TMeshSimplification, CancelStopsTheCollapseLoop)
{
	FDynamicMesh3 Mesh;
	MakeGroupedSphere(Mesh);
	const int32 Before = Mesh.TriangleCount();
	int32 Calls = 0;
	FProgressCancel Progress;
	// Polls one to three return false and later ones true, so the run gets some way before it is
	// stopped. Calls is captured by reference and has to outlive Progress, which in turn has to
	// outlive the simplifier's use of its pointer.
	Progress.CancelF = [&Calls]() { return ++Calls > 3; };
	TMeshSimplification<TQuadricError<double>> Simplifier(&Mesh);
	Simplifier.Progress = &Progress;
	Simplifier.SimplifyToTriangleCount(10);
	EXPECT_TRUE(Progress.Cancelled());
	// A count between the target and the start shows that collapses happened and were then cut
	// short.
	EXPECT_GT(Mesh.TriangleCount(), 10);
	EXPECT_LT(Mesh.TriangleCount(), Before);
	ExpectManifold(Mesh, true);
}

TEST(TMeshSimplification, StopsAboveAnUnreachableCount)
{
	FDynamicMesh3 Tetrahedron;
	for (int32 I = 0; I < 4; ++I)
	{
		// The comparisons become 0 or 1: vertex 0 is the origin, and 1, 2 and 3 lie one unit along
		// X, Y and Z.
		Tetrahedron.AppendVertex(FVector3d(I == 1, I == 2, I == 3));
	}
	// The four windings run along each of the six edges once in either direction, as a
	// consistently oriented closed mesh needs.
	Tetrahedron.AppendTriangle(0, 1, 2);
	Tetrahedron.AppendTriangle(0, 3, 1);
	Tetrahedron.AppendTriangle(1, 3, 2);
	Tetrahedron.AppendTriangle(2, 3, 0);
	// Collapsing an edge here would leave two triangles on the same three vertices, so the count
	// has to stay 4 although 2 was asked for.
	TMeshSimplification<TQuadricError<double>>(&Tetrahedron).SimplifyToTriangleCount(2);
	EXPECT_EQ(Tetrahedron.TriangleCount(), 4);
}

TEST(TMeshSimplification, SeamEdgesStayWhenSeamCollapseIsOff)
{
	FDynamicMesh3 Mesh;
	TWGeometryTest::MakeGrid(Mesh, 8, 8.0);
	TWGeometryTest::AddTwoUVIslands(Mesh, 4.0);
	const FDynamicMeshUVOverlay* UVs = Mesh.Attributes()->PrimaryUV();
	// The seam runs along X = 4 across eight cells of length 1, with one edge in each.
	ASSERT_EQ(TWGeometryTest::CountSeamEdges(Mesh), 8);
	TMeshSimplification<TQuadricError<double>> Simplifier(&Mesh);
	Simplifier.bAllowSeamCollapse = false;
	Simplifier.SimplifyToTriangleCount(8);
	int32 SeamVertices = 0;
	for (int32 V : Mesh.VertexIndicesItr())
	{
		// The seam lies on a whole number, so the exact comparison works, and a vertex pushed off
		// the line is not counted.
		SeamVertices += Mesh.GetVertex(V).X == 4.0 ? 1 : 0;
	}
	EXPECT_GE(SeamVertices, 2);
	EXPECT_GE(TWGeometryTest::CountSeamEdges(Mesh), 1);
	for (int32 T : Mesh.TriangleIndicesItr())
	{
		const FIndex3i V = Mesh.GetTriangle(T);
		const FIndex3i E = UVs->GetTriangle(T);
		for (int32 K = 0; K < 3; ++K)
		{
			// Element K of the UV triangle has to belong to corner K of the mesh triangle; a
			// collapse that updated one side and not the other would break this pairing.
			EXPECT_EQ(UVs->GetParentVertex(E[K]), V[K]);
		}
	}
}

TEST(TMeshSimplification, DegenerateMeshesNeverCrash)
{
	FDynamicMesh3 Empty;
	TMeshSimplification<TQuadricError<double>>(&Empty).SimplifyToTriangleCount(10);
	EXPECT_EQ(Empty.TriangleCount(), 0);

	// Zero-area triangles (all corners on one line or on one point) and an isolated triangle.
	FDynamicMesh3 Flat;
	Flat.EnableTriangleGroups();
	for (int32 I = 0; I < 6; ++I)
	{
		// Vertices 0 to 3 lie at X = 0 to 3, while 4 and 5 fall on the origin with vertex 0, so
		// triangle (0, 4, 5) is a single point.
		Flat.AppendVertex(FVector3d(I < 4 ? double(I) : 0.0, 0, 0));
	}
	Flat.AppendVertex(FVector3d(5, 5, 5));
	Flat.AppendTriangle(0, 1, 2, 1);
	Flat.AppendTriangle(2, 1, 3, 2);
	Flat.AppendTriangle(0, 4, 5, 3);
	Flat.AppendTriangle(1, 6, 3, 4);
	TMeshSimplification<TQuadricError<double>> Simplifier(&Flat);
	Simplifier.bPreventNormalFlips = true;
	Simplifier.bPreventTinyTriangles = true;
	Simplifier.SimplifyToTriangleCount(1);
	EXPECT_GE(Flat.TriangleCount(), 1);
	ExpectManifold(Flat, false);
}

namespace
{

// A closed double cone: two apexes of valence Sides on a ring of Sides vertices, slightly uneven so that costs differ.
void MakeBicone(FDynamicMesh3& Mesh, int32 Sides)
{
	const int32 Top = Mesh.AppendVertex(FVector3d(0, 0, 1));
	const int32 Bottom = Mesh.AppendVertex(FVector3d(0, 0, -1));
	for (int32 K = 0; K < Sides; ++K)
	{
		const double Angle = 2.0 * 3.14159265358979 * K / Sides;
		// The remainder cycles through 0, 2, 4, 1, 3, which gives the radii 1.00, 1.04, 1.08, 1.02
		// and 1.06 before it repeats.
		const double Radius = 1.0 + 0.1 * ((K * 7) % 5) / 5.0;
		Mesh.AppendVertex(FVector3d(Radius * std::cos(Angle), Radius * std::sin(Angle), 0.0));
	}
	for (int32 K = 0; K < Sides; ++K)
	{
		// Ring IDs start at 2, after the two apexes, so the mesh must be empty on entry. The
		// modulo closes the ring: with 40 sides, K = 39 joins vertex 41 to vertex 2.
		const int32 A = 2 + K, B = 2 + (K + 1) % Sides;
		// The upper triangle runs along the ring edge from B to A and the lower one from A to B,
		// which keeps the orientation consistent across the edge.
		Mesh.AppendTriangle(Top, B, A);
		Mesh.AppendTriangle(Bottom, A, B);
	}
}

// FNV-1a over every surviving vertex (id and position bits) and triangle (id, corners, group), in id order.
uint64 HashSimplifiedMesh(const FDynamicMesh3& Mesh)
{
	uint64 Hash = 14695981039346656037ull;
	auto Mix = [&Hash](const void* Data, size_t Size)
	{
		for (size_t Byte = 0; Byte < Size; ++Byte)
		{
			Hash = (Hash ^ static_cast<const uint8*>(Data)[Byte]) * 1099511628211ull;
		}
	};
	for (int32 V : Mesh.VertexIndicesItr())
	{
		// The position is hashed as raw bytes, so even a change in the last bit of one coordinate
		// shows up.
		const FVector3d P = Mesh.GetVertex(V);
		Mix(&V, sizeof(V));
		Mix(&P, sizeof(P));
	}
	for (int32 T : Mesh.TriangleIndicesItr())
	{
		const FIndex3i Corners = Mesh.GetTriangle(T);
		const int32 Group = Mesh.GetTriangleGroup(T);
		Mix(&T, sizeof(T));
		Mix(&Corners, sizeof(Corners));
		Mix(&Group, sizeof(Group));
	}
	return Hash;
}

} // namespace

// The collapse order decides every proxy the plug-in builds, and through it the decomposition of dense meshes: these
// results were recorded once and must not change when the simplifier's queue or the mesh's topology code do.
TEST(TMeshSimplification, KeepsItsRecordedResults)
{
	struct FCase
	{
		const char* Name;
		// This is a plain function pointer, so the lambdas in the table cannot capture anything.
		void (*Make)(FDynamicMesh3&);
		int32 Target;
		uint64 Expected;
	};
	const FCase Cases[] = {
		{"noisy sphere", [](FDynamicMesh3& Mesh) { MakeGroupedSphere(Mesh); }, 150, 0x6606d41e89f5a9cfull},
		{"flat grid (ties)", [](FDynamicMesh3& Mesh) { TWGeometryTest::MakeGrid(Mesh, 30, 10.0); }, 180, 0xf6abca97480f63fdull},
		{"double cone (valence 40)", [](FDynamicMesh3& Mesh) { MakeBicone(Mesh, 40); }, 12, 0x3f210159bbbcaa41ull},
	};
	for (const FCase& Case : Cases)
	{
		FDynamicMesh3 Mesh;
		Case.Make(Mesh);
		TMeshSimplification<TQuadricError<double>> Simplifier(&Mesh);
		Simplifier.bPreventNormalFlips = true;
		Simplifier.bPreventTinyTriangles = true;
		Simplifier.SimplifyToTriangleCount(Case.Target);
		EXPECT_LE(Mesh.TriangleCount(), Case.Target) << Case.Name;
		// On failure the actual hash is printed in hex, the form used in the table.
		EXPECT_EQ(HashSimplifiedMesh(Mesh), Case.Expected) << Case.Name << ": " << std::hex << HashSimplifiedMesh(Mesh);
	}
}
