/*
 * Runs the collision quality report on meshes and shapes simple enough that distances, volumes,
 * costs and walkable samples can be worked out by hand. The metrics tests build a mesh and shapes
 * in code, pass both with settings to TW::ComputeQualityMetrics and read the returned struct,
 * whose Error text tells a finished run from a refused or cancelled one. Mesh distances are
 * signed: negative for a vertex inside the collision, positive outside. The last two tests call
 * the shape cost and heatmap colour functions directly and need no mesh.
 */
#include "Core/Queries/TWQualityMetrics.h"

#include "Core/Queries/TWQueryTestMeshes.h"
#include "Core/Queries/TWQueryTestShapes.h"

#include <gtest/gtest.h>

#include <limits>

using namespace TWQueryTest;

TEST(TWComputeQualityMetrics, BoxFittedToABoxHasZeroDistancesAndAWalkableTop)
{
	const FTWMesh Mesh = MakeBoxMesh(FVector3d(-1, -2, -3), FVector3d(1, 2, 3));
	const FTWQualityMetrics Metrics =
		TW::ComputeQualityMetrics(Mesh, {MakeBox(FVector3d(2, 4, 6), FTransform::Identity)}, FTWQualitySettings());
	ASSERT_TRUE(Metrics.Error.IsEmpty()) << *Metrics.Error;
	EXPECT_FALSE(Metrics.bCancelled);
	// One distance per mesh vertex, and MakeBoxMesh makes 8. ASSERT guards the checks that rely on
	// this count.
	ASSERT_EQ(Metrics.MeshToCollision.Num(), 8);
	for (const double Distance : Metrics.MeshToCollision)
	{
		EXPECT_NEAR(Distance, 0.0, 1e-12);
	}
	EXPECT_NEAR(Metrics.Hausdorff, 0.0, 1e-12);
	EXPECT_NEAR(Metrics.Chamfer, 0.0, 1e-12);
	EXPECT_TRUE(Metrics.OverlapPairs.IsEmpty());
	EXPECT_EQ(Metrics.ShapeCosts, TArray<double>({1.0}));
	EXPECT_EQ(Metrics.TotalCost, 1.0);
	ASSERT_EQ(Metrics.ShapeVolumes.Num(), 1);
	// Dimensions are full edge lengths, not half extents: 2 * 4 * 6 = 48.
	EXPECT_DOUBLE_EQ(Metrics.ShapeVolumes[0], 48.0);
	// 128 samples give 21 per face: only the top face's are walkable at 45 degrees.
	ASSERT_EQ(Metrics.WalkablePoints.Num(), 21);
	for (int32 Index = 0; Index < 21; ++Index)
	{
		EXPECT_EQ(Metrics.WalkablePoints[Index].Z, 3.0);
		EXPECT_EQ(Metrics.WalkableNormals[Index], FVector3d(0, 0, 1));
	}
}

