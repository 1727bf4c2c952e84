/*
 * Builds small sets of collision elements by hand and passes them to TW::EnforceCollisionBudgets,
 * which works on the result in place. It merges elements, applies the hull and vertex budgets,
 * refits convexes, gives names and ids, and adds warnings. Some cases also pass a record of
 * clearance spheres that the refitted hulls must not enter. A result comes back either usable or
 * with an error and no shapes, while one that already carries an error is left as it was. The
 * simplifier for a single hull and the volume function are also called directly.
 */
#include "Core/Decomposition/TWCollisionBudgets.h"

#include "Authoring/TWDecompositionSettings.h"
#include "Core/Generation/TWHullCountWarning.h"
#include "Core/Queries/TWQueryTestShapes.h"
#include "Core/Queries/TWWalkableClearance.h"
#include "TWCancellationToken.h"

#include <gtest/gtest.h>

using namespace TWQueryTest;

namespace
{
FTWShape MakeBoxConvex(const FVector3d& Min, const FVector3d& Max)
{
	return MakeConvex(MakeCubeCorners(Min, Max));
}

// Takes the list by value, so a caller's named list is copied and stays usable after the result
// has been changed.
FTWCollisionResult MakeBudgetResult(TArray<FTWShape> Shapes)
{
	FTWCollisionResult Result;
	Result.Shapes = MoveTemp(Shapes);
	return Result;
}

// A record of spheres with the X index built as the sampler builds it.
FTWWalkableClearance MakeBudgetClearance(const TArray<TPair<FVector3d, double>>& Spheres)
{
	FTWWalkableClearance Clearance;
	for (const auto& Sphere : Spheres)
	{
		// Added before the point, so the number of points so far is the index the new one will
		// get.
		Clearance.Order.Add(Clearance.Points.Num());
		Clearance.Points.Add(Sphere.Key);
		Clearance.Radii.Add(Sphere.Value);
		Clearance.MaxRadius = FMath::Max(Clearance.MaxRadius, Sphere.Value);
	}
	// Only the index list is sorted; points and radii keep their input order. Spheres at X 12 and
	// 2 give the order 1, 0.
	Clearance.Order.StableSort([&Clearance](int32 A, int32 B) { return Clearance.Points[A].X < Clearance.Points[B].X; });
	for (const int32 Index : Clearance.Order)
	{
		// Filled after the sort, so entry i is the X of the point that entry i of the order names:
		// 2, 12 in the same example.
		Clearance.SortedX.Add(Clearance.Points[Index].X);
	}
	return Clearance;
}

// Restores the process-wide warning threshold when a test ends.
struct FThresholdGuard
{
	// The member initialiser runs before the constructor body, so this reads the old threshold
	// before the new one is set.
	int32 Saved = TW::GetHullCountWarningThreshold();
	explicit FThresholdGuard(int32 Value) { TW::SetHullCountWarningThreshold(Value); }
	~FThresholdGuard() { TW::SetHullCountWarningThreshold(Saved); }
};

const TCHAR* const KeptWarning =
	TEXT("Kept an original convex because simplification would intrude into sampled walkable clearance.");
} // namespace

TEST(TWCollisionBudgets, ElementsAreNamedByPositionUnlessTheyCarryANameOrId)
{
	TArray<FTWShape> Shapes;
	for (int32 Index = 0; Index < 4; ++Index)
	{
		Shapes.Add(MakeBoxConvex(FVector3d(10.0 * Index, 0, 0), FVector3d(10.0 * Index + 5, 5, 5)));
	}
	// A given name does not shift the numbering: the element after "Seat" is still Hull_004.
	Shapes[2].Name = TEXT("Seat");
	FTWCollisionResult Result = MakeBudgetResult(Shapes);
	TW::EnforceCollisionBudgets(Result, FTWDecompositionSettings(), FTWCancellationToken(), nullptr);
	ASSERT_TRUE(Result.IsUsable()) << *Result.Error;
	const TCHAR* const Names[] = {TEXT("Hull_001"), TEXT("Hull_002"), TEXT("Seat"), TEXT("Hull_004")};
	for (int32 Index = 0; Index < 4; ++Index)
	{
		EXPECT_EQ(Result.Shapes[Index].Name, FName(Names[Index]));
		// The id also comes from the position, counted from 1, and the named element gets one as
		// well.
		EXPECT_EQ(Result.Shapes[Index].HullId, FGuid(0, 0, 0, uint32(Index + 1)));
	}
}

