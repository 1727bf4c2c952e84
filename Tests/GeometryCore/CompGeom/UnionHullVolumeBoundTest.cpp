/*
 * Checks that a cheap lower bound on the volume of two point sets' joint hull never passes the
 * volume TConvexHull3 computes for the joined points. Points become an FPointSet through MakeSet,
 * two sets go into UnionHullVolumeLowerBound, and the result is compared with ComputeVolume on the
 * concatenated lists. The cases stress rounding with flat, tiny, nested and far-off shapes.
 * Further tests cover unusable input, where the bound must fall back to a value that claims
 * nothing, and a volume already known from an earlier, smaller union.
 */
#include "CompGeom/ConvexHull3.h"
#include "CompGeom/UnionHullVolumeBound.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

using namespace UE::Geometry;
using namespace UE::Geometry::UnionHullVolumeBound;

namespace
{

// Bits of Corner choose Min or Max per axis: 6 gives (Min.X, Max.Y, Max.Z). If Min and Max agree
// on an axis, corners come out twice, which is how the flat squares below are made.
TArray<FVector3d> BoxCorners(const FVector3d& Min, const FVector3d& Max)
{
	TArray<FVector3d> Points;
	for (int32 Corner = 0; Corner < 8; ++Corner)
	{
		Points.Add(FVector3d(Corner & 1 ? Max.X : Min.X, Corner & 2 ? Max.Y : Min.Y, Corner & 4 ? Max.Z : Min.Z));
	}
	return Points;
}

// Points fill a cube of half side Radius around Centre, not a ball.
TArray<FVector3d> RandomCloud(const FVector3d& Centre, double Radius, int32 Count, uint32 Seed)
{
	std::mt19937 Rng(Seed);
	std::uniform_real_distribution<double> U(-Radius, Radius);
	TArray<FVector3d> Points;
	for (int32 K = 0; K < Count; ++K)
	{
		Points.Add(Centre + FVector3d(U(Rng), U(Rng), U(Rng)));
	}
	return Points;
}

// The set as the merge describes a part: exact bounds, point count and the hull volume's lower bound.
FPointSet MakeSet(const TArray<FVector3d>& Points)
{
	FPointSet Set;
	for (const FVector3d& P : Points)
	{
		Set.Bounds.Contain(P);
	}
	Set.NumPoints = Points.Num();
	TConvexHull3<double> Hull;
	// If no hull can be built, VolumeLowerBound keeps its default while bounds and point count are
	// still filled in, so a flat part can go into the union bound.
	if (Hull.Solve(Points))
	{
		Set.VolumeLowerBound =
			HullVolumeLowerBound(TConvexHull3<double>::ComputeVolume(Points), Hull.GetTriangles().Num(), Set.Bounds);
	}
	return Set;
}

// Two point sets to join, with a label that SCOPED_TRACE adds to failure messages.
struct FBoundCase
{
	const char* Name;
	TArray<FVector3d> A, B;
	// The bound must recover at least this share of the volume the union's hull adds over the two hulls (0: no claim).
	double MinShareOfAddedVolume;
};

} // namespace

