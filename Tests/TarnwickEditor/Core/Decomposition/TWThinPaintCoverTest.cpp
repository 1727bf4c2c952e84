#include "Core/Decomposition/TWThinPaintCover.h"

#include "Authoring/TWDecompositionSettings.h"
#include "Core/Decomposition/TWDecompositionFitSettings.h"
#include "Core/Decomposition/TWGenerationTestMeshes.h"
#include "Core/Mesh/TWMeshSpatialTrees.h"
#include "Core/Queries/TWPreparedShape.h"
#include "Core/Queries/TWQueryTestShapes.h"
#include "Core/Queries/TWWalkableClearance.h"
#include "TWCancellationToken.h"

#include <gtest/gtest.h>

using namespace TWGenerationTest;

namespace
{
FTWShape MakeCoverBoxConvex(const FVector3d& Min, const FVector3d& Max)
{
	return TWQueryTest::MakeConvex(TWQueryTest::MakeCubeCorners(Min, Max));
}

void ExpectStats(const FTWThinPaintStats& Stats, int32 Grown, int32 Added, int32 Skipped, int32 Uncovered, const char* Name)
{
	EXPECT_EQ(Stats.Grown, Grown) << Name;
	EXPECT_EQ(Stats.Added, Added) << Name;
	EXPECT_EQ(Stats.SkippedForBudget, Skipped) << Name;
	EXPECT_EQ(Stats.Uncovered, Uncovered) << Name;
}
} // namespace

TEST(TWThinPaintCover, AnOpenSquareGetsOneSlabPerTriangleWithinTheBudget)
{
	const FTWMesh Square = MakeSquareGrid(1, 10.0);
	const FTWShape Far = MakeCoverBoxConvex(FVector3d(1000, 0, 0), FVector3d(1001, 1, 1));
	struct FCase
	{
		const char* Name;
		int32 MaxHulls;
		int32 Added, Skipped, Uncovered;
	};
	const FCase Cases[] = {{"room for both", 32, 2, 0, 0}, {"budget used up", 1, 0, 2, 2}};
	for (const FCase& Case : Cases)
	{
		FTWDecompositionSettings Settings;
		Settings.MaxHulls = Case.MaxHulls;
		TArray<FTWShape> Shapes = {Far};
		const FTWThinPaintStats Stats = TW::CoverThinPaint(Square, {}, Settings, FTWCancellationToken(), nullptr, Shapes);
		ExpectStats(Stats, 0, Case.Added, Case.Skipped, Case.Uncovered, Case.Name);
		ASSERT_EQ(Shapes.Num(), 1 + Case.Added) << Case.Name;
		for (int32 Index = 1; Index < Shapes.Num(); ++Index)
		{
			FBox Bounds(ForceInit);
			for (const FVector& Vertex : Shapes[Index].Vertices)
			{
				Bounds += Vertex;
			}
			// o = max(min(0.25 * 0.02 * sqrt(100), 0.5), 1e-5 * diagonal) = 0.05: a slab 0.1 thick.
			EXPECT_NEAR(Bounds.Max.Z - Bounds.Min.Z, 0.1, 1e-6) << Case.Name;
			EXPECT_TRUE(Shapes[Index].Name.IsNone());
		}
	}
}

TEST(TWThinPaintCover, CoveredOrAreaLessPaintChangesNothing)
{
	const FTWMesh Square = MakeSquareGrid(1, 10.0);
	const FTWShape Cover = MakeCoverBoxConvex(FVector3d(-1, -1, -1), FVector3d(11, 11, 1));
	TArray<FTWShape> Shapes = {Cover};
	ExpectStats(TW::CoverThinPaint(Square, {}, FTWDecompositionSettings(), FTWCancellationToken(), nullptr, Shapes), 0, 0, 0, 0,
				"covered");
	EXPECT_EQ(Shapes.Num(), 1);

	FTWMesh Collapsed;
	Collapsed.Vertices = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}};
	Collapsed.Triangles = {FIntVector3(0, 1, 2)};
	TArray<FTWShape> None;
	ExpectStats(TW::CoverThinPaint(Collapsed, {}, FTWDecompositionSettings(), FTWCancellationToken(), nullptr, None), 0, 0, 0, 0,
				"zero area");
	EXPECT_TRUE(None.IsEmpty());
}

