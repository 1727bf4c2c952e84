/*
 * These tests drive FTWMeshAdapter::CleanupMesh on small meshes built in code and check the output
 * mesh together with the counts, notes and error in the report. They follow a mesh through input
 * checks, welding, triangle removal, and then the optional topology pass with vertex splitting and
 * hole capping. Settings chooses how far a run goes, and the two Expect helpers check what any
 * good result must satisfy. The last test runs the same work under a cancellation token, next to
 * the manifold check, the fan split and the spatial trees.
 */
#include "Core/Mesh/TWMeshSpatialTrees.h"
#include "Core/Mesh/TWMeshAdapter.h"
#include "Core/Mesh/TWMeshFixtures.h"
#include "TWCancellationToken.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
// The base options from which tests change single fields. Several expected results rest on these
// numbers: the weld offsets are chosen around 1e-5 and the tube sizes around the limit of 128
// edges.
FTWMeshCleanupSettings Settings(bool bRepairTopology, bool bCapHoles)
{
	FTWMeshCleanupSettings Result;
	Result.WeldTolerance = 1e-5;
	Result.MinTriangleArea = 1e-10;
	Result.MaxBoundaryLoopEdges = 128;
	Result.bRepairTopology = bRepairTopology;
	Result.bCapHoles = bCapHoles;
	return Result;
}

// Inputs may leave attribute arrays empty, but a cleaned mesh must have one entry per triangle,
// and one source id per vertex.
void ExpectAllArraysFilled(const FTWMesh& Mesh)
{
	EXPECT_EQ(Mesh.MaterialSlots.Num(), Mesh.Triangles.Num());
	EXPECT_EQ(Mesh.Polygroups.Num(), Mesh.Triangles.Num());
	EXPECT_EQ(Mesh.UVIslands.Num(), Mesh.Triangles.Num());
	EXPECT_EQ(Mesh.SourceTriangleIds.Num(), Mesh.Triangles.Num());
	EXPECT_EQ(Mesh.SourceVertexIds.Num(), Mesh.Vertices.Num());
}

// CheckManifold also accepts edges used once, as on an open boundary, so closure needs the extra
// loop over the use counts. The ASSERT leaves only this helper; the calling test goes on.
void ExpectCleanedMeshClosed(const FTWMesh& Mesh)
{
	TMap<FIntPoint, FTWMeshEdgeUse> Edges;
	FString Error;
	ASSERT_TRUE(Mesh.CheckManifold(Edges, Error)) << *Error;
	for (const TPair<FIntPoint, FTWMeshEdgeUse>& Edge : Edges)
	{
		EXPECT_EQ(Edge.Value.UseCount, 2);
	}
}

// The smallest valid input, with area 0.5 and no attributes or source ids set. Tests break one
// thing in it at a time.
FTWMesh OneTriangle()
{
	FTWMesh Mesh;
	Mesh.Vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
	Mesh.Triangles = {{0, 1, 2}};
	return Mesh;
}
} // namespace