TEST(TWCollisionBudgets, MergingFollowsVolumeToleranceAndCompatibility)
{
	struct FCase
	{
		const char* Name;
		double MinVolume;
		double MergeTolerance;
		bool bSameFlags;
		int32 Expected;
	};
	// A 0.1 cm cube (volume 0.001 minus rounding, so small), a far 5 cm cube and a near one: the small cube joins the
	// nearer box centre however far it is.
	const FCase Cases[] = {
		{"small element merges with the nearest box centre", 0.01, 0.0, true, 2},
		{"no small element and no merge tolerance", 0.0, 0.0, true, 3},
		{"different collision flags never merge", 0.01, 0.0, false, 3},
		{"touching cubes merge without growth", 0.0, 0.01, true, 2},
	};
	// The three volumes are 125, 0.001 and 125, so a minimum of 0.01 picks out only the middle
	// element.
	for (const FCase& Case : Cases)
	{
		TArray<FTWShape> Shapes = {MakeBoxConvex(FVector3d(0, 0, 0), FVector3d(5, 5, 5)),
								   MakeBoxConvex(FVector3d(100, 0, 0), FVector3d(100.1, 0.1, 0.1)),
								   MakeBoxConvex(FVector3d(50, 0, 0), FVector3d(55, 5, 5))};
		if (!Case.bSameFlags)
		{
			// The small cube now differs from both possible partners, so it stays although it is
			// below the minimum volume.
			Shapes[1].bContributeToMass = false;
		}
		if (Case.MergeTolerance > 0.0)
		{
			// The new cube shares the face at X = 5 with the first. Their joint hull has volume
			// 250 = 125 + 125, so merging adds nothing, while the third cube is too far away to
			// join.
			Shapes[1] = MakeBoxConvex(FVector3d(5, 0, 0), FVector3d(10, 5, 5));
		}
		FTWDecompositionSettings Settings;
		Settings.MinVolume = Case.MinVolume;
		Settings.MergeTolerance = Case.MergeTolerance;
		FTWCollisionResult Result = MakeBudgetResult(Shapes);
		TW::EnforceCollisionBudgets(Result, Settings, FTWCancellationToken(), nullptr);
		ASSERT_TRUE(Result.IsUsable()) << Case.Name << ": " << *Result.Error;
		EXPECT_EQ(Result.Shapes.Num(), Case.Expected) << Case.Name;
	}

	// The merged element takes the small one's slot and identity and reaches the partner with the nearest centre.
	TArray<FTWShape> Shapes = {MakeBoxConvex(FVector3d(0, 0, 0), FVector3d(5, 5, 5)),
							   MakeBoxConvex(FVector3d(100, 0, 0), FVector3d(100.1, 0.1, 0.1)),
							   MakeBoxConvex(FVector3d(50, 0, 0), FVector3d(55, 5, 5))};
	Shapes[1].Name = TEXT("Crumb");
	FTWDecompositionSettings Settings;
	Settings.MinVolume = 0.01;
	FTWCollisionResult Result = MakeBudgetResult(Shapes);
	TW::EnforceCollisionBudgets(Result, Settings, FTWCancellationToken(), nullptr);
	// The small cube's centre is at X 100.05, about 47.5 from the third cube and 97.5 from the
	// first, so the third is its partner.
	ASSERT_EQ(Result.Shapes.Num(), 2);
	EXPECT_EQ(Result.Shapes[1].Name, FName(TEXT("Crumb")));
	FBox Merged(ForceInit);
	for (const FVector& Vertex : Result.Shapes[1].Vertices)
	{
		Merged += Vertex;
	}
	// The lower end comes from the partner and the upper end from the small cube, so the new hull
	// spans both and the gap between them.
	EXPECT_NEAR(Merged.Min.X, 50.0, 1e-9);
	EXPECT_NEAR(Merged.Max.X, 100.1, 1e-9);
}

