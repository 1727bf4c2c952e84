/*
 * Runs short recipes on small meshes and checks the shapes, error, cancel flag, backend name and
 * time that RunRecipe returns. The steps work in order on one growing set of shapes: fit and
 * decompose steps add to it, and the others change or clear what is there so far. The position of
 * a step therefore decides which shapes it reaches. The step helpers set only the fields their
 * operation is tested with, and the meshes are built once and shared.
 */
#include "Batch/TWRecipeRunner.h"

#include "Core/Geometry/TWMesh.h"
#include "Core/Queries/TWQueryTestMeshes.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{
// Everything but the operation keeps its default, and the helpers below start from this.
FTWRecipeStep MakeStep(ETWRecipeOperation Operation)
{
	FTWRecipeStep Step;
	Step.Operation = Operation;
	return Step;
}

FTWRecipeStep RunnerFitStep(ETWHullType Type, int32 MaxVertices = 64)
{
	FTWRecipeStep Step = MakeStep(ETWRecipeOperation::FitPrimitives);
	Step.PrimitiveType = Type;
	Step.Fit.MaxVertices = MaxVertices;
	return Step;
}

// The vertex budget belongs to the step because inflating a convex fits it again, even by zero.
// Boxes, spheres and capsules only change their sizes.
FTWRecipeStep InflateStep(double Amount, int32 MaxVertices = 64)
{
	FTWRecipeStep Step = MakeStep(ETWRecipeOperation::Inflate);
	Step.Amount = Amount;
	Step.Fit.MaxVertices = MaxVertices;
	return Step;
}

FTWRecipeStep SetFlagsStep(ECollisionEnabled::Type Collision, bool bMass)
{
	FTWRecipeStep Step = MakeStep(ETWRecipeOperation::SetFlags);
	Step.CollisionEnabled = Collision;
	Step.bContributeToMass = bMass;
	return Step;
}

// A slab 10 x 10 x 2 cm.
const FTWMesh& GetSlab()
{
	// The mesh is built on first use and lives until the program ends, so the reference can be a
	// default argument and be held across runs.
	static const FTWMesh Slab = TWQueryTest::MakeBoxMesh(FVector3d(0.0), FVector3d(10.0, 10.0, 2.0));
	return Slab;
}

// A UV sphere of radius 5: its fitted convex has more vertices than the small budgets below.
const FTWMesh& GetBall()
{
	static const FTWMesh Ball = TWQueryTest::MakeSphereMesh(FVector3d(0.0), 5.0, 8, 12);
	return Ball;
}

// Passes a fresh token that nobody cancels and no progress callback.
FTWCollisionResult RunSteps(const TArray<FTWRecipeStep>& Steps, const FTWMesh& Mesh = GetSlab())
{
	return FTWRecipeRunner::RunRecipe(Mesh, Steps, FTWCancellationToken());
}
} // namespace

