// Skeletal and Geometry Collection generation jobs: the request that describes one generation, the shared job that
// carries it to its worker task and brings the result back, and the process-wide registry of running jobs with its
// shut-down. Requests, starts and the registry are game-thread only; progress may be reported and read anywhere.
#pragma once

#include "CoreMinimal.h"
#include "Authoring/TWCollectionAuthoringData.h"
#include "Authoring/TWCollectionCollisionSettings.h"
#include "Authoring/TWHullDef.h"
#include "Core/Mesh/TWCollectionPiece.h"
#include "HAL/CriticalSection.h"
#include "Authoring/TWContextGenerationResult.h"
#include "Skeletal/TWCharacterCollisionSettings.h"
#include "Skeletal/TWCharacterRegion.h"
#include "TWCancellationToken.h"
#include "Tasks/Task.h"

// Everything one generation reads, copied out of the assets on the game thread. Default: a collection request with
// default settings and no data.
struct FTWContextGenerationRequest
{
	// True: a character of a Skeletal Mesh; false: the pieces of a Geometry Collection.
	bool bSkeletal = false;
	FTWCharacterCollisionSettings CharacterSettings;
	FTWCollectionCollisionSettings CollectionSettings;
	TArray<FTWCollectionPieceOverride> PieceOverrides;
	// Character: the weighted bone regions of the LOD, the parent of every reference bone (-1 for a root) and the
	// hulls stored with the target Physics Asset.
	TArray<FTWCharacterRegion> Regions;
	TArray<int32> ParentIndices;
	TArray<FTWHullDef> StoredHulls;
	// Single-bone fit: the bone (None: the whole character), its painted source triangle ids (empty: the whole
	// region) and the hull whose type and fit settings choose the shape.
	FName FitBoneName;
	TArray<int32> FitTriangles;
	FTWHullDef FitHull;
	// Collection: the selected pieces and one hull definition per piece, same order.
	TArray<FTWCollectionPiece> Pieces;
	TArray<FTWHullDef> PieceHulls;
	// Text fingerprint of every input the request was built from.
	FString SnapshotKey;
};

// One running or finished generation. Held by shared pointer (thread-safe counts) by its caller, its worker task and
// the registry (weakly). Result is written once by the worker and read only after Task has completed.
class FTWContextGenerationJob
{
public:
	FTWCancellationToken Token;
	FTWContextGenerationRequest Request;
	FTWContextGenerationResult Result;
	UE::Tasks::FTask Task;

	// Raises the progress to Fraction (clamped to 0..1; it never decreases) and replaces the stage text. Any thread.
	void ReportProgress(double Fraction, const FString& Stage);
	// The progress and a copy of the stage text. Any thread.
	void GetProgress(double& OutFraction, FString& OutStage) const;

private:
	mutable FCriticalSection ProgressLock;
	double Progress = 0.0;
	FString Stage;
};

namespace TW
{
// Launches the worker of Request on an engine task and registers the job. Null once generation is shutting down.
// Game thread.
TSharedPtr<FTWContextGenerationJob, ESPMode::ThreadSafe> StartContextGeneration(FTWContextGenerationRequest&& Request);

// Marks generation as shutting down (no job starts afterwards), cancels every registered job that is still alive
// and waits for its task. After it returns no generation task runs. Game thread.
void ShutdownContextGeneration();

// True once ShutdownContextGeneration has run.
bool IsContextGenerationShuttingDown();
} // namespace TW

namespace TW::Private
{
// Clears the shutting-down flag so that one test process can start jobs after a test of the shut-down.
void ResetContextGenerationShutdownForTests();
} // namespace TW::Private