TEST(TWCollisionBudgets, HullBudgetAndCountWarningAreEnforcedAfterMerging)
{
	// Unit cubes 3 apart leave gaps of 2, so they are not merged and the count reaches the budget
	// check unchanged.
	auto MakeCubes = [](int32 Count)
	{
		TArray<FTWShape> Shapes;
		for (int32 Index = 0; Index < Count; ++Index)
		{
			Shapes.Add(MakeBoxConvex(FVector3d(3.0 * Index, 0, 0), FVector3d(3.0 * Index + 1, 1, 1)));
		}
		return Shapes;
	};
	{
		FTWDecompositionSettings Settings;
		Settings.MaxHulls = 1;
		FTWCollisionResult Result = MakeBudgetResult(MakeCubes(2));
		TW::EnforceCollisionBudgets(Result, Settings, FTWCancellationToken(), nullptr);
		// Too many hulls fail the whole result; the list is emptied, not cut down to the first
		// few.
		EXPECT_EQ(Result.Error, TEXT("Backend exceeded the requested hull budget; no collision was applied."));
		EXPECT_TRUE(Result.Shapes.IsEmpty());
	}
	struct FCase
	{
		int32 Threshold;
		int32 Count;
		bool bWarns;
	};
	// The count must be above the threshold to warn, so 32 against 32 does not, and a threshold of
	// 0 turns the warning off.
	const FCase Cases[] = {{32, 33, true}, {32, 32, false}, {0, 40, false}};
	for (const FCase& Case : Cases)
	{
		const FThresholdGuard Guard(Case.Threshold);
		FTWDecompositionSettings Settings;
		// Leaves room for the largest case of 40, so the hull budget does not fail it first.
		Settings.MaxHulls = 64;
		FTWCollisionResult Result = MakeBudgetResult(MakeCubes(Case.Count));
		// An earlier warning with a count one too high is already in the list. It differs from the
		// text looked for below, so it cannot be taken for the new one.
		Result.Warnings.Add(FString::Printf(TEXT("%d COLLISION elements exceed the warning threshold of %d. Consider a lower "
												 "hull budget or merging."),
											Case.Count + 1, Case.Threshold));
		TW::EnforceCollisionBudgets(Result, Settings, FTWCancellationToken(), nullptr);
		ASSERT_TRUE(Result.IsUsable());
		const FString Warning = FString::Printf(
			TEXT("%d collision elements exceed the warning threshold of %d. Consider a lower hull budget or merging."),
			Case.Count, Case.Threshold);
		EXPECT_EQ(Result.Warnings.Contains(Warning), Case.bWarns) << Case.Count;
	}
}

TEST(TWCollisionBudgets, ConvexesAreRefitAndPrimitivesKeptOrPreferred)
{
	FTWShape Cylinder = MakeConvex(MakeCylinderPoints(5.0, 10.0, 16));
	// Only the type is changed; the points of the convex stay in the shape, so there is something
	// to refit.
	Cylinder.Type = ETWHullType::Cylinder;
	const FTWShape Sphere = MakeSphere(3.0, FVector3d(50, 0, 0));
	FTWShape Boxy = MakeBoxConvex(FVector3d(100, 0, 0), FVector3d(110, 4, 2));
	// An id set beforehand must survive the change from a convex to a box.
	Boxy.HullId = FGuid(1, 2, 3, 4);
	FTWDecompositionSettings Settings;
	Settings.bPreferPrimitives = true;
	FTWCollisionResult Result = MakeBudgetResult({Cylinder, Sphere, Boxy});
	TW::EnforceCollisionBudgets(Result, Settings, FTWCancellationToken(), nullptr);
	ASSERT_TRUE(Result.IsUsable()) << *Result.Error;
	EXPECT_EQ(Result.Shapes[0].Type, ETWHullType::Convex) << "a cylinder leaves as a convex, no primitive fits it closely";
	EXPECT_EQ(Result.Shapes[1].Type, ETWHullType::Sphere);
	EXPECT_EQ(Result.Shapes[1].Radius, 3.0) << "primitives are never refitted";
	ASSERT_EQ(Result.Shapes[2].Type, ETWHullType::Box);
	// 10 * 4 * 2 = 80; the tolerance allows for a fitted box that is not exact.
	EXPECT_NEAR(TW::ComputeElementVolume(Result.Shapes[2]), 80.0, 0.5);
	EXPECT_EQ(Result.Shapes[2].HullId, FGuid(1, 2, 3, 4));

	Settings.bPreferPrimitives = false;
	Result = MakeBudgetResult({Boxy});
	TW::EnforceCollisionBudgets(Result, Settings, FTWCancellationToken(), nullptr);
	// The same points stay a convex once primitives are not preferred, so the box above came from
	// that setting alone.
	EXPECT_EQ(Result.Shapes[0].Type, ETWHullType::Convex);
}

