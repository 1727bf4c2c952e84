/*
 * Checks how the Native backend turns a triangle mesh into convex shapes, mostly with a scripted
 * decomposition whose calls are compared as text. A script fixes the parts a solid starts with and
 * what each split adds. The scripted calls and the fixture's progress reports go into one log, so
 * a single list proves the order of both. The script's scope object has to exist before the
 * templated entry point runs. Two tests call the winding and negative-space helpers directly, and
 * the last one runs the real decomposition on an L-shaped solid.
 */
#include "Core/Decomposition/TWNativeDecomposition.h"

#include "CompGeom/ConvexHull3.h"
#include "TWNativeTestMeshes.h"
#include "TWScriptedDecomposition.h"

#include <gtest/gtest.h>

using namespace TWScripted;

namespace
{
// Twelve filled cells whose union is not convex, so one hull cannot follow it; the real run below
// relies on this to expect at least two shapes.
const std::vector<std::vector<std::string>> LShape = {{"####", "####"}, {"#...", "#..."}, {"#...", "#..."}};

// A unit cube starting at X; its eight corners are why the plain-path test expects 8 vertices in
// each shape.
FPartScript Part(double X)
{
	FPartScript Script;
	Script.Min = FVector3d(X, 0, 0);
	Script.Max = FVector3d(X + 1, 1, 1);
	return Script;
}

std::vector<FPartScript> Parts(int32 Count)
{
	std::vector<FPartScript> Out;
	for (int32 K = 0; K < Count; ++K)
	{
		// A step of 2 leaves a gap of 1 between neighbouring unit cubes: K = 0, 1, 2 gives X
		// ranges 0..1, 2..3 and 4..5.
		Out.push_back(Part(2.0 * K));
	}
	return Out;
}

// True when every point lies inside the hull of at least one shape's points (within Tolerance).
bool ShapesCover(const TArray<FTWShape>& Shapes, const TArray<FVector3d>& Points, double Tolerance)
{
	// An empty point list returns true without looking at a shape, while an empty shape list fails
	// on the first point.
	for (const FVector3d& P : Points)
	{
		bool bInside = false;
		for (const FTWShape& Shape : Shapes)
		{
			UE::Geometry::FConvexDecomposition3::FConvexPart Part;
			for (const FVector& V : Shape.Vertices)
			{
				Part.InternalGeo.AppendVertex(V);
			}
			UE::Geometry::TConvexHull3<double> Hull;
			// The hull is solved over the same indices as the vertices appended above, so its
			// triangles can be stored in the part without remapping.
			if (Hull.Solve(Shape.Vertices.Num(), [&Shape](int32 I) { return FVector3d(Shape.Vertices[I]); }))
			{
				Part.HullTriangles = Hull.GetTriangles();
			}
			// The point is tested as a sphere of radius Tolerance, which lets points lying exactly
			// on a hull face survive rounding.
			bInside |= UE::Geometry::FConvexDecomposition3::ConvexPartVsSphereOverlap(Part, P, Tolerance);
		}
		if (!bInside)
		{
			return false;
		}
	}
	return true;
}
} // namespace

