// FTWContextJobState: the context editor's background work: the edit serial that makes older results obsolete, the
// pending fit of one region (its task and cancel token) and the generation job with the target it was launched for.
// Game thread; the tasks run on workers and read only what they were handed.
#pragma once

#include "CoreMinimal.h"
#include "Core/Generation/TWCollisionResult.h"
#include "TWCancellationToken.h"
#include "Tasks/Task.h"
#include "UObject/WeakObjectPtrTemplates.h"

class FTWContextGenerationJob;
class UPhysicsAsset;

class FTWContextJobState
{
public:
	bool IsJobPending() const { return bJobRunning; }
	uint64 GetEditSerial() const { return EditSerial; }

protected:
	uint64 EditSerial = 0;
	uint64 LaunchSerial = 0;
	int32 FitRegionId = INDEX_NONE;
	FTWCancellationToken FitCancel;
	UE::Tasks::TTask<FTWCollisionResult> FitTask;
	TSharedPtr<FTWContextGenerationJob, ESPMode::ThreadSafe> GenerationJob;
	// The target at launch; the result is discarded when a target that was live at launch is gone.
	TWeakObjectPtr<UPhysicsAsset> GenerationTarget;
	bool bGenerationHadTarget = false;
	bool bGenerationReplaceAll = false;
	bool bJobRunning = false;
};