TEST(FTWMeshCleanup, InvalidInputFailsBeforeAnyWork)
{
	const double NaN = std::numeric_limits<double>::quiet_NaN();
	struct FCase
	{
		const char* Name;
		double WeldTolerance;
		double MinTriangleArea;
		int32 MaxBoundaryLoopEdges;
		bool bEmptyMesh;
	};
	// Each row spoils one value and keeps the others valid, so a failure points to a single check.
	// NaN has its own rows because every ordered comparison with it is false, which a plain range
	// test can miss. A loop limit of 2 is refused since no polygon has fewer than three edges.
	const FCase Cases[] = {
		{"negative tolerance", -1.0, 1e-10, 128, false},
		{"NaN tolerance", NaN, 1e-10, 128, false},
		{"NaN area", 1e-5, NaN, 128, false},
		{"infinite area", 1e-5, INFINITY, 128, false},
		{"loop limit 2", 1e-5, 1e-10, 2, false},
		{"no geometry", 1e-5, 1e-10, 128, true},
	};
	for (const FCase& Case : Cases)
	{
		FTWMeshCleanupSettings Options = Settings(true, true);
		Options.WeldTolerance = Case.WeldTolerance;
		Options.MinTriangleArea = Case.MinTriangleArea;
		Options.MaxBoundaryLoopEdges = Case.MaxBoundaryLoopEdges;
		const FTWMesh Input = Case.bEmptyMesh ? FTWMesh() : OneTriangle();
		// Starting from a full box makes any write to the output visible: its 12 triangles must
		// still be there after the failure.
		FTWMesh Output = TWMeshFixtures::MakeBox();
		FTWMeshCleanupReport Report;
		// A leftover note shows that the report is reset even when the call fails at once.
		Report.Notes.Add(TEXT("stale"));
		EXPECT_FALSE(FTWMeshAdapter::CleanupMesh(Input, Output, Report, Options)) << Case.Name;
		EXPECT_EQ(Report.Error, TEXT("Mesh cleanup requires geometry and valid tolerances.")) << Case.Name;
		EXPECT_TRUE(Report.Notes.IsEmpty());
		EXPECT_EQ(Output.Triangles.Num(), 12) << "the out mesh is left as it was";
	}

	FTWMesh Mismatched = OneTriangle();
	// Four ids for three vertices. An empty array would be accepted, but a filled one must match
	// in length.
	Mismatched.SourceVertexIds = {0, 1, 2, 3};
	FTWMesh Output;
	FTWMeshCleanupReport Report;
	EXPECT_FALSE(FTWMeshAdapter::CleanupMesh(Mismatched, Output, Report, Settings(false, false)));
	EXPECT_EQ(Report.Error, TEXT("Mesh source-map or attribute length mismatch."));

	FTWMesh Far = OneTriangle();
	// The allowed range depends on the tolerance: here the coordinate is 1e35 times the weld
	// tolerance of 1e-5.
	Far.Vertices[2] = FVector3d(1e30, 0, 0);
	EXPECT_FALSE(FTWMeshAdapter::CleanupMesh(Far, Output, Report, Settings(false, false)));
	EXPECT_EQ(Report.Error, TEXT("Mesh coordinate range is invalid for the requested weld tolerance."));

	FTWMesh BadIndex = OneTriangle();
	// Vertices run from 0 to 2, so index 3 is just past the end. The valid first triangle means
	// that the check has to look at later ones too.
	BadIndex.Triangles.Add(FIntVector3(0, 1, 3));
	EXPECT_FALSE(FTWMeshAdapter::CleanupMesh(BadIndex, Output, Report, Settings(false, false)));
	EXPECT_EQ(Report.Error, TEXT("Triangle has an invalid vertex index."));
	// Output was shared by the three failing calls above, so none of them wrote vertices to it.
	EXPECT_TRUE(Output.Vertices.IsEmpty());
}

