// UTWCollectionAuthoringData: the authoring data of a Geometry Collection: whole-collection settings, per-piece
// exceptions, and the painted hull and source fingerprint of each piece by its stable piece id (the TWPieceId
// attribute). It has its own schema field and none of the load-time upgrade of UTWAuthoringData. Created, attached and
// filled by the collection generation and the context editor.
#pragma once

#include "CoreMinimal.h"
#include "Authoring/TWCollectionCollisionSettings.h"
#include "Authoring/TWHullDef.h"
#include "Authoring/TWMeshFingerprint.h"
#include "Containers/Map.h"
#include "Engine/AssetUserData.h"
#include "Misc/Guid.h"
#include "TWCollectionAuthoringData.generated.h"

// An exception to the collection settings for one piece. A new override names no piece until one of its ids is set.
USTRUCT(BlueprintType)
struct TARNWICKEDITOR_API FTWCollectionPieceOverride
{
	GENERATED_BODY()

	// The piece, by transform index of the collection; -1 for none.
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Collision")
	int32 TransformIndex = -1;

	// Stable ID takes precedence once the collection has been authored.
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Collision")
	FGuid PieceId;

	// What this piece becomes.
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Collision")
	ETWHullType Type = ETWHullType::Convex;

	// Single-shape settings of this piece.
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Collision")
	FTWFitSettings Fit;

	// Decomposition settings of this piece.
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Collision")
	FTWDecompositionSettings Decomposition;
};

UCLASS(EditInlineNew, DefaultToInstanced)
class TARNWICKEDITOR_API UTWCollectionAuthoringData : public UAssetUserData
{
	GENERATED_BODY()

public:
	// Version of the collection data.
	UPROPERTY()
	int32 SchemaVersion = 1;

	// Settings of the whole collection.
	UPROPERTY()
	FTWCollectionCollisionSettings Settings;

	// Per-piece exceptions to Settings.
	UPROPERTY()
	TArray<FTWCollectionPieceOverride> PieceOverrides;

	// The painted hull of each piece.
	UPROPERTY()
	TMap<FGuid, FTWHullDef> PieceHulls;

	// Source fingerprints, one per piece.
	UPROPERTY()
	TMap<FGuid, FTWMeshFingerprint> SourceFingerprints;
};