TEST(TWComputeQualityMetrics, OffsetSphereMeasuresTheOffset)
{
	// A finely tessellated sphere mesh of radius 10; the collision sphere is the same sphere moved up by 0.5. The pole
	// vertices see exactly the offset; collision samples see it plus at most the tessellation's sag (about 0.012).
	const FTWMesh Mesh = MakeSphereMesh(FVector3d(0), 10.0, 64, 128);
	FTWQualitySettings Settings;
	// The collision-to-mesh maximum is only as good as the sampling: some sample must land near a
	// pole to see almost the whole 0.5.
	Settings.SamplesPerShape = 2000;
	const FTWQualityMetrics Metrics = TW::ComputeQualityMetrics(Mesh, {MakeSphere(10.0, FVector3d(0, 0, 0.5))}, Settings);
	ASSERT_TRUE(Metrics.Error.IsEmpty()) << *Metrics.Error;
	EXPECT_NEAR(Metrics.MaxMeshToCollision, 0.5, 1e-12);
	EXPECT_NEAR(Metrics.MaxSignedMeshToCollision, 0.5, 1e-12); // the bottom pole lies outside the collision
	// Distances follow the mesh's vertex order, and MakeSphereMesh adds the top pole first. That
	// pole is at z = 10, 9.5 from the collision centre, so 9.5 - 10 = -0.5; the bottom pole is
	// 10.5 away and gives +0.5.
	EXPECT_NEAR(Metrics.MeshToCollision[0], -0.5, 1e-12);	   // the top pole lies inside it
	EXPECT_NEAR(Metrics.MaxCollisionToMesh, 0.5, 0.02);
	EXPECT_NEAR(Metrics.Hausdorff, 0.5, 0.02);
	// The gap falls from 0.5 at the poles to almost nothing near the equator, so an averaged
	// distance must stay clearly between the two.
	EXPECT_GT(Metrics.Chamfer, 0.1);
	EXPECT_LT(Metrics.Chamfer, 0.5);

	// A concentric sphere larger by 0.25 everywhere.
	const FTWQualityMetrics Grown = TW::ComputeQualityMetrics(Mesh, {MakeSphere(10.25, FVector3d(0))}, Settings);
	for (const double Distance : Grown.MeshToCollision)
	{
		// Each vertex is 10 from the shared centre, so 10 - 10.25 = -0.25. ASSERT stops at the
		// first bad vertex instead of reporting thousands.
		ASSERT_NEAR(Distance, -0.25, 1e-12);
	}
	EXPECT_NEAR(Grown.Hausdorff, 0.25, 0.02);
	EXPECT_NEAR(Grown.Chamfer, 0.25, 0.02);
}

TEST(TWComputeQualityMetrics, StackedBoxesOverlapAndHideTheirTouchingFaces)
{
	const FTWMesh Mesh = MakeBoxMesh(FVector3d(0, 0, 0), FVector3d(2, 2, 2));
	// The lower box spans z = 0 to 1 and the upper z = 1 to 2, so together they fill the mesh and
	// share only the plane z = 1.
	const TArray<FTWShape> Shapes = {MakeBox(FVector3d(2, 2, 1), FTransform(FVector3d(1, 1, 0.5))),
									 MakeBox(FVector3d(2, 2, 1), FTransform(FVector3d(1, 1, 1.5)))};
	const FTWQualityMetrics Metrics = TW::ComputeQualityMetrics(Mesh, Shapes, FTWQualitySettings());
	ASSERT_TRUE(Metrics.Error.IsEmpty()) << *Metrics.Error;
	// Contact alone counts as overlap under the default margin. The pair holds indices into Shapes
	// and is listed once, lower index first.
	EXPECT_EQ(Metrics.OverlapPairs, TArray<FIntPoint>({FIntPoint(0, 1)}));
	// Only the upper box's top is walkable; the lower box's top lies against the upper box.
	ASSERT_EQ(Metrics.WalkablePoints.Num(), 21);
	for (const FVector3d& Point : Metrics.WalkablePoints)
	{
		EXPECT_EQ(Point.Z, 2.0);
	}
	// The buried faces are not measured either: every counted sample lies on the mesh.
	EXPECT_NEAR(Metrics.MaxCollisionToMesh, 0.0, 1e-12);
	EXPECT_EQ(Metrics.TotalCost, 2.0);

	// Switching off both passes leaves their results at the empty defaults, while the walkable
	// points are still collected.
	FTWQualitySettings NoPasses;
	NoPasses.bFindOverlapPairs = false;
	NoPasses.bMeasureCollisionToMesh = false;
	const FTWQualityMetrics Quick = TW::ComputeQualityMetrics(Mesh, Shapes, NoPasses);
	EXPECT_TRUE(Quick.Error.IsEmpty());
	EXPECT_TRUE(Quick.OverlapPairs.IsEmpty());
	EXPECT_EQ(Quick.MaxCollisionToMesh, 0.0);
	EXPECT_EQ(Quick.WalkablePoints.Num(), 21);
}