TEST(UnionHullVolumeBound, NeverExceedsTheVolumeTheHullComputesAndRecoversFarMerges)
{
	const FVector3d Unit(1.0, 1.0, 1.0);
	// Near 3e6 neighbouring doubles lie about 4.7e-10 apart, so the 1e-6 box placed here spans
	// only some 2100 steps along z and its volume is dominated by rounding.
	const FVector3d Far(1e6, -2e6, 3e6);
	// In the first case the joint hull is a 21 x 1 x 1 box. The two cubes account for 2 of its 21,
	// so a share of 0.7 asks for a bound of at least 2 + 0.7 * 19 = 15.3.
	const TArray<FBoundCase> Cases = {
		{"far apart along x", BoxCorners(FVector3d(0, 0, 0), Unit), BoxCorners(FVector3d(20, 0, 0), FVector3d(21, 1, 1)), 0.7},
		{"far apart, second on the low side", BoxCorners(FVector3d(20, 0, 0), FVector3d(21, 1, 1)),
		 BoxCorners(FVector3d(0, 0, 0), Unit), 0.7},
		{"far apart along z, different sizes", BoxCorners(FVector3d(0, 0, 0), 2.0 * Unit),
		 BoxCorners(FVector3d(0.5, 0.5, 30), FVector3d(1.5, 1.5, 31)), 0.5},
		{"offset on every axis", BoxCorners(FVector3d(0, 0, 0), Unit), BoxCorners(FVector3d(5, 7, 9), FVector3d(6, 8, 10)), 0.0},
		{"just apart", BoxCorners(FVector3d(0, 0, 0), Unit), BoxCorners(FVector3d(1.001, 0, 0), FVector3d(2, 1, 1)), 0.0},
		{"touching", BoxCorners(FVector3d(0, 0, 0), Unit), BoxCorners(FVector3d(1, 0, 0), FVector3d(2, 1, 1)), 0.0},
		{"overlapping", BoxCorners(FVector3d(0, 0, 0), Unit), BoxCorners(FVector3d(0.5, 0.5, 0.5), 1.5 * Unit), 0.0},
		{"nested", BoxCorners(FVector3d(0, 0, 0), 4.0 * Unit), BoxCorners(Unit, 2.0 * Unit), 0.0},
		{"the same box twice", BoxCorners(FVector3d(0, 0, 0), Unit), BoxCorners(FVector3d(0, 0, 0), Unit), 0.0},
		{"a flat square and a box", BoxCorners(FVector3d(0, 0, 0), FVector3d(1, 1, 0)),
		 BoxCorners(FVector3d(10, 0, 0), FVector3d(11, 1, 1)), 0.0},
		{"two coplanar squares", BoxCorners(FVector3d(0, 0, 0), FVector3d(1, 1, 0)),
		 BoxCorners(FVector3d(10, 0, 0), FVector3d(11, 1, 0)), 0.0},
		{"thin slabs far apart", BoxCorners(FVector3d(0, 0, 0), FVector3d(1, 1, 1e-9)),
		 BoxCorners(FVector3d(0, 0, 5), FVector3d(1, 1, 5 + 1e-9)), 0.0},
		{"far from the origin", BoxCorners(Far, Far + Unit), BoxCorners(Far + FVector3d(30, 0, 0), Far + FVector3d(31, 1, 1)),
		 0.5},
		{"far from the origin, tiny", BoxCorners(Far, Far + 1e-6 * Unit),
		 BoxCorners(Far + FVector3d(3e-5, 0, 0), Far + FVector3d(3.1e-5, 1e-6, 1e-6)), 0.0},
		{"tiny", BoxCorners(FVector3d(0, 0, 0), 1e-7 * Unit), BoxCorners(FVector3d(4e-6, 0, 0), FVector3d(4.1e-6, 1e-7, 1e-7)),
		 0.5},
		{"random clouds apart", RandomCloud(FVector3d(0, 0, 0), 1.0, 40, 1), RandomCloud(FVector3d(12, 3, -2), 1.5, 40, 2), 0.0},
		{"random clouds overlapping", RandomCloud(FVector3d(0, 0, 0), 1.0, 40, 3), RandomCloud(FVector3d(0.5, 0, 0), 1.0, 40, 4),
		 0.0},
	};
	for (const FBoundCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		TArray<FVector3d> Union = Case.A;
		Union.Append(Case.B);
		const double Volume = TConvexHull3<double>::ComputeVolume(Union);
		const double VolumeA = TConvexHull3<double>::ComputeVolume(Case.A);
		const double VolumeB = TConvexHull3<double>::ComputeVolume(Case.B);
		const FPointSet A = MakeSet(Case.A), B = MakeSet(Case.B);
		// The parts' own bounds are checked first, so that a failure of the union bound can be
		// told from a bad input to it.
		EXPECT_LE(A.VolumeLowerBound, VolumeA);
		EXPECT_LE(B.VolumeLowerBound, VolumeB);
		const double Bound = UnionHullVolumeLowerBound(A, B);
		EXPECT_LE(Bound, Volume);
		EXPECT_LE(UnionHullVolumeLowerBound(B, A), Volume);
		// Zero has to skip the check, as the formula would still demand something. For the nested
		// boxes the added volume is 64 - 64 - 1 = -1, and a share of 0 would require a bound of at
		// least 65, above the real 64.
		if (Case.MinShareOfAddedVolume > 0.0)
		{
			EXPECT_GE(Bound - VolumeA - VolumeB, Case.MinShareOfAddedVolume * (Volume - VolumeA - VolumeB));
		}
	}
}