TEST(TWCollisionBudgets, WalkableClearanceKeepsIntrudingOriginalsOrFails)
{
	// A sample inside each cube: the re-fit intrudes, the small originals stay with one warning between them.
	const FTWWalkableClearance Clearance = MakeBudgetClearance({{FVector3d(2, 2, 2), 0.5}, {FVector3d(12, 2, 2), 0.5}});
	FTWCollisionResult Result = MakeBudgetResult(
		{MakeBoxConvex(FVector3d(0, 0, 0), FVector3d(4, 4, 4)), MakeBoxConvex(FVector3d(10, 0, 0), FVector3d(14, 4, 4))});
	// Copied before the call, which changes the shapes in place.
	const TArray<FVector> Original = Result.Shapes[0].Vertices;
	TW::EnforceCollisionBudgets(Result, FTWDecompositionSettings(), FTWCancellationToken(), &Clearance);
	ASSERT_TRUE(Result.IsUsable()) << *Result.Error;
	// Compares the whole list, so a second copy of the warning for the second cube would fail.
	EXPECT_EQ(Result.Warnings, TArray<FString>{KeptWarning});
	EXPECT_EQ(Result.Shapes[0].Vertices, Original);

	// Too many hull vertices for the budget: no clearance-safe hull fits inside.
	FTWDecompositionSettings Settings;
	// The cubes above have 8 vertices and could be kept as they were. The hull below has more than
	// this limit, so keeping the original is no way out.
	Settings.MaxVertices = 8;
	const FTWWalkableClearance Inside = MakeBudgetClearance({{FVector3d(0, 0, 0), 0.5}});
	Result = MakeBudgetResult({MakeConvex(MakeRandomPoints(40, 7, 5.0, FVector3d::ZeroVector))});
	// Not simply 40, as points inside the hull are no vertices of it. It is read now because the
	// failed call empties the list.
	const int32 Count = Result.Shapes[0].Vertices.Num();
	TW::EnforceCollisionBudgets(Result, Settings, FTWCancellationToken(), &Inside);
	EXPECT_TRUE(Result.Shapes.IsEmpty());
	// Only the start is compared; the measured intrusion follows it and is left open.
	EXPECT_TRUE(Result.Error.StartsWith(FString::Printf(TEXT("The vertex budget cannot preserve sampled walkable clearance: no "
															 "8-vertex hull inside a %d-vertex convex element keeps the "
															 "sampled clearance free. Raise the vertex budget. Collision "
															 "intrudes "),
														Count)))
		<< *Result.Error;
}

