// UTWCollectionCollisionLibrary: Geometry Collection collision for editor scripts: generate and write collision for
// the selected pieces of a collection, from settings or from a collection recipe. Both calls block (under a
// cancellable progress dialog when the editor has a user interface) and run on the game thread.
#pragma once

#include "CoreMinimal.h"
#include "Authoring/TWCollectionCollisionSettings.h"
#include "Kismet/BlueprintFunctionLibrary.h"

#include "TWCollectionCollision.generated.h"

class UGeometryCollection;
class UTWCollectionCollisionRecipe;

UCLASS()
class TARNWICKEDITOR_API UTWCollectionCollisionLibrary : public UBlueprintFunctionLibrary
{
	GENERATED_BODY()

public:
	// True when collision was generated and written for every piece Settings select (empty TransformIndices: every
	// rigid piece with geometry); false with OutError otherwise.
	UFUNCTION(BlueprintCallable, Category = "Tarnwick|Geometry Collection")
	static bool GenerateCollectionCollision(UGeometryCollection* Asset, const FTWCollectionCollisionSettings& Settings,
											FString& OutError, TArray<FString>& OutWarnings);

	// The same with the recipe's settings and per-piece overrides.
	UFUNCTION(BlueprintCallable, Category = "Tarnwick|Geometry Collection")
	static bool ApplyCollectionRecipe(UGeometryCollection* Asset, UTWCollectionCollisionRecipe* Recipe, FString& OutError,
									  TArray<FString>& OutWarnings);
};