TEST(FTWRecipeRunner, StepsWithoutGenerationEditTheWorkingSetOrFailAsTheyShould)
{
	const double NaN = std::numeric_limits<double>::quiet_NaN();
	const double Inf = std::numeric_limits<double>::infinity();
	// A null Error means that any message will do, as long as there is one.
	struct FCase
	{
		const char* Name;
		TArray<FTWRecipeStep> Steps;
		const TCHAR* Error;
		TArray<ETWHullType> Types; // of the shapes returned
		bool bTimed;			   // SolveSeconds is the run's time (the loop reached its end)
	};
	// What comes back depends on where the run stops. A primitive that collapses, or an amount
	// that is not finite, returns the shapes fitted so far. A fit or convex refit that fails
	// returns none. Both leave the time at zero, while a run that reaches its end with nothing is
	// timed. The box case is the exact limit: -1.0 takes 1 cm from each side of the 2 cm slab and
	// leaves 0.
	const FCase Cases[] = {
		{"no steps", {}, TEXT("Recipe contains no steps."), {}, false},
		{"clear last",
		 {RunnerFitStep(ETWHullType::Box), MakeStep(ETWRecipeOperation::Clear)},
		 TEXT("Recipe produced no collision."),
		 {},
		 true},
		{"flags before any element",
		 {SetFlagsStep(ECollisionEnabled::QueryOnly, false)},
		 TEXT("Recipe produced no collision."),
		 {},
		 true},
		{"inflate before any element", {InflateStep(1.0)}, TEXT("Recipe produced no collision."), {}, true},
		{"two boxes",
		 {RunnerFitStep(ETWHullType::Box), RunnerFitStep(ETWHullType::Box)},
		 TEXT(""),
		 {ETWHullType::Box, ETWHullType::Box},
		 true},
		{"fit refuses auto decompose",
		 {RunnerFitStep(ETWHullType::Box), RunnerFitStep(ETWHullType::AutoDecompose)},
		 TEXT("Auto Decompose requires a decomposition backend, not a single-shape fitter."),
		 {},
		 false},
		{"box collapses",
		 {RunnerFitStep(ETWHullType::Box), InflateStep(-1.0)},
		 TEXT("Negative inflation collapsed a box."),
		 {ETWHullType::Box},
		 false},
		{"NaN inflation",
		 {RunnerFitStep(ETWHullType::Box), InflateStep(NaN)},
		 TEXT("Inflation must be finite."),
		 {ETWHullType::Box},
		 false},
		{"infinite inflation",
		 {RunnerFitStep(ETWHullType::Box), InflateStep(-Inf)},
		 TEXT("Inflation must be finite."),
		 {ETWHullType::Box},
		 false},
		{"sphere collapses",
		 {RunnerFitStep(ETWHullType::Sphere), RunnerFitStep(ETWHullType::Capsule), InflateStep(-50.0)},
		 TEXT("Negative inflation collapsed a primitive."),
		 {ETWHullType::Sphere, ETWHullType::Capsule},
		 false},
		{"convex refit fails", {RunnerFitStep(ETWHullType::Convex), InflateStep(-1000.0)}, nullptr, {}, false},
	};
	for (const FCase& Case : Cases)
	{
		const FTWCollisionResult Result = RunSteps(Case.Steps);
		if (Case.Error)
		{
			EXPECT_EQ(Result.Error, Case.Error) << Case.Name;
		}
		else
		{
			EXPECT_FALSE(Result.Error.IsEmpty()) << Case.Name;
		}
		// The count is asserted because the loop below indexes both arrays.
		ASSERT_EQ(Result.Shapes.Num(), Case.Types.Num()) << Case.Name;
		for (int32 Index = 0; Index < Case.Types.Num(); ++Index)
		{
			EXPECT_EQ(Result.Shapes[Index].Type, Case.Types[Index]) << Case.Name;
		}
		EXPECT_FALSE(Result.bCancelled) << Case.Name;
		// No case here generates shapes with a backend, so the name stays None even where shapes
		// are returned.
		EXPECT_TRUE(Result.BackendUsed.IsNone()) << Case.Name;
		EXPECT_TRUE(Case.bTimed ? Result.SolveSeconds > 0.0 : Result.SolveSeconds == 0.0) << Case.Name;
	}
}

