// Writing finished context generation results on the game thread, and the blocking generate-and-apply that scripts
// and commandlets use.
#pragma once

#include "CoreMinimal.h"
#include "Jobs/TWContextGeneration.h"

class UObject;
class UPhysicsAsset;

// What an apply wrote a character into.
struct FTWApplyOutcome
{
	// The Physics Asset that received the bodies; null for a collection and on failure.
	TObjectPtr<UPhysicsAsset> PhysicsAsset;
	// True when the apply made that Physics Asset because no target was given.
	bool bCreatedPhysicsAsset = false;
};

namespace TW
{
// Writes Result into Asset (a Skeletal Mesh for a character request, a Geometry Collection otherwise). A character
// without Target gets a new Physics Asset "<mesh package>_TWPhysics" (a unique name) beside the mesh. OutWarnings
// receives the result's warnings, then the write's. Marks the written assets modified; saves nothing. Game thread.
bool ApplyContextGenerationResult(UObject* Asset, UPhysicsAsset* Target, const FTWContextGenerationRequest& Request,
								  const FTWContextGenerationResult& Result, FString& OutError, TArray<FString>& OutWarnings,
								  bool bReplaceAllCollision, FTWApplyOutcome& OutOutcome);

// Starts a job for Request, waits for it under a cancellable progress dialog (no dialog in a commandlet) and applies
// its result, keeping the elements no generated hull produced. Game thread.
bool GenerateAndApplyBlocking(UObject* Asset, UPhysicsAsset* Target, FTWContextGenerationRequest Request, FString& OutError,
							  TArray<FString>& OutWarnings);
} // namespace TW
