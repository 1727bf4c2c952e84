// Preparation of context generation requests on the game thread: everything a job reads is copied out of the assets,
// validated with fixed messages, and fingerprinted into the request's SnapshotKey.
#pragma once

#include "CoreMinimal.h"
#include "Jobs/TWContextGeneration.h"

class UGeometryCollection;
class UObject;
class UPhysicsAsset;
class USkeletalMesh;

namespace TW
{
// A character request for Mesh into Target (null: a new Physics Asset). OutRequest is reset first. Game thread.
bool PrepareCharacterGeneration(USkeletalMesh* Mesh, UPhysicsAsset* Target, const FTWCharacterCollisionSettings& Settings,
								FTWContextGenerationRequest& OutRequest, FString& OutError);

// A collection request for the pieces Settings select, with Overrides. OutRequest is reset first. Game thread.
bool PrepareCollectionGeneration(UGeometryCollection* Collection, const FTWCollectionCollisionSettings& Settings,
								 const TArray<FTWCollectionPieceOverride>& Overrides, FTWContextGenerationRequest& OutRequest,
								 FString& OutError);

// Appends "|NoAuthoring" without an object, otherwise "|" and the object's compact JSON (transient properties
// skipped). False with "Authoring state could not be snapshotted." when the conversion fails.
bool SnapshotAuthoringState(FString& InOutKey, const UObject* Authoring, FString& OutError);

// Appends the mesh's fingerprint record with Transform, then a count-and-CRC record of each per-triangle array.
void AppendMeshFingerprint(FString& InOutKey, const FTWMesh& Mesh, const FTransform& Transform);
} // namespace TW