TEST(FTWRecipeRunner, InflationGrowsOrShrinksEachKindOfElement)
{
	// The amount applies to each face, so a side loses twice as much: 10 - 2 * 0.5 = 9 and 2 - 2 *
	// 0.5 = 1.
	const FTWCollisionResult Boxes =
		RunSteps({RunnerFitStep(ETWHullType::Box), RunnerFitStep(ETWHullType::Box), InflateStep(-0.5)});
	ASSERT_TRUE(Boxes.Error.IsEmpty()) << *Boxes.Error;
	ASSERT_EQ(Boxes.Shapes.Num(), 2);
	const FTWShape& Box = Boxes.Shapes[0];
	FVector Sorted = Box.Dimensions;
	// The box may be oriented along any axis of the slab; its extents are 9, 9 and 1 in some order.
	TArray<double> Extents = {Sorted.X, Sorted.Y, Sorted.Z};
	Extents.Sort();
	EXPECT_NEAR(Extents[0], 1.0, 1e-6);
	EXPECT_NEAR(Extents[1], 9.0, 1e-6);
	EXPECT_NEAR(Extents[2], 9.0, 1e-6);
	EXPECT_EQ(Boxes.Shapes[1].Dimensions, Box.Dimensions) << "two fits of one mesh are identical";

	// The same two fits without inflation give the values to compare with, so the test need not
	// know the fitted sizes.
	const FTWCollisionResult Round =
		RunSteps({RunnerFitStep(ETWHullType::Sphere), RunnerFitStep(ETWHullType::Capsule)}, GetBall());
	const FTWCollisionResult Grown =
		RunSteps({RunnerFitStep(ETWHullType::Sphere), RunnerFitStep(ETWHullType::Capsule), InflateStep(2.0)}, GetBall());
	ASSERT_EQ(Grown.Shapes.Num(), 2);
	for (int32 Index = 0; Index < 2; ++Index)
	{
		EXPECT_NEAR(Grown.Shapes[Index].Radius, Round.Shapes[Index].Radius + 2.0, 1e-9);
		// A capsule grows through its radius alone. Its Length stays exactly as it was.
		EXPECT_EQ(Grown.Shapes[Index].Length, Round.Shapes[Index].Length);
	}

	// Zero inflation keeps primitives but still refits a convex within the step's vertex budget, keeping its flags.
	const FTWCollisionResult Refit =
		RunSteps({RunnerFitStep(ETWHullType::Convex), SetFlagsStep(ECollisionEnabled::QueryOnly, false),
				  RunnerFitStep(ETWHullType::Sphere), InflateStep(0.0, 8)},
				 GetBall());
	ASSERT_TRUE(Refit.Error.IsEmpty()) << *Refit.Error;
	ASSERT_EQ(Refit.Shapes.Num(), 2);
	// Shows that the budget of 8 matters: without the refit this convex has more vertices than
	// that.
	EXPECT_GT(RunSteps({RunnerFitStep(ETWHullType::Convex)}, GetBall()).Shapes[0].Vertices.Num(), 8);
	EXPECT_EQ(Refit.Shapes[0].Type, ETWHullType::Convex);
	EXPECT_LE(Refit.Shapes[0].Vertices.Num(), 8);
	// A solid needs at least four corners, so a refit that met the budget with a flat or empty
	// shape would fail here.
	EXPECT_GE(Refit.Shapes[0].Vertices.Num(), 4);
	EXPECT_EQ(Refit.Shapes[0].CollisionEnabled, ECollisionEnabled::QueryOnly);
	EXPECT_FALSE(Refit.Shapes[0].bContributeToMass);
	EXPECT_EQ(Refit.Shapes[1].Radius, Round.Shapes[0].Radius);
	// The sphere was fitted after the flags step and so keeps the default. Flags reach only the
	// shapes that exist when the step runs.
	EXPECT_EQ(Refit.Shapes[1].CollisionEnabled, ECollisionEnabled::QueryAndPhysics);
}

TEST(FTWRecipeRunner, SetFlagsReachesEveryElement)
{
	// The flags step stands last, after both fits, because it has no effect on shapes added later.
	const FTWCollisionResult Result = RunSteps({RunnerFitStep(ETWHullType::Box), RunnerFitStep(ETWHullType::Convex),
												SetFlagsStep(ECollisionEnabled::PhysicsOnly, false)});
	ASSERT_EQ(Result.Shapes.Num(), 2);
	for (const FTWShape& Shape : Result.Shapes)
	{
		EXPECT_EQ(Shape.CollisionEnabled, ECollisionEnabled::PhysicsOnly);
		EXPECT_FALSE(Shape.bContributeToMass);
	}
}

TEST(FTWRecipeRunner, ACancelledTokenStopsTheRunAtTheNextStep)
{
	const FTWCancellationToken Cancel;
	// The token is cancelled before the run starts. It is checked before progress is reported, so
	// neither the callback nor the fit happens.
	Cancel.Cancel();
	TArray<double> Fractions;
	const FTWCollisionResult Result =
		FTWRecipeRunner::RunRecipe(GetSlab(), {RunnerFitStep(ETWHullType::Box)}, Cancel,
								   [&Fractions](double Fraction, const FString&) { Fractions.Add(Fraction); });
	EXPECT_EQ(Result.Error, TEXT("Recipe cancelled."));
	EXPECT_TRUE(Result.bCancelled);
	EXPECT_TRUE(Result.Shapes.IsEmpty());
	EXPECT_TRUE(Fractions.IsEmpty());

	TArray<FString> Texts;
	const FTWCollisionResult Done =
		FTWRecipeRunner::RunRecipe(GetSlab(),
								   {RunnerFitStep(ETWHullType::Box), RunnerFitStep(ETWHullType::Sphere),
									SetFlagsStep(ECollisionEnabled::QueryOnly, true), MakeStep(ETWRecipeOperation::Clear)},
								   FTWCancellationToken(),
								   [&](double Fraction, const FString& Text)
								   {
									   Fractions.Add(Fraction);
									   Texts.Add(Text);
								   });
	EXPECT_EQ(Done.Error, TEXT("Recipe produced no collision."));
	// Progress is reported before each step as its index over the number of steps: 0/4, 1/4, 2/4
	// and 3/4. The callback never receives 1.0. The array can be used again because the cancelled
	// run left it empty.
	EXPECT_EQ(Fractions, (TArray<double>{0.0, 0.25, 0.5, 0.75}));
	EXPECT_EQ(Texts, TArray<FString>({TEXT("Applying collision recipe"), TEXT("Applying collision recipe"),
									  TEXT("Applying collision recipe"), TEXT("Applying collision recipe")}));
}

