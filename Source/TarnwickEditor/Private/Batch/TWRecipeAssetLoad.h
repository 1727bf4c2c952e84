// Loading a collision recipe asset for a batch run, telling a recipe that does not exist from one whose package is
// damaged: a file that does not read, a value of the wrong type or an unknown enumerator (the loader warns and keeps
// the default, which would run a step nobody asked for), an operation outside the enumeration, or an object of
// another class. Game thread.
#pragma once

#include "CoreMinimal.h"

class UTWCollisionRecipe;

enum class ETWRecipeLoadStatus : uint8
{
	Loaded,
	NotFound,
	Damaged,
};

namespace TW
{
// ObjectPath: "/Game/Path/R_Recipe.R_Recipe"; Shown: the recipe as the user named it. Loaded: OutRecipe is the asset.
// NotFound: "No collision recipe asset '<shown>' was found."; Damaged: "The collision recipe '<shown>' is damaged:
// <reason>", both in OutError.
ETWRecipeLoadStatus LoadCollisionRecipe(const FString& ObjectPath, const FString& Shown, UTWCollisionRecipe*& OutRecipe,
										FString& OutError);
} // namespace TW