TEST(TWThinPaintCover, NearbyConvexElementsGrowOverThinPaintAndKeepTheirIdentity)
{
	// The element stops 0.2 cm short of the painted cube's top, farther than the cover tolerance (0.12 cm): it grows
	// over the top and the sides' upper corners.
	const FTWMesh Mesh = MakeBox(FVector3d(0, 0, 0), FVector3d(10, 10, 10));
	FTWShape Element = MakeCoverBoxConvex(FVector3d(0, 0, 0), FVector3d(10, 10, 9.8));
	Element.Name = TEXT("Body");
	Element.HullId = FGuid(1, 1, 1, 1);
	Element.bContributeToMass = false;
	TArray<FTWShape> Shapes = {Element};
	TArray<int32> Paint;
	for (int32 Triangle = 0; Triangle < Mesh.Triangles.Num(); ++Triangle)
	{
		Paint.Add(Triangle);
	}
	const FTWThinPaintStats Stats =
		TW::CoverThinPaint(Mesh, Paint, FTWDecompositionSettings(), FTWCancellationToken(), nullptr, Shapes);
	ExpectStats(Stats, 1, 0, 0, 0, "grown");
	ASSERT_EQ(Shapes.Num(), 1);
	EXPECT_NEAR(TW::ComputeShapeVolume(Shapes[0]), 1000.0, 1.0);
	EXPECT_EQ(Shapes[0].Name, FName(TEXT("Body")));
	EXPECT_EQ(Shapes[0].HullId, FGuid(1, 1, 1, 1));
	EXPECT_FALSE(Shapes[0].bContributeToMass);
}

TEST(TWThinPaintCover, ThinElementsKeepOutOfWalkableClearance)
{
	const FTWMesh Square = MakeSquareGrid(1, 10.0);
	FTWWalkableClearance Clearance;
	FTWDecompositionSettings Protected;
	Protected.bProtectWalkableClearance = true;
	FString Error;
	// Clearance sampled from the square with a low first probe that a 0.05 cm half-thick slab reaches into.
	Protected.WalkableClearanceTolerance = 0.01;
	ASSERT_TRUE(Clearance.Sample(Square, Protected, FTWCancellationToken(), Error)) << *Error;
	TArray<FTWShape> Shapes;
	const FTWThinPaintStats Stats =
		TW::CoverThinPaint(Square, {}, FTWDecompositionSettings(), FTWCancellationToken(), &Clearance, Shapes);
	ExpectStats(Stats, 0, 0, 0, 2, "slabs intrude");
	EXPECT_TRUE(Shapes.IsEmpty());
}

TEST(TWThinPaintCover, GrowingGivesTheSameElementWhateverSampleItTestsFirst)
{
	// The cube's top is thin paint over an element 0.2 cm short of it. A small triangle floats 0.27 cm above the top,
	// just beyond the surface tolerance, so only the few samples near it reject a hull that takes it: the whole
	// group is rejected and only its halves without that triangle are taken, whichever sample is tested first.
	const FTWMesh Source = MakeBox(FVector3d(0, 0, 0), FVector3d(10, 10, 10));
	FTWMesh Painted = Source;
	const int32 Floating = Painted.Triangles.Num();
	AppendMesh(Painted, MakeSquareGrid(1, 1.0, 10.27, FVector3d(4, 4, 0)));
	const FTWShape Element = MakeCoverBoxConvex(FVector3d(0, 0, 0), FVector3d(10, 10, 9.8));
	FTWPreparedShape Base;
	FString Error;
	ASSERT_TRUE(Base.Prepare(Element, Error)) << *Error;
	const FTWMeshSpatialTrees Trees(Source);
	const FTWCancellationToken Cancel;
	TArray<int32> Group;
	for (int32 Triangle = 0; Triangle <= Floating; ++Triangle)
	{
		Group.Add(Triangle);
	}

	TArray<FTWThinCoverContext> Runs;
	for (const int32 FirstSample : {0, 7, 60, 120, 191, 240, 5000})
	{
		FTWThinCoverContext& Context = Runs.AddDefaulted_GetRef();
		Context.Mesh = &Painted;
		Context.FitSettings = TW::MakeDecompositionFitSettings(FTWDecompositionSettings());
		Context.Cancel = &Cancel;
		Context.BaseElement = &Base;
		Context.Source = &Trees;
		Context.CoverTolerance = 0.12;
		Context.SurfaceTolerance = 0.25;
		Context.Points = Element.Vertices;
		Context.FirstSupportSample = FirstSample;
		TW::CoverTrianglesWithElement(Context, Group);
	}
	const FTWThinCoverContext& First = Runs[0];
	ASSERT_TRUE(First.bSucceeded);
	EXPECT_GT(First.Points.Num(), Element.Vertices.Num());
	for (const FVector3d& Point : First.Points)
	{
		EXPECT_LE(Point.Z, 10.0);
	}
	for (const FTWThinCoverContext& Run : Runs)
	{
		ASSERT_TRUE(Run.bSucceeded);
		EXPECT_EQ(Run.Points, First.Points);
		EXPECT_EQ(Run.Result.Vertices, First.Result.Vertices);
	}
}