namespace
{
FTWRecipeStep DecomposeStep(FName Backend, int32 MaxHulls = 32)
{
	FTWRecipeStep Step = MakeStep(ETWRecipeOperation::AutoDecompose);
	Step.Decomposition.BackendName = Backend;
	Step.Decomposition.MaxHulls = MaxHulls;
	return Step;
}

// A floor slab 100 x 100 x 2 cm with a wall 10 cm thick and 2 m high along its -X edge: one box around all of it
// fills the space above the floor.
const FTWMesh& GetFloorWithWall()
{
	static const FTWMesh Mesh = []
	{
		FTWMesh Floor = TWQueryTest::MakeBoxMesh(FVector3d(0.0), FVector3d(100.0, 100.0, 2.0));
		const FTWMesh Wall = TWQueryTest::MakeBoxMesh(FVector3d(0.0, 0.0, 2.0), FVector3d(10.0, 100.0, 200.0));
		// The wall's triangles count its vertices from zero, so they are shifted by the floor's
		// vertex count. That count must be read before the append. If it were 8, the triangle (0,
		// 1, 2) would become (8, 9, 10).
		const int32 Base = Floor.Vertices.Num();
		Floor.Vertices.Append(Wall.Vertices);
		for (const FIntVector3& Triangle : Wall.Triangles)
		{
			Floor.Triangles.Add(FIntVector3(Triangle.X + Base, Triangle.Y + Base, Triangle.Z + Base));
		}
		return Floor;
	}();
	return Mesh;
}
} // namespace

TEST(FTWRecipeRunner, AutoDecomposeAppendsTheGeneratedElementsAfterEarlierOnes)
{
	// The run with only this step is the reference for the one below, where the same shapes must
	// follow the box. Index there is therefore shifted by one.
	const FTWCollisionResult Alone = RunSteps({DecomposeStep(TEXT("Primitives"))}, GetBall());
	ASSERT_TRUE(Alone.Error.IsEmpty()) << *Alone.Error;
	ASSERT_FALSE(Alone.Shapes.IsEmpty());
	// A decompose step records the backend that did the work, which fit steps leave at None.
	EXPECT_EQ(Alone.BackendUsed, FName(TEXT("Primitives")));
	EXPECT_GT(Alone.SolveSeconds, 0.0);

	const FTWCollisionResult After = RunSteps({RunnerFitStep(ETWHullType::Box), DecomposeStep(TEXT("Primitives"))}, GetBall());
	ASSERT_EQ(After.Shapes.Num(), Alone.Shapes.Num() + 1);
	EXPECT_EQ(After.Shapes[0].Type, ETWHullType::Box);
	for (int32 Index = 0; Index < Alone.Shapes.Num(); ++Index)
	{
		EXPECT_EQ(After.Shapes[Index + 1].Type, Alone.Shapes[Index].Type);
		EXPECT_EQ(After.Shapes[Index + 1].Vertices, Alone.Shapes[Index].Vertices);
	}
}

TEST(FTWRecipeRunner, AFailedGenerationIsReturnedAsItCameBackWithoutEarlierElements)
{
	// A limit of 0 hulls is rejected as a setting. The box fitted before it is dropped and the
	// time stays zero, unlike a collapsed primitive, where the earlier shapes are returned.
	const FTWCollisionResult Result =
		RunSteps({RunnerFitStep(ETWHullType::Box), DecomposeStep(TEXT("Primitives"), /*MaxHulls*/ 0)});
	EXPECT_EQ(Result.Error, TEXT("Invalid decomposition settings."));
	EXPECT_TRUE(Result.Shapes.IsEmpty());
	EXPECT_TRUE(Result.BackendUsed.IsNone());
	EXPECT_EQ(Result.SolveSeconds, 0.0);

	// The message names the backend that was asked for, and no other one steps in for it.
	const FTWCollisionResult Unknown = RunSteps({DecomposeStep(TEXT("NoSuchBackend"))});
	EXPECT_EQ(Unknown.Error, TEXT("Decomposition backend 'NoSuchBackend' is unavailable."));
}

