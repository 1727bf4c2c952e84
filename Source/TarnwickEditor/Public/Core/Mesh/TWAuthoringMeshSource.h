// How the editors choose the mesh that the user paints on. Read from UTWSettings::AuthoringMeshSource by the mesh
// adapter whenever an editor or tool extracts its authoring mesh; the adapter treats any value outside the list as Source.
#pragma once

#include "CoreMinimal.h"
#include "UObject/ObjectMacros.h"
#include "TWAuthoringMeshSource.generated.h"

UENUM(BlueprintType)
enum class ETWAuthoringMeshSource : uint8
{
	Automatic = 0 UMETA(DisplayName = "Automatic Nanite Proxy"),
	Source = 1 UMETA(DisplayName = "Source Collision LOD"),
	RenderFallback = 2 UMETA(DisplayName = "Render / Nanite Fallback LOD"),
};