// Each row scripts one solid and lists the complete expected log, so an extra, missing or
// reordered call fails. The progress fraction is 0.8 x parts / MaxHulls: with a budget of 4, the
// splits at 1, 2 and 3 parts report 0.2, 0.4 and 0.6.
TEST(TWNativeDecomposition, PlainPathCallsTheDecompositionInOrderWithItsArguments)
{
	struct FCase
	{
		const char* Name;
		int32 MaxHulls;
		bool bProtectNegativeSpace;
		bool bProtectWalkableClearance;
		// The second MakeSolid argument lists the parts gained per split: {2} turns one part into
		// three, which is over a budget of 2 and forces a merge, while a 0 ends the loop early.
		FSolidScript Script;
		std::vector<std::string> Calls;
		int32 Shapes;
		const char* Error;
		// Null means that no note may be present at all, not that the note is ignored.
		const char* Note;
	};
	// The mesh is a 10 x 20 x 40 box: the split tolerance is 40 x Threshold 0.05 = 2.
	const FCase Cases[] = {
		{"splits up to the budget",
		 4,
		 false,
		 false,
		 MakeSolid(Parts(1), {1, 1, 1}),
		 {"0:InitializeFromMesh(8,12,true)", "Progress(0.2,Splitting convex elements)", "0:SplitWorst(false,2,false,-1)",
		  "Progress(0.4,Splitting convex elements)", "0:SplitWorst(false,2,false,-1)", "Progress(0.6,Splitting convex elements)",
		  "0:SplitWorst(false,2,false,-1)"},
		 4,
		 "",
		 nullptr},
		{"stops when a split adds nothing",
		 8,
		 false,
		 false,
		 MakeSolid(Parts(1), {1, 0}),
		 {"0:InitializeFromMesh(8,12,true)", "Progress(0.1,Splitting convex elements)", "0:SplitWorst(false,2,false,-1)",
		  "Progress(0.2,Splitting convex elements)", "0:SplitWorst(false,2,false,-1)"},
		 2,
		 "",
		 nullptr},
		{"an overshooting split is merged back",
		 2,
		 false,
		 false,
		 MakeSolid(Parts(1), {2}),
		 {"0:InitializeFromMesh(8,12,true)", "Progress(0.4,Splitting convex elements)", "0:SplitWorst(false,2,false,-1)",
		  "0:MergeBest(2,0,0,true,true,2,null,null)"},
		 2,
		 "",
		 nullptr},
		{"more initial parts than the budget skip the splits",
		 4,
		 false,
		 false,
		 MakeSolid(Parts(6), {}),
		 {"0:InitializeFromMesh(8,12,true)", "0:MergeBest(4,0,0,true,true,4,null,null)"},
		 4,
		 "",
		 nullptr},
		{"exactly the budget neither splits nor merges",
		 3,
		 false,
		 false,
		 MakeSolid(Parts(3), {}),
		 {"0:InitializeFromMesh(8,12,true)"},
		 3,
		 "",
		 nullptr},
		{"negative space is sampled and only covered parts split",
		 2,
		 true,
		 false,
		 MakeSolid(Parts(1), {1}),
		 {"0:InitializeFromMesh(8,12,true)", "0:InitializeNegativeSpace(200,0.25,5,samples=0)",
		  "Progress(0.4,Splitting convex elements)", "0:SplitWorst(false,2,true,-1)"},
		 2,
		 "",
		 nullptr},
		{"walkable clearance without samples keeps its margin",
		 2,
		 false,
		 true,
		 MakeSolid(Parts(1), {1}),
		 {"0:InitializeFromMesh(8,12,true)", "0:InitializeNegativeSpace(200,0.5,5,samples=0)",
		  "Progress(0.4,Splitting convex elements)", "0:SplitWorst(false,2,true,-1)"},
		 2,
		 "",
		 nullptr},
		{"empty parts are noted",
		 3,
		 false,
		 false,
		 MakeSolid({Part(0), FPartScript{FVector3d(0, 0, 0), FVector3d(1, 1, 1), 0.0, false, {}, true}, Part(4)}),
		 {"0:InitializeFromMesh(8,12,true)"},
		 2,
		 "",
		 "Native decomposition produced 1 empty partitions; they contained no source geometry."},
		{"no part with points fails",
		 1,
		 false,
		 false,
		 MakeSolid({FPartScript{FVector3d(0, 0, 0), FVector3d(1, 1, 1), 0.0, false, {}, true}}),
		 {"0:InitializeFromMesh(8,12,true)"},
		 0,
		 "Native decomposition did not produce any convex elements.",
		 "Native decomposition produced 1 empty partitions; they contained no source geometry."},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		FTWDecompositionScript Script;
		Script.Solids = {Case.Script};
		// Declared after Script, so it is destroyed first and the script outlives its scope.
		FTWDecompositionScript::FScope Scope(Script);
		TWNativeTest::FRequestFixture Fixture;
		// The single voxel supplies 12 triangles, and the assignment below replaces its 8
		// positions to stretch the bounds. These counts are the 8 and 12 in the InitializeFromMesh
		// entries.
		Fixture.Mesh = TWNativeTest::MakeVoxelMesh({{"#"}}, 1.0);
		Fixture.Mesh.Vertices = {FVector3d(0, 0, 0),  FVector3d(10, 0, 0),	FVector3d(0, 20, 0),  FVector3d(10, 20, 0),
								 FVector3d(0, 0, 40), FVector3d(10, 0, 40), FVector3d(0, 20, 40), FVector3d(10, 20, 40)};
		Fixture.Settings.MaxHulls = Case.MaxHulls;
		Fixture.Settings.bProtectNegativeSpace = Case.bProtectNegativeSpace;
		Fixture.Settings.bProtectWalkableClearance = Case.bProtectWalkableClearance;
		// Differs from the 0.25 logged when only negative space is protected, so taking the wrong
		// margin shows up in the log.
		Fixture.Settings.WalkableClearanceTolerance = 0.5;
		// Sharing the script's log interleaves progress with the decomposition calls; separate
		// logs could not show that progress is reported before its split.
		Fixture.Log = &Script.Log;
		const FTWCollisionResult Result = TW::DecomposeNativeWith<FTWScriptedDecomposition>(Fixture.Make());
		EXPECT_EQ(Script.Log, Case.Calls);
		EXPECT_EQ(Result.Shapes.Num(), Case.Shapes);
		// The converted text is a temporary that lives only to the end of the expression, hence
		// the copy into std::string.
		EXPECT_EQ(std::string(TCHAR_TO_UTF8(*Result.Error)), Case.Error);
		// Has to be an ASSERT, because Notes[0] is read next; a mismatch also ends the remaining
		// rows.
		ASSERT_EQ(Result.Notes.Num(), Case.Note ? 1 : 0);
		if (Case.Note)
		{
			EXPECT_EQ(std::string(TCHAR_TO_UTF8(*Result.Notes[0])), Case.Note);
		}
		EXPECT_TRUE(Result.Warnings.IsEmpty());
		for (const FTWShape& Shape : Result.Shapes)
		{
			EXPECT_EQ(Shape.Type, ETWHullType::Convex);
			EXPECT_EQ(Shape.Vertices.Num(), 8);
			EXPECT_TRUE(Shape.Name.IsNone());
		}
	}
}