TEST(TWCollisionBudgets, SimplifiedHullStaysOutOfTheClearanceOrFails)
{
	const TArray<FVector3d> Cube = MakeCubeCorners(FVector3d(0, 0, 0), FVector3d(4, 4, 4));
	FTWShape Shape;
	// No real result is negative, so a value near 0 afterwards shows that the call has written it.
	double Uncovered = -1.0;
	const FTWWalkableClearance Clear = MakeBudgetClearance({{FVector3d(10, 2, 2), 1.0}});
	// The sphere covers X from 9 to 11 and the cube ends at 4, so all 8 corners can stay and no
	// part of the cube is left uncovered.
	ASSERT_TRUE(TW::SimplifyConvexWithinClearance(Cube, 8, Clear, FTWCancellationToken(), Shape, Uncovered));
	EXPECT_EQ(Shape.Vertices.Num(), 8);
	EXPECT_NEAR(Uncovered, 0.0, 1e-9);
	EXPECT_EQ(Clear.CountIntrusions(Shape), 0);

	const FTWWalkableClearance Inside = MakeBudgetClearance({{FVector3d(2, 2, 2), 0.5}});
	// The sphere sits at the centre of the cube, so the full hull would enclose it and the call
	// reports failure.
	EXPECT_FALSE(TW::SimplifyConvexWithinClearance(Cube, 8, Inside, FTWCancellationToken(), Shape, Uncovered));
	EXPECT_FALSE(TW::SimplifyConvexWithinClearance(Cube, 7, Clear, FTWCancellationToken(), Shape, Uncovered));
	// Four points in one plane enclose no volume, so no hull comes back although the clearance is
	// far away.
	const TArray<FVector3d> Flat = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}};
	EXPECT_FALSE(TW::SimplifyConvexWithinClearance(Flat, 8, Clear, FTWCancellationToken(), Shape, Uncovered));
}

TEST(TWCollisionBudgets, StoppedTokenGivesTheCancelledResultAndUnusableInputIsLeftAlone)
{
	FTWCancellationToken Token;
	Token.Cancel();
	FTWCollisionResult Result = MakeBudgetResult({MakeBoxConvex(FVector3d(0, 0, 0), FVector3d(1, 1, 1))});
	Result.Warnings.Add(TEXT("earlier"));
	TW::EnforceCollisionBudgets(Result, FTWDecompositionSettings(), Token, nullptr);
	EXPECT_TRUE(Result.bCancelled);
	EXPECT_EQ(Result.Error, TEXT("Collision generation was cancelled or exceeded its time budget."));
	// The cancel also drops the warning that was there before the call.
	EXPECT_TRUE(Result.Shapes.IsEmpty() && Result.Warnings.IsEmpty());

	FTWCollisionResult Failed = MakeBudgetResult({MakeBoxConvex(FVector3d(0, 0, 0), FVector3d(1, 1, 1))});
	Failed.Error = TEXT("backend failed");
	FTWDecompositionSettings Settings;
	Settings.MaxHulls = 1;
	TW::EnforceCollisionBudgets(Failed, Settings, FTWCancellationToken(), nullptr);
	EXPECT_EQ(Failed.Error, TEXT("backend failed"));
	// The shape is neither removed nor named, so a result with an error passes through before any
	// step touches it.
	EXPECT_EQ(Failed.Shapes.Num(), 1);
	EXPECT_TRUE(Failed.Shapes[0].Name.IsNone());
}

TEST(TWCollisionBudgets, ElementVolumesFollowTheirType)
{
	FTWShape Box;
	Box.Type = ETWHullType::Box;
	// Dimensions are full edge lengths: 2 * 3 * 4 = 24, where half sizes would give 192.
	Box.Dimensions = FVector(2, 3, 4);
	FTWShape Capsule;
	Capsule.Type = ETWHullType::Capsule;
	Capsule.Radius = 1.0;
	Capsule.Length = 2.0;
	EXPECT_DOUBLE_EQ(TW::ComputeElementVolume(Box), 24.0);
	EXPECT_DOUBLE_EQ(TW::ComputeElementVolume(MakeSphere(2.0, FVector3d::ZeroVector)), 32.0 / 3.0 * UE_DOUBLE_PI);
	// Length is the straight part without the caps: the cylinder gives 2 pi and the two half
	// spheres together 4/3 pi.
	EXPECT_DOUBLE_EQ(TW::ComputeElementVolume(Capsule), UE_DOUBLE_PI * (2.0 + 4.0 / 3.0));
	EXPECT_NEAR(TW::ComputeElementVolume(MakeBoxConvex(FVector3d(0, 0, 0), FVector3d(2, 3, 4))), 24.0, 1e-9);
	// Three points enclose nothing, and the volume is exactly 0, not an error or a small rounding
	// value.
	EXPECT_EQ(TW::ComputeElementVolume(MakeConvex({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}})), 0.0);
}
