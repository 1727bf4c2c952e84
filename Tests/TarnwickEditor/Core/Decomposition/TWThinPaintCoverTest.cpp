#include "Core/Decomposition/TWThinPaintCover.h"

#include "Authoring/TWDecompositionSettings.h"
#include "Core/Decomposition/TWDecompositionFitSettings.h"
#include "Core/Decomposition/TWGenerationTestMeshes.h"
#include "Core/Fitting/TWShapeFitting.h"
#include "Core/Mesh/TWMeshSpatialTrees.h"
#include "Core/Queries/TWPreparedShape.h"
#include "Core/Queries/TWQueryTestShapes.h"
#include "Core/Queries/TWWalkableClearance.h"
#include "TWCancellationToken.h"

#include <gtest/gtest.h>

#include <random>

using namespace TWGenerationTest;

namespace
{
FTWShape MakeCoverBoxConvex(const FVector3d& Min, const FVector3d& Max)
{
	return TWQueryTest::MakeConvex(TWQueryTest::MakeCubeCorners(Min, Max));
}

// Triangles 0 to Last of a mesh, in order.
TArray<int32> TrianglesUpTo(int32 Last)
{
	TArray<int32> Triangles;
	for (int32 Triangle = 0; Triangle <= Last; ++Triangle)
	{
		Triangles.Add(Triangle);
	}
	return Triangles;
}

// Growth over thin paint on a 10 cm cube's top: the prepared convex element 0.2 cm short of the top, the trees of the
// source the paint lies on, and contexts with the tolerances of that cover.
struct FShortCubeGrowth
{
	FTWShape Element = MakeCoverBoxConvex(FVector3d(0, 0, 0), FVector3d(10, 10, 9.8));
	FTWPreparedShape Base;
	FTWMeshSpatialTrees Trees;
	FTWCancellationToken Cancel;

	explicit FShortCubeGrowth(const FTWMesh& Source) : Trees(Source)
	{
		FString Error;
		EXPECT_TRUE(Base.Prepare(Element, Error)) << *Error;
	}

	// Starts from the element's corners and grows it when bFromElement, else starts from nothing with no element.
	FTWThinCoverContext MakeContext(const FTWMesh& Painted, bool bFromElement) const
	{
		FTWThinCoverContext Context;
		Context.Mesh = &Painted;
		Context.FitSettings = TW::MakeDecompositionFitSettings(FTWDecompositionSettings());
		Context.Cancel = &Cancel;
		Context.BaseElement = bFromElement ? &Base : nullptr;
		Context.Source = &Trees;
		Context.CoverTolerance = 0.12;
		Context.SurfaceTolerance = 0.25;
		if (bFromElement)
		{
			Context.Points = Element.Vertices;
		}
		return Context;
	}
};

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
	const FShortCubeGrowth Growth(Source);
	const TArray<int32> Group = TrianglesUpTo(Floating);