// With a budget of 4 and three productive splits scripted, only the token can end the run this
// early.
TEST(TWNativeDecomposition, CancellationStopsBeforeAndBetweenSplits)
{
	struct FCase
	{
		const char* Name;
		int32 CancelAfterSplits; // 0: cancelled before the call
		std::vector<std::string> Calls;
	};
	const FCase Cases[] = {
		{"before the call", 0, {}},
		{"after the first split",
		 1,
		 {"0:InitializeFromMesh(8,12,true)", "Progress(0.2,Splitting convex elements)", "0:SplitWorst(false,0.05,false,-1)"}},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		TWNativeTest::FRequestFixture Fixture;
		// The unit cube's longest side is 1, so the logged split tolerance is 1 x 0.05 = 0.05
		// instead of the 2 of the larger box above.
		Fixture.Mesh = TWNativeTest::MakeVoxelMesh({{"#"}}, 1.0);
		Fixture.Settings.MaxHulls = 4;
		FTWDecompositionScript Script;
		Script.Solids = {MakeSolid(Parts(1), {1, 1, 1})};
		// Cancels from inside the split, so the request is already running. The fixture is
		// captured by reference and must therefore be the one that makes the request.
		Script.Solids[0].AfterSplit = [&](int32 Splits)
		{
			if (Splits == Case.CancelAfterSplits)
			{
				Fixture.Token.Cancel();
			}
		};
		FTWDecompositionScript::FScope Scope(Script);
		Fixture.Log = &Script.Log;
		if (Case.CancelAfterSplits == 0)
		{
			Fixture.Token.Cancel();
		}
		const FTWCollisionResult Result = TW::DecomposeNativeWith<FTWScriptedDecomposition>(Fixture.Make());
		// The second row ends right after the first split: the token is checked before the next
		// progress report, and no merge follows.
		EXPECT_EQ(Script.Log, Case.Calls);
		EXPECT_TRUE(Result.bCancelled);
		EXPECT_EQ(Result.Error, TEXT("Collision generation was cancelled or exceeded its time budget."));
		// The parts that existed when the token was cancelled are discarded, not returned as a
		// partial result.
		EXPECT_TRUE(Result.Shapes.IsEmpty());
	}
}

