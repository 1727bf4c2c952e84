#include "Batch/TWRecipeRunner.h"

#include "Core/Decomposition/TWCollisionBudgets.h"
#include "Core/Decomposition/TWGenerateCollision.h"
#include "Core/Fitting/TWShapeFitting.h"
#include "Core/Geometry/TWMesh.h"
#include "Core/Queries/TWWalkableClearance.h"
#include "HAL/PlatformTime.h"
#include "Misc/Optional.h"

namespace
{
// The state of one run: the working result whose Shapes the steps edit, and the walkable clearance that the most
// recent protecting step asked for, sampled when first needed.
class FTWRecipeRun
{
public:
	FTWRecipeRun(const FTWMesh& InMesh, const FTWCancellationToken& InCancel) : Mesh(InMesh), Cancel(InCancel) {}

	FTWCollisionResult Run(const TArray<FTWRecipeStep>& Steps, const TFunction<void(double, const FString&)>& Progress)
	{
		const double StartTime = FPlatformTime::Seconds();
		if (Steps.IsEmpty())
		{
			Result.Error = TEXT("Recipe contains no steps.");
			return MoveTemp(Result);
		}
		for (int32 Index = 0; Index < Steps.Num(); ++Index)
		{
			const FTWRecipeStep& Step = Steps[Index];
			if (Cancel.ShouldStop())
			{
				Result.Shapes.Reset();
				Result.bCancelled = true;
				Result.Error = TEXT("Recipe cancelled.");
				break;
			}
			if (Step.Decomposition.bProtectWalkableClearance)
			{
				ClearanceSettings = Step.Decomposition;
				Clearance.Reset();
			}
			if (Progress)
			{
				Progress(double(Index) / double(Steps.Num()), TEXT("Applying collision recipe"));
			}
			if (!RunStep(Step))
			{
				// A failing step returns at once with what it left; an Auto Decompose step has replaced the whole
				// result with the generation's own.
				return MoveTemp(Result);
			}
		}
		Finish();
		Result.SolveSeconds = FPlatformTime::Seconds() - StartTime;
		return MoveTemp(Result);
	}

private:
	bool RunStep(const FTWRecipeStep& Step)
	{
		switch (Step.Operation)
		{
			case ETWRecipeOperation::Clear:
				Result.Shapes.Reset();
				return true;
			case ETWRecipeOperation::AutoDecompose:
				return AutoDecompose(Step);
			case ETWRecipeOperation::FitPrimitives:
				return FitPrimitive(Step);
			case ETWRecipeOperation::PreferPrimitives:
			case ETWRecipeOperation::Merge:
			case ETWRecipeOperation::Simplify:
				return RunBudgetPass(Step);
			case ETWRecipeOperation::Inflate:
				return Inflate(Step);
			case ETWRecipeOperation::SetFlags:
				for (FTWShape& Shape : Result.Shapes)
				{
					Shape.CollisionEnabled = Step.CollisionEnabled;
					Shape.bContributeToMass = Step.bContributeToMass;
				}
				return true;
		}
		// A value outside the enumeration (a damaged or newer asset) changes nothing.
		return true;
	}

	bool AutoDecompose(const FTWRecipeStep& Step)
	{
		FTWCollisionResult Generated =
			TW::GenerateCollision(Mesh, TArray<int32>(), Step.Decomposition, Cancel, FTWGenerationProgress());
		if (!Generated.IsUsable())
		{
			Result = MoveTemp(Generated);
			return false;
		}
		Result.Shapes.Reserve(Result.Shapes.Num() + Generated.Shapes.Num());
		for (FTWShape& Shape : Generated.Shapes)
		{
			Result.Shapes.Add(MoveTemp(Shape));
		}
		Result.Warnings.Append(MoveTemp(Generated.Warnings));
		Result.BackendUsed = Generated.BackendUsed;
		return true;
	}

	bool FitPrimitive(const FTWRecipeStep& Step)
	{
		FTWShape Shape;
		if (!TW::FitShapeToTriangles(Mesh, TArrayView<const int32>(), Step.PrimitiveType, Step.Fit, Shape, Result.Error,
									 MakeCancelTest()))
		{
			return Fail();
		}
		Result.Shapes.Add(MoveTemp(Shape));
		return true;
	}