TEST(FTWMeshCleanup, WeldsWithinTheToleranceAgainstTheFirstPosition)
{
	struct FCase
	{
		double Tolerance;
		double Offset; // of vertex 1 from vertex 0 along X
		bool bMerged;
	};
	// The limit is inclusive: an offset equal to the tolerance still merges. A tolerance of 0
	// merges equal positions and nothing else.
	const FCase Cases[] = {
		{1e-5, 0.5e-5, true}, {1e-5, 2e-5, false}, {1e-5, 1e-5, true}, {0.0, 0.0, true}, {0.0, 1e-9, false},
	};
	for (const FCase& Case : Cases)
	{
		// Triangle 1 repeats triangle 0 once vertex 1 has welded into vertex 0.
		FTWMesh Input;
		Input.Vertices = {{0, 0, 0}, {Case.Offset, 0, 0}, {1, 0, 0}, {0, 1, 0}};
		Input.Triangles = {{0, 2, 3}, {1, 2, 3}};
		Input.SourceVertexIds = {10, 11, 12, 13};
		FTWMeshCleanupSettings Options = Settings(false, false);
		Options.WeldTolerance = Case.Tolerance;
		FTWMesh Output;
		FTWMeshCleanupReport Report;
		ASSERT_TRUE(FTWMeshAdapter::CleanupMesh(Input, Output, Report, Options)) << *Report.Error;
		EXPECT_EQ(Report.WeldedVertices, Case.bMerged ? 1 : 0) << Case.Offset;
		EXPECT_EQ(Report.RemovedTriangles, Case.bMerged ? 1 : 0) << Case.Offset;
		EXPECT_EQ(Output.Vertices.Num(), Case.bMerged ? 3 : 4);
		// After a merge the vertices with ids 10, 12 and 13 remain, so slot 1 holds 12. Without a
		// merge all four stay and slot 1 holds 11.
		EXPECT_EQ(Output.SourceVertexIds[1], Case.bMerged ? 12 : 11);
	}

	// Merging does not chain: 1.6e-5 is measured against the first vertex, not the second.
	FTWMesh Line;
	// Vertex 1 lies 0.8e-5 from vertex 0 and merges. Vertex 2 is only 0.8e-5 from vertex 1 but
	// 1.6e-5 from vertex 0, over the limit, so it stays. The survivors 0, 2, 3, 4 are renumbered 0
	// to 3, which turns triangle (2, 3, 4) into (1, 2, 3).
	Line.Vertices = {{0, 0, 0}, {0.8e-5, 0, 0}, {1.6e-5, 0, 0}, {0, 1, 0}, {0, 0, 1}};
	Line.Triangles = {{0, 3, 4}, {2, 3, 4}};
	FTWMesh Output;
	FTWMeshCleanupReport Report;
	ASSERT_TRUE(FTWMeshAdapter::CleanupMesh(Line, Output, Report, Settings(false, false)));
	EXPECT_EQ(Report.WeldedVertices, 1);
	EXPECT_EQ(Output.Vertices.Num(), 4);
	EXPECT_EQ(Output.Triangles, (TArray<FIntVector3>{{0, 2, 3}, {1, 2, 3}}));
}

TEST(FTWMeshCleanup, DropsCollapsedTinyAndRepeatedTrianglesKeepingAttributes)
{
	FTWMesh Input;
	Input.Vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {2, 0, 0}, {0, 0, 1e-6}};
	Input.Triangles = {
		{0, 1, 2}, // kept
		{0, 1, 3}, // three distinct corners on one line: zero area
		{2, 1, 0}, // the first triangle in the other winding
		{0, 4, 1}, // area 5e-7 * 0.5, kept only with a smaller minimum
		{1, 2, 4}, // kept
	};
	Input.MaterialSlots = {1, 2, 3, 4, 5};
	Input.SourceTriangleIds = {50, 51, 52, 53, 54};
	FTWMeshCleanupSettings Options = Settings(false, false);
	// The tolerance must be below 1e-6 to keep vertex 4 apart from vertex 0. With the usual 1e-5
	// they would weld, and the last triangle would become a repeat of the first.
	Options.WeldTolerance = 1e-7;
	Options.MinTriangleArea = 1e-6;
	FTWMesh Output;
	FTWMeshCleanupReport Report;
	ASSERT_TRUE(FTWMeshAdapter::CleanupMesh(Input, Output, Report, Options)) << *Report.Error;
	EXPECT_EQ(Report.RemovedTriangles, 3);
	EXPECT_EQ(Output.Triangles, (TArray<FIntVector3>{{0, 1, 2}, {1, 2, 4}}));
	// Attributes move with their triangles: input triangles 0 and 4 survive, so slots 1 and 5 and
	// ids 50 and 54 remain. The arrays the input left empty are filled with -1.
	EXPECT_EQ(Output.MaterialSlots, (TArray<int32>{1, 5}));
	EXPECT_EQ(Output.SourceTriangleIds, (TArray<int32>{50, 54}));
	EXPECT_EQ(Output.Polygroups, (TArray<int32>{-1, -1}));
	EXPECT_EQ(Output.UVIslands, (TArray<int32>{-1, -1}));
	// Vertex 3 is still listed although its only triangle was removed. Ids the input did not give
	// default to the vertex's own index.
	EXPECT_EQ(Output.SourceVertexIds, (TArray<int32>{0, 1, 2, 3, 4}));

	Options.MinTriangleArea = 0.0;
	ASSERT_TRUE(FTWMeshAdapter::CleanupMesh(Input, Output, Report, Options));
	// The sliver (0, 4, 1) now survives, leaving the collinear triangle and the repeat. The count
	// is 2 and not 5, so a reused report starts from zero.
	EXPECT_EQ(Report.RemovedTriangles, 2) << "a zero area is removed even with a minimum of 0";

	FTWMesh Flat;
	Flat.Vertices = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}};
	Flat.Triangles = {{0, 1, 2}, {2, 1, 0}};
	// The removal count is still reported when nothing is left and the call fails.
	EXPECT_FALSE(FTWMeshAdapter::CleanupMesh(Flat, Output, Report, Settings(true, true)));
	EXPECT_EQ(Report.Error, TEXT("Mesh cleanup removed every triangle."));
	EXPECT_EQ(Report.RemovedTriangles, 2);
}