TEST(TWComputeQualityMetrics, SlopeIsClampedToZeroToNinety)
{
	const FTWMesh Mesh = MakeSphereMesh(FVector3d(0), 5.0, 16, 32);
	const TArray<FTWShape> Shapes = {MakeSphere(5.0, FVector3d(0))};
	// Returns the number of walkable samples for one slope limit, with the mesh, the shape and the
	// sample count held fixed so that only the angle can change the result.
	auto CountWalkable = [&](double Degrees)
	{
		FTWQualitySettings Settings;
		Settings.WalkableSlopeDegrees = Degrees;
		Settings.bMeasureCollisionToMesh = false;
		const FTWQualityMetrics Metrics = TW::ComputeQualityMetrics(Mesh, Shapes, Settings);
		// EXPECT rather than ASSERT, because a fatal assertion needs a function returning void and
		// this lambda returns a count.
		EXPECT_TRUE(Metrics.Error.IsEmpty());
		return Metrics.WalkablePoints.Num();
	};
	EXPECT_EQ(CountWalkable(120), CountWalkable(90));
	EXPECT_EQ(CountWalkable(-10), CountWalkable(0));
	EXPECT_EQ(CountWalkable(0), 1); // only the +Z extreme has a normal of exactly (0, 0, 1)
	EXPECT_LT(CountWalkable(30), CountWalkable(60));
	// With the 128 default samples this is 64 + 1 = 65, so the expectation must change along with
	// that default.
	EXPECT_EQ(CountWalkable(90), 128 / 2 + 1); // the upper half of the samples and the +Z extreme
}

TEST(TWComputeQualityMetrics, RefusesBadInputWithItsMessage)
{
	const FTWMesh Mesh = MakeBoxMesh(FVector3d(0), FVector3d(1));
	// A box that matches the mesh exactly, so each case below is refused only for the one thing it
	// alters.
	const TArray<FTWShape> Box = {MakeBox(FVector3d(1), FTransform(FVector3d(0.5)))};
	struct FCase
	{
		const char* Name;
		FTWMesh Mesh;
		TArray<FTWShape> Shapes;
		// A plain function pointer, so the lambdas in the table cannot capture anything.
		void (*Change)(FTWQualitySettings&);
		const TCHAR* Error;
	};
	const FCase Cases[] = {
		{"no shapes", Mesh, {}, [](FTWQualitySettings&) {}, TEXT("QA requires collision shapes and valid sampling settings.")},
		{"no samples", Mesh, Box, [](FTWQualitySettings& S) { S.SamplesPerShape = 0; },
		 TEXT("QA requires collision shapes and valid sampling settings.")},
		{"negative margin", Mesh, Box, [](FTWQualitySettings& S) { S.OverlapMargin = -1e-3; },
		 TEXT("QA requires collision shapes and valid sampling settings.")},
		{"NaN slope", Mesh, Box, [](FTWQualitySettings& S) { S.WalkableSlopeDegrees = std::numeric_limits<double>::quiet_NaN(); },
		 TEXT("QA requires collision shapes and valid sampling settings.")},
		{"empty mesh", FTWMesh(), Box, [](FTWQualitySettings&) {}, TEXT("Mesh has no vertices or triangles.")},
		{"degenerate shape",
		 Mesh,
		 {Box[0], MakeSphere(0, FVector3d(0))},
		 [](FTWQualitySettings&) {},
		 TEXT("Unsupported or degenerate collision shape.")},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		FTWQualitySettings Settings;
		// Settings are created anew for each case, so one case's change cannot leak into the next.
		Case.Change(Settings);
		const FTWQualityMetrics Metrics = TW::ComputeQualityMetrics(Case.Mesh, Case.Shapes, Settings);
		EXPECT_EQ(Metrics.Error, FString(Case.Error));
		// A refusal sets Error but not bCancelled; only a real cancel sets both.
		EXPECT_FALSE(Metrics.bCancelled);
	}
}

