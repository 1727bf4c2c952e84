/*
 * Turns one hull's triangles into collision shapes, either by decomposition or by fitting a single
 * shape. Both paths end in the same identity stamping and the same last look at the cancel token.
 */
#include "Editing/TWHullFit.h"

#include "Core/Decomposition/TWGenerateCollision.h"
#include "Core/Fitting/TWContainedShapeFitting.h"
#include "Core/Fitting/TWShapeFitting.h"
#include "Core/Geometry/TWMesh.h"
#include "UObject/Class.h"

namespace TW
{
FTWCollisionResult FitHullTriangles(const FTWMesh& Mesh, const TArray<int32>& Triangles, const FTWHullDef& Hull,
									const FTWHullFitOptions& Options, const FTWCancellationToken& Cancel,
									const FTWGenerationProgress& Progress)
{
	FTWCollisionResult Result;
	if (Options.bDecompose)
	{
		Result = TW::GenerateCollision(Mesh, Triangles, Hull.Decomposition, Cancel, Progress);
	}
	else
	{
		FTWShape Shape;
		Shape.CollisionEnabled = ECollisionEnabled::QueryAndPhysics;
		Shape.bContributeToMass = true;
		FString Error;
		// The lambda holds the token by reference, so it must not outlive this call.
		const TFunction<bool()> ShouldCancel = [&Cancel]() { return Cancel.ShouldStop(); };
		const bool bFitted =
			Options.bContained ? TW::FitContainedShapeToTriangles(Mesh, Triangles, Hull.Type, Hull.Fit, Shape, Error, ShouldCancel)
							   : TW::FitShapeToTriangles(Mesh, Triangles, Hull.Type, Hull.Fit, Shape, Error, ShouldCancel);
		if (bFitted)
		{
			Result.Shapes.Add(MoveTemp(Shape));
		}
		else
		{
			// A failed fit leaves Shapes empty and reports only the error.
			Result.Error = MoveTemp(Error);
		}
		Result.BackendUsed = TEXT("Fit");
	}
	Hull.ApplyIdentityToShapes(Result.Shapes);
	// A stop request that arrives after the work finished still marks the result cancelled,
	// although its shapes remain in it, so callers have to check the flag before using them.
	Result.bCancelled = Result.bCancelled || Cancel.ShouldStop();
	return Result;
}
} // namespace TW