TEST(FTWRecipeRunner, BudgetStepsNeverFailForTheCountAndTakeTheirVertexLimit)
{
	// Twenty equal convexes face a limit of one hull. The merge step leaves all twenty and reports
	// no error, so MaxHulls is a goal for this step and not a condition for success.
	TArray<FTWRecipeStep> Twenty;
	for (int32 Index = 0; Index < 20; ++Index)
	{
		Twenty.Add(RunnerFitStep(ETWHullType::Convex));
	}
	FTWRecipeStep Merge = MakeStep(ETWRecipeOperation::Merge);
	Merge.Decomposition.MaxHulls = 1;
	Twenty.Add(Merge);
	const FTWCollisionResult Merged = RunSteps(Twenty, GetBall());
	EXPECT_TRUE(Merged.Error.IsEmpty()) << *Merged.Error;
	EXPECT_EQ(Merged.Shapes.Num(), 20);

	FTWRecipeStep Simplify = MakeStep(ETWRecipeOperation::Simplify);
	Simplify.Fit.MaxVertices = 8;
	// Simplify fits the convex again within its own budget of 8 in place of the 64 used by the
	// first fit. The shape comes out with the name Hull_001.
	const FTWCollisionResult Simplified = RunSteps({RunnerFitStep(ETWHullType::Convex), Simplify}, GetBall());
	ASSERT_TRUE(Simplified.Error.IsEmpty()) << *Simplified.Error;
	ASSERT_EQ(Simplified.Shapes.Num(), 1);
	EXPECT_LE(Simplified.Shapes[0].Vertices.Num(), 8);
	EXPECT_EQ(Simplified.Shapes[0].Name, FName(TEXT("Hull_001")));

	// Prefer Primitives turns the convex of a box into a box whatever the step's own flag says.
	FTWRecipeStep Prefer = MakeStep(ETWRecipeOperation::PreferPrimitives);
	Prefer.Decomposition.bPreferPrimitives = false;
	const FTWCollisionResult Preferred = RunSteps({RunnerFitStep(ETWHullType::Convex), Prefer});
	ASSERT_EQ(Preferred.Shapes.Num(), 1);
	EXPECT_EQ(Preferred.Shapes[0].Type, ETWHullType::Box);
	// The reverse of the case above: the flag is set, but a merge step ignores it and the convex
	// stays a convex. The operation decides, not the flag.
	FTWRecipeStep MergeOnly = MakeStep(ETWRecipeOperation::Merge);
	MergeOnly.Decomposition.bPreferPrimitives = true;
	EXPECT_EQ(RunSteps({RunnerFitStep(ETWHullType::Convex), MergeOnly}).Shapes[0].Type, ETWHullType::Convex);
}

TEST(FTWRecipeRunner, AProtectingStepMakesTheEndCheckKeepWalkableClearanceFree)
{
	// The protection is asked for on a flags step that runs before any shape exists. It still
	// counts, because the check looks at the finished set after the last step.
	FTWRecipeStep Protect = SetFlagsStep(ECollisionEnabled::QueryAndPhysics, true);
	Protect.Decomposition.bProtectWalkableClearance = true;
	// The same fit without protection succeeds, so the failure below comes from the clearance
	// check and not from the mesh or the fit.
	const FTWCollisionResult Free = RunSteps({RunnerFitStep(ETWHullType::Box)}, GetFloorWithWall());
	EXPECT_TRUE(Free.Error.IsEmpty()) << *Free.Error;
	ASSERT_EQ(Free.Shapes.Num(), 1);

	const FTWCollisionResult Blocked = RunSteps({Protect, RunnerFitStep(ETWHullType::Box)}, GetFloorWithWall());
	// A blocked clearance is an error that discards the shapes, and it is not reported as a
	// cancel.
	EXPECT_FALSE(Blocked.Error.IsEmpty());
	EXPECT_TRUE(Blocked.Shapes.IsEmpty());
	EXPECT_FALSE(Blocked.bCancelled);
}