TEST(UnionHullVolumeBound, RandomBoxPairsNeverExceedTheComputedVolume)
{
	std::mt19937 Rng(11);
	std::uniform_real_distribution<double> Position(-50.0, 50.0);
	std::uniform_real_distribution<double> Size(1e-3, 8.0);
	for (int32 Pair = 0; Pair < 2000; ++Pair)
	{
		TArray<TArray<FVector3d>> Sets;
		for (int32 Side = 0; Side < 2; ++Side)
		{
			const FVector3d Min(Position(Rng), Position(Rng), Position(Rng));
			Sets.Add(BoxCorners(Min, Min + FVector3d(Size(Rng), Size(Rng), Size(Rng))));
		}
		TArray<FVector3d> Union = Sets[0];
		Union.Append(Sets[1]);
		// One generator runs through the whole loop, so rebuilding a reported pair means drawing
		// those before it too.
		ASSERT_LE(UnionHullVolumeLowerBound(MakeSet(Sets[0]), MakeSet(Sets[1])), TConvexHull3<double>::ComputeVolume(Union))
			<< "pair " << Pair;
	}
}

TEST(UnionHullVolumeBound, UnknownOrNonFiniteMeasuresGiveNoBound)
{
	const FPointSet Box = MakeSet(BoxCorners(FVector3d(0, 0, 0), FVector3d(1, 1, 1)));
	FPointSet Empty;
	// Minus infinity lies below any volume, so a caller comparing against it learns nothing wrong.
	// The next two sets each spoil a single value of a good box, to show that one bad measure is
	// enough.
	EXPECT_EQ(UnionHullVolumeLowerBound(Box, Empty), -std::numeric_limits<double>::infinity());
	FPointSet Infinite = Box;
	Infinite.Bounds.Max.X = std::numeric_limits<double>::infinity();
	EXPECT_EQ(UnionHullVolumeLowerBound(Box, Infinite), -std::numeric_limits<double>::infinity());
	FPointSet NotANumber = Box;
	NotANumber.VolumeLowerBound = std::nan("");
	EXPECT_EQ(UnionHullVolumeLowerBound(NotANumber, Box), -std::numeric_limits<double>::infinity());
	// For a single hull the fallback is 0 instead, which is still a true bound because a volume
	// cannot be negative.
	EXPECT_EQ(HullVolumeLowerBound(std::nan(""), 12, Box.Bounds), 0.0);
	EXPECT_EQ(HullVolumeLowerBound(1.0, 12, FAxisAlignedBox3d()), 0.0);
}

// A union whose hull is the first set's own: the bound given that hull's rounded volume (a hair above the true one at
// times) must still stay below the union's rounded volume, which differs from it only by rounding.
TEST(UnionHullVolumeBound, AUnionThatAddsNothingStaysBelowItsComputedVolume)
{
	for (uint32 Seed = 1; Seed <= 300; ++Seed)
	{
		// A cloud a few units wide sits at coordinates up to 3e5, which makes rounding in the
		// volume large enough to matter.
		const FVector3d Centre(1e5 + Seed, -3e5, 7e4);
		const TArray<FVector3d> Outer = RandomCloud(Centre, 1.0 + 0.01 * Seed, 30, Seed);
		FVector3d Mean(0, 0, 0);
		for (const FVector3d& P : Outer)
		{
			Mean += P / double(Outer.Num());
		}
		TArray<FVector3d> Inner;
		for (int32 K = 0; K < 8; ++K)
		{
			// The mean lies in the outer hull, and so does the midpoint between it and an outer
			// point, since a hull is convex. The inner points therefore add no volume.
			Inner.Add(Mean + 0.5 * (Outer[K] - Mean));
		}
		FPointSet A = MakeSet(Outer);
		// Replaces the lowered value from MakeSet with the plain rounded volume, so any allowance
		// for rounding has to come from UnionHullVolumeLowerBound itself.
		A.VolumeLowerBound = TConvexHull3<double>::ComputeVolume(Outer);
		FPointSet B = MakeSet(Inner);
		B.VolumeLowerBound = TConvexHull3<double>::ComputeVolume(Inner);
		TArray<FVector3d> Union = Outer;
		Union.Append(Inner);
		ASSERT_LE(UnionHullVolumeLowerBound(A, B), TConvexHull3<double>::ComputeVolume(Union)) << "seed " << Seed;
		// Another point order may round the hull's volume differently, so the swapped call is
		// compared with a union joined in its own order.
		TArray<FVector3d> InnerFirst = Inner;
		InnerFirst.Append(Outer);
		ASSERT_LE(UnionHullVolumeLowerBound(B, A), TConvexHull3<double>::ComputeVolume(InnerFirst)) << "seed " << Seed;
	}
}

