// ANavMeshBoundsVolume: a volume inside which the navigation system builds navigation meshes.
#pragma once

#include "GameFramework/Volume.h"
#include "NavMeshBoundsVolume.generated.h"

UCLASS()
class NAVIGATIONSYSTEM_API ANavMeshBoundsVolume : public AVolume
{
	GENERATED_BODY()
};
