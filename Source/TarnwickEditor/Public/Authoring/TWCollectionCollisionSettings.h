// FTWCollectionCollisionSettings: the collision settings of a whole Geometry Collection, shared by the collection's
// authoring data and the collection recipe.
#pragma once

#include "CoreMinimal.h"
#include "Authoring/TWDecompositionSettings.h"
#include "Authoring/TWFitSettings.h"
#include "Authoring/TWHullTypes.h"
#include "UObject/ObjectMacros.h"
#include "TWCollectionCollisionSettings.generated.h"

USTRUCT(BlueprintType)
struct TARNWICKEDITOR_API FTWCollectionCollisionSettings
{
	GENERATED_BODY()

	// What every selected piece becomes.
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Collision")
	ETWHullType Type = ETWHullType::AutoDecompose;

	// Single-shape settings.
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Collision")
	FTWFitSettings Fit;

	// Decomposition settings.
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Collision")
	FTWDecompositionSettings Decomposition;

	// Empty selects every rigid leaf with geometry. These are transform indices, not geometry indices.
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Collision")
	TArray<int32> TransformIndices;
};