// Triangles are reversed by default and kept only when the signed volume is clearly that of a
// clockwise mesh; zero or a value within the tolerance counts as not clear.
TEST(TWNativeDecomposition, OrientedDynamicMeshFollowsTheEnclosedVolumeAndRefusesNonManifoldEdges)
{
	const FTWMesh Outward = TWNativeTest::MakeVoxelMesh({{"#"}}, 2.0);
	FTWMesh Inward = Outward;
	for (FIntVector3& T : Inward.Triangles)
	{
		// Swapping two corners of every triangle flips the winding and with it the sign of the
		// enclosed volume, while positions and edges stay the same.
		std::swap(T.Y, T.Z);
	}
	FTWMesh Fin = Outward;
	Fin.Vertices.Add(FVector3d(5, 5, 5));
	// Reuses the edge X-Y of triangle 0, which two triangles of the closed cube already share, so
	// this one is the third.
	Fin.Triangles.Add(FIntVector3(Fin.Triangles[0].X, Fin.Triangles[0].Y, Fin.Vertices.Num() - 1));
	FTWMesh Flat;
	// The bounds' centre lies in the triangle's plane, so the enclosed volume is exactly 0.
	Flat.Vertices = {FVector3d(0, 0, 0), FVector3d(2, 0, 0), FVector3d(0, 2, 0)};
	Flat.Triangles = {FIntVector3(0, 1, 2)};
	struct FCase
	{
		const char* Name;
		const FTWMesh* Mesh;
		// The cube of side 2 encloses a volume of 8, so 1e6 puts it far inside the tolerance.
		double Tolerance;
		bool bReversed;
		const char* Error;
	};
	const FCase Cases[] = {
		{"counter-clockwise is reversed", &Outward, 0.0, true, ""},
		{"clockwise is kept", &Inward, 0.0, false, ""},
		{"zero volume is reversed", &Flat, 0.0, true, ""},
		{"a volume within the tolerance is reversed", &Inward, 1e6, true, ""},
		{"three triangles on an edge", &Fin, 0.0, true, "Native decomposition requires manifold triangle connectivity."},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		UE::Geometry::FDynamicMesh3 Mesh;
		FString Error;
		// An empty expected error (its first character is the terminator) stands for an expected
		// return of true.
		EXPECT_EQ(TW::MakeOrientedDynamicMesh(*Case.Mesh, Case.Tolerance, Mesh, Error), *Case.Error == 0);
		EXPECT_EQ(std::string(TCHAR_TO_UTF8(*Error)), Case.Error);
		EXPECT_EQ(Mesh.MaxVertexID(), Case.Mesh->Vertices.Num());
		// The offending triangle is the last of Fin, so the 12 before it remain in the mesh when
		// the 13th is refused.
		const int32 Appended = *Case.Error ? Case.Mesh->Triangles.Num() - 1 : Case.Mesh->Triangles.Num();
		ASSERT_EQ(Mesh.TriangleCount(), Appended);
		const FIntVector3& First = Case.Mesh->Triangles[0];
		EXPECT_EQ(Mesh.GetTriangle(0), Case.bReversed ? UE::Geometry::FIndex3i(First.X, First.Z, First.Y)
													  : UE::Geometry::FIndex3i(First.X, First.Y, First.Z));
	}
}

