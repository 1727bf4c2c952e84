// UTWApplyRecipeCommandlet: `-run=TWApplyRecipe` applies a collision recipe to Static Mesh assets in batch, saves the
// packages it changed and writes the results CSV. Its usage text (HelpUsage) lists the parameters and exit codes.
#pragma once

#include "CoreMinimal.h"
#include "Commandlets/Commandlet.h"

#include "TWApplyRecipeCommandlet.generated.h"

UCLASS(Transient)
class TARNWICKEDITOR_API UTWApplyRecipeCommandlet : public UCommandlet
{
	GENERATED_BODY()

public:
	// Exit codes of Main.
	static constexpr int32 ExitSuccess = 0;	   // every mesh got its collision (and was saved, unless a dry run)
	static constexpr int32 ExitMeshFailed = 1; // at least one mesh failed, was cancelled or could not be saved
	static constexpr int32 ExitUsage = 2;	   // the command line is wrong; the usage is printed
	static constexpr int32 ExitNotFound = 3;   // an asset, the folder's meshes or the recipe could not be found, or the recipe is damaged
	static constexpr int32 ExitCsvFailed = 4;  // the results CSV could not be written

	explicit UTWApplyRecipeCommandlet(const FObjectInitializer& ObjectInitializer);

	int32 Main(const FString& Params) override;
};