	bool RunBudgetPass(const FTWRecipeStep& Step)
	{
		FTWDecompositionSettings Settings = Step.Decomposition;
		// The pass merges by the step's tolerances, never down to a count, so it cannot fail for the element count.
		Settings.MaxHulls = FMath::Max(Result.Shapes.Num(), Step.Decomposition.MaxHulls);
		Settings.bPreferPrimitives = Step.Operation == ETWRecipeOperation::PreferPrimitives;
		if (Step.Operation == ETWRecipeOperation::Simplify)
		{
			Settings.MaxVertices = Step.Fit.MaxVertices;
		}
		const FTWWalkableClearance* Sampled = nullptr;
		if (ClearanceSettings.IsSet())
		{
			Sampled = GetClearance();
			if (!Sampled)
			{
				return Fail();
			}
		}
		TW::EnforceCollisionBudgets(Result, Settings, Cancel, Sampled);
		return Result.Error.IsEmpty();
	}

	bool Inflate(const FTWRecipeStep& Step)
	{
		const double Amount = Step.Amount;
		if (!FMath::IsFinite(Amount))
		{
			Result.Error = TEXT("Inflation must be finite.");
			return false;
		}
		FTWFitSettings Fit = Step.Fit;
		Fit.Inflate = Amount;
		for (FTWShape& Shape : Result.Shapes)
		{
			switch (Shape.Type)
			{
				case ETWHullType::Box:
					Shape.Dimensions += FVector(2.0 * Amount);
					if (!(Shape.Dimensions.GetMin() > 0.0))
					{
						Result.Error = TEXT("Negative inflation collapsed a box.");
						return false;
					}
					break;
				case ETWHullType::Sphere:
				case ETWHullType::Capsule:
					Shape.Radius += Amount;
					if (!(Shape.Radius > 0.0))
					{
						Result.Error = TEXT("Negative inflation collapsed a primitive.");
						return false;
					}
					break;
				default:
					if (!RefitConvex(Shape, Fit))
					{
						return Fail();
					}
					break;
			}
		}
		return true;
	}

	// Replaces the geometry of a convex or cylinder element by a convex fitted to its own vertices, keeping the
	// element's identity and flags.
	bool RefitConvex(FTWShape& Shape, const FTWFitSettings& Fit)
	{
		FTWShape Fitted;
		if (!TW::FitShape(Shape.Vertices, ETWHullType::Convex, Fit, Fitted, Result.Error, MakeCancelTest()))
		{
			return false;
		}
		Shape.Type = Fitted.Type;
		Shape.Transform = Fitted.Transform;
		Shape.Dimensions = Fitted.Dimensions;
		Shape.Radius = Fitted.Radius;
		Shape.Length = Fitted.Length;
		Shape.Vertices = MoveTemp(Fitted.Vertices);
		return true;
	}

	void Finish()
	{
		if (Result.Shapes.IsEmpty() && Result.Error.IsEmpty())
		{
			Result.Error = TEXT("Recipe produced no collision.");
		}
		if (!Result.Error.IsEmpty() || Result.bCancelled || Result.Shapes.IsEmpty() || !ClearanceSettings.IsSet())
		{
			return;
		}
		const FTWWalkableClearance* Sampled = GetClearance();
		if (!Sampled || !Sampled->CheckShapes(Result.Shapes, Cancel, Result.Error))
		{
			Fail();
		}
	}

	// The failure of a step whose error text is already in the result: no elements survive it.
	bool Fail()
	{
		Result.Shapes.Reset();
		Result.bCancelled = Cancel.ShouldStop();
		return false;
	}

	// The clearance of the current clearance settings, sampled on first use; null with the sampler's error in the
	// result when sampling fails.
	const FTWWalkableClearance* GetClearance()
	{
		if (!Clearance.IsSet())
		{
			FTWWalkableClearance Sampled;
			if (!TW::SampleWalkableClearanceForMesh(Mesh, ClearanceSettings.GetValue(), Cancel, Sampled, Result.Error))
			{
				return nullptr;
			}
			Clearance.Emplace(MoveTemp(Sampled));
		}
		return &Clearance.GetValue();
	}

	TFunction<bool()> MakeCancelTest() const
	{
		return [this] { return Cancel.ShouldStop(); };
	}

	const FTWMesh& Mesh;
	const FTWCancellationToken& Cancel;
	FTWCollisionResult Result;
	TOptional<FTWDecompositionSettings> ClearanceSettings;
	TOptional<FTWWalkableClearance> Clearance;
};
} // namespace

FTWCollisionResult FTWRecipeRunner::RunRecipe(const FTWMesh& Mesh, const TArray<FTWRecipeStep>& Steps,
											  const FTWCancellationToken& Cancel,
											  const TFunction<void(double, const FString&)>& Progress)
{
	return FTWRecipeRun(Mesh, Cancel).Run(Steps, Progress);
}
