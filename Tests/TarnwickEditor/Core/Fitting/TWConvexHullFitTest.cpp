/*
 * Checks the convex hull fitter from its refusals to its fallback. The tests call either the full
 * fit or one of its steps (hull triangles, vertex selection, outward push, scaling to cover,
 * fallback box) and compare the results with values worked by hand or with properties such as
 * budget and coverage. Coverage is judged through MaxOutside, which builds its planes apart from
 * the fitter, so an error in the fitter's own planes cannot hide itself. Random clouds use fixed
 * seeds, which keeps each case repeatable from run to run.
 */
#include "Core/Fitting/TWConvexHullFit.h"

#include "Core/Fitting/TWFittingKernels.h"
#include "TWFittingTestUtils.h"

#include <gtest/gtest.h>

#include <thread>

namespace
{
// The largest height of a point above the hull of Vertices (planes from the engine hull, independently of the fitter).
double MaxOutside(TArrayView<const FVector3d> Vertices, TArrayView<const FVector3d> Points)
{
	// The type stays at its default. MaxOutsideDistance reads Vertices only for convex and
	// cylinder shapes, so this helper depends on that default being one of them.
	FTWShape Shape;
	Shape.Vertices = TArray<FVector3d>(Vertices.GetData(), Vertices.Num());
	return TWFittingTest::MaxOutsideDistance(Shape, Points);
}
} // namespace

TEST(TWConvexHullFit, PointSetsWithoutVolumeAreRefused)
{
	// The first set has too few points and the second has enough but all at Z = 0, so count and
	// flatness are refused with the same message.
	const TArray<TArray<FVector3d>> Inputs = {
		{FVector3d(0, 0, 0), FVector3d(1, 0, 0), FVector3d(0, 1, 0)},
		{FVector3d(0, 0, 0), FVector3d(1, 0, 0), FVector3d(0, 1, 0), FVector3d(1, 1, 0), FVector3d(0.3, 0.6, 0)},
	};
	for (const TArray<FVector3d>& Points : Inputs)
	{
		TArray<FVector3d> Vertices;
		FString Error;
		EXPECT_FALSE(TW::FitConvexHull(Points, 64, 0.0, 1e-6, Vertices, Error));
		EXPECT_STREQ(*Error, TEXT("Convex fitting requires at least four non-coplanar points."));
	}
}

TEST(TWConvexHullFit, CubeCornersComeBackInInputOrderAndInflateMovesEveryFace)
{
	const TArray<FVector3d> Corners = TWFittingTest::MakeBoxCorners(FVector3d(1.0));
	struct FCase
	{
		double Inflate;
		const TCHAR* Error; // null: success with every corner at (1 + Inflate) per axis
	};
	// Each cube face lies 1 from the centre. An inflate of -0.5 leaves it at 0.5, -1.0 puts all
	// faces on the centre, and -1.5 would turn the cube inside out.
	const FCase Cases[] = {{0.0, nullptr},
						   {0.25, nullptr},
						   {-0.5, nullptr},
						   {-1.0, TEXT("Negative inflate collapses the convex hull.")},
						   {-1.5, TEXT("Negative inflate collapses the convex hull.")}};
	for (const FCase& C : Cases)
	{
		TArray<FVector3d> Vertices;
		FString Error;
		const bool bOk = TW::FitConvexHull(Corners, 64, C.Inflate, 1e-6, Vertices, Error);
		if (C.Error)
		{
			EXPECT_FALSE(bOk) << C.Inflate;
			EXPECT_STREQ(*Error, C.Error) << C.Inflate;
			continue;
		}
		ASSERT_TRUE(bOk) << C.Inflate;
		ASSERT_EQ(Vertices.Num(), 8) << C.Inflate;
		for (int32 Index = 0; Index < 8; ++Index)
		{
			// All faces are equally far from the origin, so moving each by Inflate equals a
			// uniform scale: with 0.25 the corner (1, 1, 1) becomes (1.25, 1.25, 1.25). Comparing
			// by index also pins the order.
			EXPECT_NEAR((Vertices[Index] - Corners[Index] * (1.0 + C.Inflate)).Size(), 0.0, 1e-12) << C.Inflate << " " << Index;
		}
	}
}

