// FTWBakedElementLink: one element that Bake wrote into a mesh's simple collision, and the hull that produced it.
#pragma once

#include "CoreMinimal.h"
#include "Authoring/TWHullTypes.h"
#include "Misc/Guid.h"
#include "UObject/ObjectMacros.h"
#include "TWBakedElementLink.generated.h"

USTRUCT()
struct TARNWICKEDITOR_API FTWBakedElementLink
{
	GENERATED_BODY()

	// Producing hull.
	UPROPERTY()
	FGuid HullId;

	// Name of the element in the mesh's simple collision.
	UPROPERTY()
	FName ElementName;

	// Kind of the element.
	UPROPERTY()
	ETWHullType Type = ETWHullType::Convex;
};