TEST(FTWMeshCleanup, WithoutTopologyPassANonManifoldEdgeIsKept)
{
	FTWMesh Input;
	// Edge 0-1 is used by three triangles, running 0 to 1, 1 to 0 and 0 to 1 again.
	Input.Vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}};
	Input.Triangles = {{0, 1, 2}, {1, 0, 3}, {0, 1, 4}};
	FTWMesh Output;
	FTWMeshCleanupReport Report;
	ASSERT_TRUE(FTWMeshAdapter::CleanupMesh(Input, Output, Report, Settings(false, false))) << *Report.Error;
	EXPECT_EQ(Output.Triangles.Num(), 3);
	ExpectAllArraysFilled(Output);

	// The topology pass does not cure an edge with three users; it ends with an error.
	EXPECT_FALSE(FTWMeshAdapter::CleanupMesh(Input, Output, Report, Settings(true, false)));
	EXPECT_EQ(Report.Error, TEXT("Mesh has a non-manifold edge or inconsistent triangle winding."));
}

TEST(FTWMeshCleanup, OpenBoxIsCappedOrReported)
{
	const FTWMesh OpenBox = TWMeshFixtures::MakeBox(/*bOpenTop*/ true);
	FTWMesh Output;
	FTWMeshCleanupReport Report;
	ASSERT_TRUE(FTWMeshAdapter::CleanupMesh(OpenBox, Output, Report, Settings(true, true))) << *Report.Error;
	// The missing lid leaves a rim of four edges. A loop of n edges takes n - 2 triangles, so two
	// caps bring the 10 triangles to 12.
	EXPECT_EQ(Report.OpenBoundaryEdges, 4);
	EXPECT_EQ(Report.CapTriangles, 2);
	EXPECT_TRUE(Report.Notes.IsEmpty());
	ASSERT_EQ(Output.Triangles.Num(), 12);
	ExpectCleanedMeshClosed(Output);
	ExpectAllArraysFilled(Output);
	// Caps are appended after the original triangles, at indices 10 and 11. They have no source
	// triangle, hence the -1 id, and take slot 0 with no group or island.
	for (int32 Cap = 10; Cap < 12; ++Cap)
	{
		EXPECT_EQ(Output.SourceTriangleIds[Cap], -1);
		EXPECT_EQ(Output.MaterialSlots[Cap], 0);
		EXPECT_EQ(Output.Polygroups[Cap], -1);
		EXPECT_EQ(Output.UVIslands[Cap], -1);
		const FIntVector3& T = Output.Triangles[Cap];
		const FVector3d Normal =
			FVector3d::CrossProduct(Output.Vertices[T.Y] - Output.Vertices[T.X], Output.Vertices[T.Z] - Output.Vertices[T.X]);
		EXPECT_GT(Normal.Z, 0.0) << "the lid faces out of the box";
	}
	EXPECT_EQ(Output.SourceTriangleIds[9], 9);

	// With capping off, an open boundary is no error: the call succeeds, counts the edges and
	// leaves a note.
	ASSERT_TRUE(FTWMeshAdapter::CleanupMesh(OpenBox, Output, Report, Settings(true, false)));
	EXPECT_EQ(Report.OpenBoundaryEdges, 4);
	EXPECT_EQ(Report.CapTriangles, 0);
	EXPECT_EQ(Report.Notes,
			  (TArray<FString>{TEXT("Mesh has 4 open boundary edges; closed-volume decomposition may require hole filling.")}));
	EXPECT_EQ(Output.Triangles.Num(), 10);
}