TEST(TWConvexHullFit, BudgetHoldsAndEveryPointIsCovered)
{
	struct FCase
	{
		const char* Name;
		TArray<FVector3d> Points;
		int32 MaxVertices;
		double Inflate;
	};
	const FCase Cases[] = {
		{"sphere, 8 vertices", TWFittingTest::MakeSphereCloud(1000, 1.0, FVector3d(0.0), 1), 8, 0.0},
		{"sphere, 4 vertices", TWFittingTest::MakeSphereCloud(1000, 1.0, FVector3d(0.0), 2), 4, 0.0},
		{"sphere, 32 vertices, inflated", TWFittingTest::MakeSphereCloud(3000, 1.0, FVector3d(0.0), 3), 32, 0.05},
		{"flat slab, 12 vertices", TWFittingTest::MakeBoxCloud(2000, FVector3d(1.0, 1.0, 0.01), FVector3d(0.0), 4), 12, 0.0},
		{"box cloud, 64 vertices", TWFittingTest::MakeBoxCloud(5000, FVector3d(1.0, 0.6, 0.3), FVector3d(0.0), 5), 64, 0.0},
		{"sphere, 255 vertices", TWFittingTest::MakeSphereCloud(4000, 1.0, FVector3d(0.0), 6), 255, 0.0},
	};
	for (const FCase& C : Cases)
	{
		TArray<FVector3d> Vertices;
		FString Error;
		ASSERT_TRUE(TW::FitConvexHull(C.Points, C.MaxVertices, C.Inflate, 1e-6, Vertices, Error)) << C.Name << ": " << *Error;
		EXPECT_GE(Vertices.Num(), 4) << C.Name;
		EXPECT_LE(Vertices.Num(), C.MaxVertices) << C.Name;
		// Inflation must leave room beyond the points. With 0.05 the limit is about -0.05, so even
		// the outermost point has to lie that far below every face.
		EXPECT_LE(MaxOutside(Vertices, C.Points), 1e-9 - C.Inflate) << C.Name;
	}
}

TEST(TWConvexHullFit, ScaledHullCoversPointsOutsideTheCappedHull)
{
	const TArray<FVector3d> Corners = TWFittingTest::MakeBoxCorners(FVector3d(1.0));
	TArray<UE::Geometry::FIndex3i> Triangles;
	ASSERT_TRUE(TW::ComputeHullTriangles(Corners, Triangles));
	// A point twice as far out as the +X face needs a scale of 2.
	const TArray<FVector3d> Cover = {FVector3d(2, 0, 0), FVector3d(0, 0.5, 0)};
	const FTWScaledHull Scaled = TW::ScaleHullToCover(Cover, Corners, Triangles, 0.0, FVector3d(0.0), FVector3d(5.0));
	ASSERT_TRUE(Scaled.bValid);
	EXPECT_DOUBLE_EQ(Scaled.Ratio, 2.0);
	// Volume holds six times the real volume: the scaled cube has side 4, and 4 * 4 * 4 = 64.
	EXPECT_NEAR(Scaled.Volume, 6.0 * 64.0, 1e-9);
	EXPECT_EQ(Scaled.Vertices[7], FVector3d(2, 2, 2));
	// The same scale beyond the box bound is not usable, and too much negative inflate collapses.
	EXPECT_FALSE(TW::ScaleHullToCover(Cover, Corners, Triangles, 0.0, FVector3d(0.0), FVector3d(1.5)).bValid);
	// Covering the hull's own corners needs a scale of 1, and an inflate of -1 takes away the
	// whole face distance of 1, which leaves nothing.
	const FTWScaledHull Collapsed = TW::ScaleHullToCover(Corners, Corners, Triangles, -1.0, FVector3d(0.0), FVector3d(5.0));
	EXPECT_FALSE(Collapsed.bValid);
	EXPECT_TRUE(Collapsed.bCollapsed);
}

TEST(TWConvexHullFit, FallbackIsTheInflatedBoxOrATetrahedronAroundIt)
{
	const FBox3d Bounds(FVector3d(-1, -2, -3), FVector3d(1, 2, 3));
	TArray<FVector3d> Vertices;
	FString Error;
	ASSERT_TRUE(TW::MakeFallbackConvex(Bounds, 8, 0.5, 1e-6, Vertices, Error));
	ASSERT_EQ(Vertices.Num(), 8);
	EXPECT_EQ(Vertices[0], FVector3d(-1.5, -2.5, -3.5));
	// Only Z changes from vertex 0 to vertex 1, so Z runs innermost, as in MakeBoxCorners.
	EXPECT_EQ(Vertices[1], FVector3d(-1.5, -2.5, 3.5));
	EXPECT_EQ(Vertices[7], FVector3d(1.5, 2.5, 3.5));

	// Seven vertices cannot hold a box, so four are used. Measured in half extents, a tetrahedron
	// on alternate box corners has the face opposite (1, 1, 1) on x + y + z = -1, while the box
	// corner (-1, -1, -1) sums to -3. Scaling by 3 just reaches it, hence (3, 6, 9) from (1, 2,
	// 3).
	ASSERT_TRUE(TW::MakeFallbackConvex(Bounds, 7, 0.0, 1e-6, Vertices, Error));
	ASSERT_EQ(Vertices.Num(), 4);
	EXPECT_EQ(Vertices[0], FVector3d(3, 6, 9));
	TArray<FVector3d> BoxCorners;
	for (int32 Corner = 0; Corner < 8; ++Corner)
	{
		BoxCorners.Add(FVector3d(Corner & 1 ? 1 : -1, Corner & 2 ? 2 : -2, Corner & 4 ? 3 : -3));
	}
	EXPECT_LE(MaxOutside(Vertices, BoxCorners), 1e-12);

	// One collapsed axis is enough: X shrinks from 1 to -0.5, although Y and Z would stay
	// positive.
	EXPECT_FALSE(TW::MakeFallbackConvex(Bounds, 8, -1.5, 1e-6, Vertices, Error));
	EXPECT_STREQ(*Error, TEXT("Negative inflate collapses the convex hull."));
}

