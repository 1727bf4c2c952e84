// The background jobs of the Static Mesh collision editor: the record every job returns, the per-hull problems of a
// fit job, and the worker that fits hull working copies to a shared authoring mesh. The worker reads only its
// arguments and may run on any thread; the editor's tick reads the record once the task has completed.
#pragma once

#include "CoreMinimal.h"
#include "Authoring/TWHullDef.h"
#include "Core/Generation/TWCollisionResult.h"
#include "Core/Geometry/TWMesh.h"
#include "Core/Queries/TWQualityMetrics.h"
#include "TWCancellationToken.h"
#include "Templates/Function.h"

enum class ETWHullFitStatus : uint8
{
	Failed = 1,	  // the fitter or the decomposition gave an error or no shape
	Stale = 2,	  // the hull's paint is stale
	Empty = 3,	  // nothing to fit (reported only when the job stops at the first problem)
	Unmapped = 4, // none of the hull's source triangles is on the current mesh
};

// One hull's problem in a fit job.
struct FTWHullFitStatus
{
	FGuid HullId;
	FName HullName;
	ETWHullFitStatus Status = ETWHullFitStatus::Failed;
	FString Message; // the fitter's or generator's error; empty unless Failed
};

// What every editor job returns (Fit, Auto, live fit, QA). Written by the task, read by the tick only.
struct FTWEditorJobResult
{
	// Fit jobs: the stamped shapes of every fitted hull in job order. QA: the measured shapes.
	FTWCollisionResult Result;
	FTWQualityMetrics Quality; // QA only
	FTWMesh WalkableFaces;	   // QA only: TW::BuildWalkableFacesMesh of the measured shapes
	TArray<FTWHullFitStatus> HullStatuses;
	int32 SkippedEmptyHulls = 0;
};

namespace TW
{
// Fits Hulls (working copies) in order: imported-only hulls give their stamped ImportedShapes, painted hulls are
// mapped onto Mesh through SourceTriangleMap and fitted (a single shape of the hull's type, or a decomposition with
// bAuto or an AutoDecompose hull). With bContinueOnFailure a hull's problem is recorded and the next hull fitted;
// without it the job ends at the first problem. bLiveFit uses the contained fitter. Progress (may be unbound) gets
// fractions in 0..1. Polls Cancel before every hull and after every generation; a stop sets Result.bCancelled.
void RunHullFitJob(FTWEditorJobResult& Out, const FTWMesh& Mesh, const TMap<int32, int32>& SourceTriangleMap,
				   TConstArrayView<FTWHullDef> Hulls, bool bAuto, bool bContinueOnFailure, const FTWCancellationToken& Cancel,
				   const TFunction<void(double)>& Progress, bool bLiveFit);

// The triangle indices of Mesh that carry the source triangle ids, distinct and ascending; unknown ids are dropped.
TArray<int32> MapSourceTrianglesToMesh(const FTWMesh& Mesh, const TMap<int32, int32>& SourceTriangleMap,
									   TConstArrayView<int32> SourceTriangleIds);

// The status line of one hull's problem, naming the hull.
FText MakeHullFitStatusText(const FTWHullFitStatus& Status);
} // namespace TW