// A volume known from an earlier measure: the hull of Earlier (a part's points) with B, where the part has since grown
// by Grown into the points of the union's first set. The bound must take that volume up (as the merge relies on) and
// still stay below what the grown union's hull computes, also when nothing was added or the points sit far from 0.
TEST(UnionHullVolumeBound, AVolumeKnownFromAnEarlierMeasureStaysBelowTheComputedVolume)
{
	// Earlier and B were measured together; Grown joined Earlier afterwards. Adding points can
	// only enlarge a hull, so the old volume remains a lower bound for the new union.
	struct FKnownCase
	{
		const char* Name;
		TArray<FVector3d> Earlier, Grown, B;
	};
	const FVector3d Unit(1.0, 1.0, 1.0);
	const FVector3d Far(-4e5, 2e5, 9e5);
	const TArray<FKnownCase> Cases = {
		{"grown by nothing", BoxCorners(FVector3d(0, 0, 0), Unit), {}, BoxCorners(FVector3d(3, 1, 2), FVector3d(4, 2, 3))},
		{"grown away from the other set", BoxCorners(FVector3d(0, 0, 0), Unit),
		 BoxCorners(FVector3d(-5, 0, 0), FVector3d(-4, 1, 1)), BoxCorners(FVector3d(3, 1, 2), FVector3d(4, 2, 3))},
		{"grown inside itself", BoxCorners(FVector3d(0, 0, 0), Unit), BoxCorners(0.25 * Unit, 0.75 * Unit),
		 BoxCorners(FVector3d(3, 1, 2), FVector3d(4, 2, 3))},
		{"grown into the other set", BoxCorners(FVector3d(0, 0, 0), Unit),
		 BoxCorners(FVector3d(3.2, 1.2, 2.2), FVector3d(3.8, 1.8, 2.8)), BoxCorners(FVector3d(3, 1, 2), FVector3d(4, 2, 3))},
		{"touching boxes", BoxCorners(FVector3d(0, 0, 0), Unit), {}, BoxCorners(FVector3d(1, 0, 0), FVector3d(2, 1, 1))},
		{"random clouds", RandomCloud(FVector3d(0, 0, 0), 1.0, 30, 5), RandomCloud(FVector3d(-1, 2, 0), 0.5, 10, 6),
		 RandomCloud(FVector3d(4, 1, -1), 1.5, 30, 7)},
		{"random clouds far from 0, nothing added",
		 RandomCloud(Far, 1.0, 40, 8),
		 {},
		 RandomCloud(Far + FVector3d(0.5, 0, 0), 1.0, 40, 9)},
		{"tiny, far from 0", BoxCorners(Far, Far + 1e-6 * Unit), {}, BoxCorners(Far + 2e-6 * Unit, Far + 3e-6 * Unit)},
		{"coplanar squares",
		 BoxCorners(FVector3d(0, 0, 0), FVector3d(1, 1, 0)),
		 {},
		 BoxCorners(FVector3d(3, 0, 0), FVector3d(4, 1, 0))},
	};
	for (const FKnownCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		TArray<FVector3d> EarlierUnion = Case.Earlier;
		EarlierUnion.Append(Case.B);
		// Stays 0 if the earlier union has no hull, as a claim of no volume holds in any case.
		double Known = 0.0;
		TConvexHull3<double> EarlierHull;
		if (EarlierHull.Solve(EarlierUnion))
		{
			Known = HullVolumeLowerBound(TConvexHull3<double>::ComputeVolume(EarlierUnion), EarlierHull.GetTriangles().Num(),
										 MakeSet(EarlierUnion).Bounds);
		}
		TArray<FVector3d> A = Case.Earlier;
		A.Append(Case.Grown);
		TArray<FVector3d> Union = A;
		Union.Append(Case.B);
		const double Volume = TConvexHull3<double>::ComputeVolume(Union);
		const double Bound = UnionHullVolumeLowerBound(MakeSet(A), MakeSet(Case.B), Known);
		EXPECT_LE(Bound, Volume);
		TArray<FVector3d> OtherFirst = Case.B;
		OtherFirst.Append(A);
		EXPECT_LE(UnionHullVolumeLowerBound(MakeSet(Case.B), MakeSet(A), Known), TConvexHull3<double>::ComputeVolume(OtherFirst));
		// Leaves out the tiny boxes, whose joint volume is at most about 2.7e-17, and unions
		// without volume, where a rounding allowance may use up the whole value. For the touching
		// boxes Known is about 2, so the bound must reach about 1.998.
		if (Known > 1e-3)
		{
			EXPECT_GE(Bound, 0.999 * Known);
		}
	}
	// Both sets are usable here, so the NaN alone must void the bound rather than be ignored in
	// favour of what the sets give.
	EXPECT_EQ(UnionHullVolumeLowerBound(MakeSet(BoxCorners(FVector3d(0, 0, 0), Unit)), MakeSet(BoxCorners(Unit, 2.0 * Unit)),
										std::nan("")),
			  -std::numeric_limits<double>::infinity());
}
