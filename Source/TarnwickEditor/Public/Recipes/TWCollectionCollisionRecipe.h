// UTWCollectionCollisionRecipe: collision settings for Geometry Collections, applied to every rigid piece, with
// per-piece exceptions. Generate All Pieces reads it; its piece overrides take precedence per piece.
#pragma once

#include "CoreMinimal.h"
#include "Authoring/TWCollectionAuthoringData.h"
#include "Authoring/TWCollectionCollisionSettings.h"
#include "Engine/DataAsset.h"
#include "TWCollectionCollisionRecipe.generated.h"

UCLASS(BlueprintType)
class TARNWICKEDITOR_API UTWCollectionCollisionRecipe : public UDataAsset
{
	GENERATED_BODY()

public:
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Collision")
	FTWCollectionCollisionSettings Settings;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Collision")
	TArray<FTWCollectionPieceOverride> PieceOverrides;
};