TEST(TWComputeQualityMetrics, CancelStopsWithinOneUnitOfWork)
{
	const FTWMesh Mesh = MakeSphereMesh(FVector3d(0), 5.0, 8, 8);
	const TArray<FTWShape> Shapes = {MakeSphere(5.0, FVector3d(0)), MakeSphere(4.0, FVector3d(1, 0, 0))};
	// Polls: 1 at the start, 2 for the preparations, then one per vertex.
	for (const int32 StopAt : {1, 2, 4, 10})
	{
		SCOPED_TRACE(StopAt);
		int32 Calls = 0;
		FTWQualitySettings Settings;
		// Returns true from call number StopAt onwards. Calls ending equal to StopAt then proves
		// that polling ended with the first true answer.
		Settings.ShouldCancel = [&Calls, StopAt]() { return ++Calls >= StopAt; };
		const FTWQualityMetrics Metrics = TW::ComputeQualityMetrics(Mesh, Shapes, Settings);
		EXPECT_TRUE(Metrics.bCancelled);
		EXPECT_EQ(Metrics.Error, TEXT("Cancelled"));
		EXPECT_EQ(Calls, StopAt);
		// Three polls come before the vertices and each vertex is polled before it is measured.
		// Stopping at poll 4 leaves 0 distances and at poll 10 leaves 6; Max covers the stops
		// before the vertex loop.
		EXPECT_EQ(Metrics.MeshToCollision.Num(), FMath::Max(StopAt - 4, 0));
	}
}

TEST(TWGetShapeCost, PrimitivesCostOneAndConvexesByVertexCount)
{
	FTWShape Cylinder = MakeConvex(MakeCylinderPoints(1, 1, 16));
	// Built as a convex and then retyped, so it keeps its 2 * 16 = 32 rim vertices, which decide
	// its cost.
	Cylinder.Type = ETWHullType::Cylinder;
	TArray<FVector3d> Twelve = MakeCubeCorners(FVector3d(0), FVector3d(1));
	Twelve.Append({FVector3d(0), FVector3d(0), FVector3d(0.5), FVector3d(0.5)}); // duplicates count
	struct FCase
	{
		FTWShape Shape;
		double Cost;
	};
	// Vertex-based costs follow 1 + count / 8: 12 vertices give 2.5, 32 give 5 and 64 give 9.
	// Eighths are exact in binary, so comparing with EXPECT_EQ is sound.
	const FCase Cases[] = {{MakeBox(FVector3d(1), FTransform::Identity), 1.0},
						   {MakeSphere(1, FVector3d(0)), 1.0},
						   {MakeCapsule(1, 1, FTransform::Identity), 1.0},
						   {MakeConvex(Twelve), 2.5},
						   {Cylinder, 5.0},
						   {MakeConvex(MakeRandomPoints(64, 1, 1, FVector3d(0))), 9.0}};
	for (const FCase& Case : Cases)
	{
		EXPECT_EQ(TW::GetShapeCost(Case.Shape), Case.Cost);
	}
}

TEST(TWGetHeatmapColor, BlendsFromWhiteToTheSideColour)
{
	const FLinearColor Inside(0, 0, 1, 1);
	const FLinearColor Outside(1, 0, 0, 0.5f);
	// The blend weight is the square root of distance over range, capped at 1. Distance 1 in range
	// 2 gives sqrt(0.5), about 0.707, so a channel going from 1 to 0 ends near 0.293.
	const float Half = float(std::sqrt(0.5));
	struct FCase
	{
		double Distance;
		double Range;
		FLinearColor Expected;
	};
	// Positive distances take the first colour passed and negative ones the second. Alpha blends
	// like the other channels: towards 0.5 at weight 0.707 it becomes about 0.646.
	const FCase Cases[] = {
		{0.0, 2.0, FLinearColor::White},
		{2.0, 2.0, Inside},
		{7.0, 2.0, Inside},
		{-2.0, 2.0, Outside},
		{-9.0, 2.0, Outside},
		{1.0, 2.0, FLinearColor(1 - Half, 1 - Half, 1, 1)},
		{-1.0, 2.0, FLinearColor(1, 1 - Half, 1 - Half, 1 - 0.5f * Half)},
		{0.001, 0.0, Inside}, // a range of 0 acts as 0.001
		{0.0005, -1.0, FLinearColor(1 - Half, 1 - Half, 1, 1)},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Distance);
		const FLinearColor Color = TW::GetHeatmapColor(Case.Distance, Case.Range, Inside, Outside);
		EXPECT_NEAR(Color.R, Case.Expected.R, 1e-6);
		EXPECT_NEAR(Color.G, Case.Expected.G, 1e-6);
		EXPECT_NEAR(Color.B, Case.Expected.B, 1e-6);
		EXPECT_NEAR(Color.A, Case.Expected.A, 1e-6);
	}
}
