// The skinned branch of -run=ImportMesh: imports a skinned file as a Skeletal Mesh and its Skeleton and saves both
// packages (the Skeleton first). Returns the commandlet's exit code; errors are logged as "Error: ...".
#pragma once

#include "Containers/UnrealString.h"
#include "CoreMinimal.h"

namespace ImportMeshCommandlet
{
int32 ImportSkinnedMesh(const FString& Source, const FString& Dest);
} // namespace ImportMeshCommandlet
