// The generation job of the level-editor mode's authoring tool: what a finished job hands back to the game thread,
// and the job body that runs on a worker. The body reads only its arguments, so a job never touches a live hull.
#pragma once

#include "CoreMinimal.h"
#include "Authoring/TWShape.h"
#include "Core/Generation/TWCollisionResult.h"
#include "Editing/TWModeHullOperations.h"
#include "Misc/Guid.h"
#include "TWCancellationToken.h"

#include <atomic>

struct FTWMesh;
struct FTWQualityMetrics;

// What a finished job hands back to the game thread.
struct FTWToolJobResult
{
	// Shapes of all hulls in job order, the first hull error, warnings, solve time, backend, cancellation.
	FTWCollisionResult Collision;
	// Error text per failed hull.
	TMap<FGuid, FString> HullErrors;
	// The QA tool's quality pass and walkable faces of the shapes; null in the other tools and when the pass did
	// not run (a job error, a cancel, no shape).
	TSharedPtr<const FTWQualityMetrics> Quality;
	TSharedPtr<const FTWMesh> WalkableFaces;
};

namespace TW
{
// The job body, on a worker: every entry is fitted, decomposed or passed through (an entry that keeps its result
// takes its shapes from Reused); a failing hull never stops the job. With bStroke the fit stays inside the painted
// triangles. With bQuality the shapes are then measured against Mesh and their walkable faces built, at
// WalkableSlope [degrees]. Progress, when not null, receives the done fraction in [0, 1]; Cancel is polled per entry.
FTWToolJobResult RunToolJob(const TSharedPtr<const FTWMesh>& Mesh, const TArray<FTWModeHullJobEntry>& Entries,
							const TMap<FGuid, TArray<FTWShape>>& Reused, const FTWCancellationToken& Cancel,
							const TSharedPtr<std::atomic<double>>& Progress, bool bStroke, bool bQuality, double WalkableSlope);
} // namespace TW
