/*
 * Generates collision for a Geometry Collection in one blocking call on the game thread, either
 * from plain settings or from a recipe that adds piece overrides. Both entry points go through
 * GenerateAndApply, which prepares a request and passes it on to be generated and applied.
 */
#include "Jobs/TWCollectionCollision.h"

#include "CoreGlobals.h"
#include "Templates/Casts.h"
#include "UObject/UObjectGlobals.h"
#include "GeometryCollection/GeometryCollectionObject.h"
#include "Jobs/TWContextGenerationApply.h"
#include "Jobs/TWContextGenerationPrepare.h"
#include "Recipes/TWCollectionCollisionRecipe.h"

namespace
{
bool GenerateAndApply(UGeometryCollection* Asset, const FTWCollectionCollisionSettings& Settings,
					  const TArray<FTWCollectionPieceOverride>& Overrides, FString& OutError, TArray<FString>& OutWarnings)
{
	check(IsInGameThread());
	// Emptied before anything can fail, so the caller does not see warnings from an earlier call.
	OutWarnings.Reset();
	FTWContextGenerationRequest Request;
	if (!TW::PrepareCollectionGeneration(Asset, Settings, Overrides, Request, OutError))
	{
		return false;
	}
	// The request is moved out here and must not be read afterwards.
	return TW::GenerateAndApplyBlocking(Asset, nullptr, MoveTemp(Request), OutError, OutWarnings);
}
} // namespace

bool UTWCollectionCollisionLibrary::GenerateCollectionCollision(UGeometryCollection* Asset,
																const FTWCollectionCollisionSettings& Settings, FString& OutError,
																TArray<FString>& OutWarnings)
{
	return GenerateAndApply(Asset, Settings, {}, OutError, OutWarnings);
}

bool UTWCollectionCollisionLibrary::ApplyCollectionRecipe(UGeometryCollection* Asset, UTWCollectionCollisionRecipe* Recipe,
														  FString& OutError, TArray<FString>& OutWarnings)
{
	if (!IsValid(Recipe))
	{
		// This exit comes before GenerateAndApply, so it has to clear the old warnings itself.
		OutWarnings.Reset();
		OutError = TEXT("A valid collection recipe is required.");
		return false;
	}
	return GenerateAndApply(Asset, Recipe->Settings, Recipe->PieceOverrides, OutError, OutWarnings);
}