TEST(FTWMeshCleanup, HoleWithCollinearRimVerticesIsCapped)
{
	FTWMesh Output;
	FTWMeshCleanupReport Report;
	ASSERT_TRUE(FTWMeshAdapter::CleanupMesh(TWMeshFixtures::MakeOpenBoxWithCollinearRim(), Output, Report, Settings(true, true)))
		<< *Report.Error;
	// The extra vertex splits one rim edge in two, giving 5 edges and 5 - 2 = 3 caps. The caps
	// have to use that vertex, or the two half edges would stay open.
	EXPECT_EQ(Report.OpenBoundaryEdges, 5);
	EXPECT_EQ(Report.CapTriangles, 3);
	ExpectCleanedMeshClosed(Output);
}

TEST(FTWMeshCleanup, TubeLoopsAreCappedWithinTheEdgeLimit)
{
	struct FCase
	{
		int32 Segments;
		bool bCapped;
	};
	// The limit of 128 applies to each loop and is inclusive; 129 is the first size refused.
	const FCase Cases[] = {{16, true}, {128, true}, {129, false}};
	for (const FCase& Case : Cases)
	{
		FTWMesh Output;
		FTWMeshCleanupReport Report;
		const bool bOk =
			FTWMeshAdapter::CleanupMesh(TWMeshFixtures::MakeTube(Case.Segments, 100.0), Output, Report, Settings(true, true));
		EXPECT_EQ(bOk, Case.bCapped) << Case.Segments << ": " << *Report.Error;
		// A tube has two open ends, so 16 segments give 32 open edges and 2 * 14 = 28 caps. The
		// edge count is filled in even when capping then fails.
		EXPECT_EQ(Report.OpenBoundaryEdges, 2 * Case.Segments);
		if (Case.bCapped)
		{
			EXPECT_EQ(Report.CapTriangles, 2 * (Case.Segments - 2));
			ExpectCleanedMeshClosed(Output);
		}
		else
		{
			EXPECT_EQ(Report.Error, TEXT("Boundary is not a simple loop within the configured edge limit."));
		}
	}
}

TEST(FTWMeshCleanup, ReportsHolesItCannotCap)
{
	// A saddle-shaped rim is farther from any plane than max(4 x tolerance, 1e-6).
	const FTWMesh Saddle = TWMeshFixtures::MakeTube(12, 1.0, [](double Angle) { return 1.0 + 0.1 * std::cos(2.0 * Angle); });
	FTWMesh Output;
	FTWMeshCleanupReport Report;
	// The top rim swings between heights 0.9 and 1.1, while the limit works out at 4e-5 here. The
	// report keeps the 12 - 2 = 10 caps of the flat bottom, but the output stays empty.
	EXPECT_FALSE(FTWMeshAdapter::CleanupMesh(Saddle, Output, Report, Settings(true, true)));
	EXPECT_EQ(Report.Error, TEXT("Only simple planar boundary loops can be capped automatically."));
	EXPECT_EQ(Report.OpenBoundaryEdges, 24);
	EXPECT_EQ(Report.CapTriangles, 10) << "the planar bottom loop was capped before the failure";
	EXPECT_TRUE(Output.Vertices.IsEmpty());
}