TEST(TWNativeDecomposition, NegativeSpaceSettingsTakeTheMarginOfWhatIsProtected)
{
	struct FCase
	{
		bool bWalkable;
		double PrimitiveTolerance;
		double Margin;
	};
	// Walkable clearance takes its own tolerance of 0.75 and ignores the 3.0. Otherwise the
	// primitive tolerance is used, but not below 0.01: 0.001 is raised to it, and NaN ends there
	// too.
	const FCase Cases[] = {{true, 3.0, 0.75}, {false, 3.0, 3.0}, {false, 0.001, 0.01}, {false, std::nan(""), 0.01}};
	for (const FCase& Case : Cases)
	{
		FTWDecompositionSettings Settings;
		Settings.bProtectWalkableClearance = Case.bWalkable;
		Settings.PrimitiveTolerance = Case.PrimitiveTolerance;
		Settings.WalkableClearanceTolerance = 0.75;
		Settings.NegativeSpaceRadius = 7.0;
		const UE::Geometry::FNegativeSpaceSampleSettings Result = TW::MakeNegativeSpaceSettings(Settings);
		EXPECT_EQ(Result.TargetNumSamples, 200);
		EXPECT_EQ(Result.MinRadius, 7.0);
		EXPECT_EQ(Result.ReduceRadiusMargin, Case.Margin);
		EXPECT_EQ(Result.SampleMethod, UE::Geometry::FNegativeSpaceSampleSettings::ESampleMethod::Uniform);
	}
}

// Hull counts are checked as a range because the real algorithm chooses the cuts; coverage is
// checked at the mesh vertices.
TEST(TWNativeDecomposition, RealDecompositionCoversTheMeshWithinTheBudgetWhicheverWayItIsWound)
{
	TWNativeTest::FRequestFixture Fixture;
	Fixture.Mesh = TWNativeTest::MakeVoxelMesh(LShape, 10.0);
	Fixture.Settings.MaxHulls = 4;
	const FTWCollisionResult Outward = TW::DecomposeNative(Fixture.Make());
	ASSERT_TRUE(Outward.IsUsable()) << *Outward.Error;
	EXPECT_GE(Outward.Shapes.Num(), 2);
	EXPECT_LE(Outward.Shapes.Num(), 4);
	EXPECT_TRUE(ShapesCover(Outward.Shapes, Fixture.Mesh.Vertices, 1e-6));
	for (const FTWShape& Shape : Outward.Shapes)
	{
		// Distinct points, and every one of them a vertex of the shape's hull.
		UE::Geometry::TConvexHull3<double> Hull;
		ASSERT_TRUE(Hull.Solve(Shape.Vertices.Num(), [&Shape](int32 I) { return FVector3d(Shape.Vertices[I]); }));
		TSet<int32> Used;
		for (const UE::Geometry::FIndex3i& T : Hull.GetTriangles())
		{
			Used.Add(T.A);
			Used.Add(T.B);
			Used.Add(T.C);
		}
		// A duplicate or interior point would not appear in any hull triangle, leaving Used
		// smaller than the vertex count.
		EXPECT_EQ(Used.Num(), Shape.Vertices.Num());
	}
	// The request borrows the fixture's mesh by pointer, so flipping it in place is enough for the
	// second run to see the other winding.
	for (FIntVector3& T : Fixture.Mesh.Triangles)
	{
		std::swap(T.Y, T.Z);
	}
	const FTWCollisionResult Inward = TW::DecomposeNative(Fixture.Make());
	ASSERT_EQ(Inward.Shapes.Num(), Outward.Shapes.Num());
	for (int32 I = 0; I < Inward.Shapes.Num(); ++I)
	{
		// Compared exactly and in order: both windings are brought to one orientation first, so
		// the decomposition gets the same input twice.
		EXPECT_EQ(Inward.Shapes[I].Vertices, Outward.Shapes[I].Vertices);
	}
}