TEST(TWConvexHullFit, SelectionAndPushStayWithinBudgetAndConvex)
{
	const TArray<FVector3d> Points = TWFittingTest::MakeSphereCloud(2000, 1.0, FVector3d(0.0), 8);
	TArray<FVector3d> Hull, Selection;
	TArray<UE::Geometry::FIndex3i> SelectionTriangles, Recomputed;
	ASSERT_TRUE(TW::SelectHullVertices(Points, 16, Hull, Selection, &SelectionTriangles));
	// The hull handed back is the selection's own, as a new hull of it would be.
	ASSERT_TRUE(TW::ComputeHullTriangles(Selection, Recomputed));
	// Triangles are compared in order and corner by corner, so the returned list must match a
	// recomputation exactly, not just describe the same surface.
	EXPECT_EQ(SelectionTriangles, Recomputed);
	EXPECT_LE(Selection.Num(), 16);
	EXPECT_GT(Selection.Num(), 3);
	EXPECT_LE(Hull.Num(), 512);
	// Measured against the capped hull rather than the full cloud, because that hull is what the
	// push receives.
	const double Before = MaxOutside(Selection, Hull);
	TW::PushHullOutward(Hull, Selection);
	EXPECT_EQ(Selection.Num(), 16);
	EXPECT_LT(MaxOutside(Selection, Hull), Before);
}

TEST(TWConvexHullFit, FitsDoNotDependOnEarlierFitsOfTheThread)
{
	// Growing prefixes of one sphere cloud: their selection rounds pass through the same selections, and the fits of
	// the sweep below build more selection hulls than a thread keeps.
	const TArray<FVector3d> Sphere = TWFittingTest::MakeSphereCloud(600, 1.0, FVector3d(0.0), 5);
	auto FitPrefix = [&Sphere](int32 Count)
	{
		TArray<FVector3d> Vertices;
		FString Error;
		// EXPECT rather than ASSERT, since a fatal assertion returns void and this lambda returns
		// the vertices.
		EXPECT_TRUE(TW::FitConvexHull(TArrayView<const FVector3d>(Sphere.GetData(), Count), 24, 0.0, 1e-6, Vertices, Error));
		return Vertices;
	};
	// Each value must be one the sweep visits, 100 plus a multiple of 4; 302, for instance, would
	// never be compared.
	const TArray<int32> Checked = {120, 300, 600};
	// Each checked fit alone on a thread of its own, so that it builds every hull itself.
	TArray<TArray<FVector3d>> Alone;
	Alone.SetNum(Checked.Num());
	for (int32 Index = 0; Index < Checked.Num(); ++Index)
	{
		// The join comes at once, so these fits run one after another and the captured references
		// outlive the thread.
		std::thread([&, Index] { Alone[Index] = FitPrefix(Checked[Index]); }).join();
	}
	// Later sweeps start with whatever the previous one left on this thread, and the comparison
	// below is exact, so carried-over state that changed a coordinate would show.
	for (int32 Sweep = 0; Sweep < 3; ++Sweep)
	{
		for (int32 Count = 100; Count <= 600; Count += 4)
		{
			const TArray<FVector3d> Vertices = FitPrefix(Count);
			const int32 Index = Checked.Find(Count);
			if (Index != INDEX_NONE)
			{
				EXPECT_EQ(Vertices, Alone[Index]) << "sweep " << Sweep << ", " << Count << " points";
			}
		}
	}
}

TEST(TWConvexHullFit, NearlyFlatInputEndsInTheFallback)
{
	// A slab 1e-6 thin: with so few vertices every scaled candidate leaves the box bound, so the box or tetrahedron
	// around it is returned.
	TArray<FVector3d> Slab = TWFittingTest::MakeBoxCloud(200, FVector3d(1.0, 1.0, 1e-6), FVector3d(0.0), 3);
	const FBox3d Bounds(Slab.GetData(), Slab.Num());
	// Budgets 4 and 5 are below the eight corners of a box and give the tetrahedron; 8 gives the
	// box.
	for (const int32 MaxVertices : {4, 5, 8})
	{
		TArray<FVector3d> Vertices, Expected;
		FString Error;
		ASSERT_TRUE(TW::FitConvexHull(Slab, MaxVertices, 0.0, 1e-8, Vertices, Error)) << MaxVertices;
		ASSERT_TRUE(TW::MakeFallbackConvex(Bounds, MaxVertices, 0.0, 1e-8, Expected, Error));
		// Exact equality with the fallback's own output shows that this path was taken; covering
		// the points alone would not.
		EXPECT_EQ(Vertices, Expected) << MaxVertices;
		EXPECT_EQ(Vertices.Num(), MaxVertices < 8 ? 4 : 8) << MaxVertices;
		EXPECT_LE(MaxOutside(Vertices, Slab), 1e-12) << MaxVertices;
	}
}