TEST(FTWMeshCleanup, TouchingTetrahedraAreSplitAndPass)
{
	FTWMesh Output;
	FTWMeshCleanupReport Report;
	ASSERT_TRUE(FTWMeshAdapter::CleanupMesh(TWMeshFixtures::MakeTouchingTetrahedra(), Output, Report, Settings(true, true)))
		<< *Report.Error;
	// Vertex 0 joins the two solids, so one copy is added as index 7 and the vertex count goes
	// from 7 to 8. The copy takes over source id 0.
	EXPECT_EQ(Report.SplitVertices, 1);
	EXPECT_EQ(Report.OpenBoundaryEdges, 0);
	EXPECT_EQ(Output.Vertices.Num(), 8);
	EXPECT_EQ(Output.SourceVertexIds[7], 0);
	ExpectCleanedMeshClosed(Output);
}

// Each long pass of the preparation polls the token: stopped, it ends early (the clean-up and the manifold check
// with the cancel message, the spatial trees empty) and leaves its output alone; running, the same call does its work.
TEST(FTWMeshCleanup, AStoppedTokenEndsEveryLongPass)
{
	struct FCase
	{
		const char* Name;
		bool bReportsMessage;
		TFunction<bool(const FTWCancellationToken&, FString&)> Run; // true when the pass did its work
	};
	const FCase Cases[] = {
		{"clean-up with topology repair", true,
		 [](const FTWCancellationToken& Token, FString& OutError)
		 {
			 // The output starts with 3 vertices, so a count of 8 can only come from a finished
			 // clean-up.
			 FTWMesh Output = OneTriangle();
			 FTWMeshCleanupReport Report;
			 const bool bDone = FTWMeshAdapter::CleanupMesh(TWMeshFixtures::MakeTouchingTetrahedra(), Output, Report,
															Settings(true, true), &Token);
			 OutError = Report.Error;
			 return bDone && Output.Vertices.Num() == 8;
		 }},
		{"manifold check", true,
		 [](const FTWCancellationToken& Token, FString& OutError)
		 {
			 TMap<FIntPoint, FTWMeshEdgeUse> Edges;
			 // Twelve triangles have 36 sides, and each edge of the closed box is shared by two,
			 // which makes 18.
			 return TWMeshFixtures::MakeBox().CheckManifold(Edges, OutError, &Token) && Edges.Num() == 18;
		 }},
		{"fan split", false,
		 [](const FTWCancellationToken& Token, FString&)
		 {
			 FTWMesh Mesh = TWMeshFixtures::MakeTouchingTetrahedra();
			 return Mesh.SplitNonManifoldVertices(&Token) == 1;
		 }},
		{"spatial trees", false,
		 [](const FTWCancellationToken& Token, FString&)
		 {
			 const FTWMeshSpatialTrees Trees(TWMeshFixtures::MakeBox(), &Token);
			 // The count is tested first, so the inside query is not made on trees that came back
			 // empty.
			 return Trees.NumTriangles() == 12 && Trees.IsInside(FVector3d(0.5, 0.5, 0.5));
		 }},
	};
	for (const FCase& Case : Cases)
	{
		FString Error;
		// The run with a fresh token comes first: it shows that the pass can succeed, so the
		// failure below is due to the cancelled token.
		EXPECT_TRUE(Case.Run(FTWCancellationToken(), Error)) << Case.Name << ": " << *Error;
		FTWCancellationToken Stopped;
		Stopped.Cancel();
		Error.Empty();
		EXPECT_FALSE(Case.Run(Stopped, Error)) << Case.Name;
		EXPECT_EQ(Error, Case.bReportsMessage ? TEXT("Collision generation was cancelled.") : TEXT("")) << Case.Name;
	}
}