	TArray<FTWThinCoverContext> Runs;
	for (const int32 FirstSample : {0, 7, 60, 120, 191, 240, 5000})
	{
		FTWThinCoverContext& Context = Runs.Add_GetRef(Growth.MakeContext(Painted, true));
		Context.FirstSupportSample = FirstSample;
		TW::CoverTrianglesWithElement(Context, Group);
	}
	const FTWThinCoverContext& First = Runs[0];
	ASSERT_TRUE(First.bSucceeded);
	EXPECT_GT(First.Points.Num(), Growth.Element.Vertices.Num());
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

namespace
{
// The growth as its definition reads, with the lists still to try on a stack: fit the context's points plus a list's
// new corners (by their exact bits) and keep the candidate when the source supports it, else try its two halves, the
// first one first. Every list is fitted.
void CoverByFittingEveryList(FTWThinCoverContext& Context, TArrayView<const int32> Triangles)
{
	TArray<TArrayView<const int32>> Pending = {Triangles};
	while (!Pending.IsEmpty())
	{
		const TArrayView<const int32> List = Pending.Pop();
		if (List.IsEmpty())
		{
			continue;
		}
		TArray<FVector3d> Points = Context.Points;
		for (const int32 Triangle : List)
		{
			const FIntVector3& T = Context.Mesh->Triangles[Triangle];
			for (const int32 Corner : {T.X, T.Y, T.Z})
			{
				const FVector3d& Point = Context.Mesh->Vertices[Corner];
				if (!Points.ContainsByPredicate([&Point](const FVector3d& Held)
												{ return FMemory::Memcmp(&Held, &Point, sizeof(FVector3d)) == 0; }))
				{
					Points.Add(Point);
				}
			}
		}
		FTWShape Candidate;
		FString Error;
		const bool bSupported =
			TW::FitShape(Points, ETWHullType::Convex, Context.FitSettings, Candidate, Error, []() { return false; }) &&
			TW::IsCandidateSupportedBySource(Candidate, Context.BaseElement, *Context.Source, Context.CoverTolerance,
											 Context.SurfaceTolerance);
		if (bSupported)
		{
			Context.bSucceeded = true;
			Context.Points = MoveTemp(Points);
			Context.Result = MoveTemp(Candidate);
		}
		else if (List.Num() > 1)
		{
			Pending.Push(List.RightChop(List.Num() / 2));
			Pending.Push(List.Left(List.Num() / 2));
		}
	}
}
} // namespace

TEST(TWThinPaintCover, GrowingSkipsOnlyFitsWhoseAnswerIsKnownAndEndsAsFittingEveryList)
{
	// Thin paint on a closed cube over an element short of its top, and on an open sheet beside the cube, with
	// triangles floating beyond the surface tolerance (rejected), repeated ones (nothing new), a degenerate one and
	// groups in several orders, so that halves are taken whole, in part or not at all.
	const FTWMesh Cube = MakeBox(FVector3d(0, 0, 0), FVector3d(10, 10, 10));
	FTWMesh Source = Cube;
	AppendMesh(Source, MakeSquareGrid(2, 6.0, 0.0, FVector3d(14, 0, 0)));
	FTWMesh Painted = Source;
	const int32 SourceTriangles = Painted.Triangles.Num();
	std::mt19937 Random(11);
	std::uniform_real_distribution<double> Along(1.0, 8.0);
	for (int32 Floating = 0; Floating < 5; ++Floating)
	{
		AppendMesh(Painted, MakeSquareGrid(1, 1.0, 10.3 + 0.1 * Floating, FVector3d(Along(Random), Along(Random), 0)));
	}
	const int32 Degenerate = Painted.Triangles.Num();
	Painted.Triangles.Add(FIntVector3(Painted.Triangles[0].X, Painted.Triangles[0].X, Painted.Triangles[0].Y));
	const FShortCubeGrowth Growth(Source);
	const TArray<int32> All = TrianglesUpTo(Degenerate);
	TArray<int32> Shuffled = All;
	std::shuffle(Shuffled.GetData(), Shuffled.GetData() + Shuffled.Num(), Random);
	TArray<int32> Repeated = {0, 1, 0, 1, 2, 3, 2, 3};
	TArray<int32> FloatingFirst;
	for (int32 Triangle = SourceTriangles; Triangle <= Degenerate; ++Triangle)
	{
		FloatingFirst.Add(Triangle);
	}
	FloatingFirst.Append({4, 5, 6, 7, 8, 9, 10, 11});
	struct FCase
	{
		const char* Name;
		TArray<int32> Group;
		bool bFromBase; // the context grows the element, else starts from nothing
	};
	const FCase Cases[] = {
		{"every triangle in order", All, true},		   {"every triangle shuffled", Shuffled, true},
		{"repeated triangles", Repeated, true},		   {"floating triangles first", FloatingFirst, true},
		{"shuffled, from no points", Shuffled, false}, {"single degenerate triangle", {Degenerate}, false},
	};
	for (const FCase& Case : Cases)
	{
		FTWThinCoverContext Runs[2] = {Growth.MakeContext(Painted, Case.bFromBase), Growth.MakeContext(Painted, Case.bFromBase)};
		TW::CoverTrianglesWithElement(Runs[0], Case.Group);
		CoverByFittingEveryList(Runs[1], Case.Group);
		EXPECT_EQ(Runs[0].bSucceeded, Runs[1].bSucceeded) << Case.Name;
		EXPECT_EQ(Runs[0].Points, Runs[1].Points) << Case.Name;
		EXPECT_EQ(Runs[0].Result.Vertices, Runs[1].Result.Vertices) << Case.Name;
		EXPECT_TRUE(Runs[0].Result.Transform.Equals(Runs[1].Result.Transform, 0.0)) << Case.Name;
	}
}
