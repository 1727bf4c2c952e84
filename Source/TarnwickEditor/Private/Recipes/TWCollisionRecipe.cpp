/*
 * Keeps one table of named presets and builds a recipe with a single step from an entry. Each
 * entry's function overwrites only the settings it names, so the rest keep the defaults of
 * FTWRecipeStep. Listing, display text and creation all read this table, so a new entry appears in
 * all three.
 */
#include "Recipes/TWCollisionRecipe.h"

#include "Internationalization/Internationalization.h"
#include "UObject/Package.h"
#include "UObject/UObjectGlobals.h"

#define LOCTEXT_NAMESPACE "TarnwickRecipe"

namespace
{
struct FTWRecipePreset
{
	const TCHAR* Name;
	FText DisplayName;
	void (*Tune)(FTWDecompositionSettings& Settings);
};

const TArray<FTWRecipePreset>& GetPresets()
{
	// Built on the first call and not changed afterwards, which keeps the pointers handed out by
	// FindPreset valid.
	static const TArray<FTWRecipePreset> Presets = {
		{TEXT("Prop"), LOCTEXT("PresetProp", "Prop"), [](FTWDecompositionSettings&) {}},
		{TEXT("Vehicle"), LOCTEXT("PresetVehicle", "Vehicle"),
		 [](FTWDecompositionSettings& Settings)
		 {
			 Settings.MaxHulls = 48;
			 Settings.Threshold = 0.035;
			 Settings.MaxVertices = 64;
		 }},
		{TEXT("Building"), LOCTEXT("PresetBuilding", "Building"),
		 [](FTWDecompositionSettings& Settings)
		 {
			 Settings.MaxHulls = 64;
			 Settings.bProtectNegativeSpace = true;
			 Settings.NegativeSpaceRadius = 20.0;
		 }},
		{TEXT("VRGrabbable"), LOCTEXT("PresetVRGrabbable", "VR Grabbable"),
		 [](FTWDecompositionSettings& Settings)
		 {
			 Settings.MaxHulls = 16;
			 Settings.Threshold = 0.025;
			 Settings.PrimitiveTolerance = 0.1;
		 }},
		{TEXT("Walkable"), LOCTEXT("PresetWalkable", "Walkable"),
		 [](FTWDecompositionSettings& Settings)
		 {
			 Settings.bProtectWalkableClearance = true;
			 Settings.Threshold = 0.02;
			 Settings.MaxHulls = 64;
			 Settings.bProtectNegativeSpace = true;
			 Settings.NegativeSpaceRadius = 10.0;
		 }},
	};
	return Presets;
}

// FName equality ignores case, so "vehicle" finds Vehicle.
const FTWRecipePreset* FindPreset(FName Name)
{
	for (const FTWRecipePreset& Preset : GetPresets())
	{
		if (FName(Preset.Name) == Name)
		{
			return &Preset;
		}
	}
	return nullptr;
}
} // namespace

TArray<FName> UTWCollisionRecipe::GetPresetNames()
{
	TArray<FName> Names;
	for (const FTWRecipePreset& Preset : GetPresets())
	{
		Names.Add(FName(Preset.Name));
	}
	return Names;
}

FText UTWCollisionRecipe::GetPresetDisplayName(FName Preset)
{
	const FTWRecipePreset* Found = FindPreset(Preset);
	// An unknown name is shown as it was given, while CreatePresetRecipe answers it with null.
	return Found ? Found->DisplayName : FText::FromName(Preset);
}

UTWCollisionRecipe* UTWCollisionRecipe::CreatePresetRecipe(UObject* Outer, FName Preset)
{
	const FTWRecipePreset* Found = FindPreset(Preset);
	if (!Found)
	{
		return nullptr;
	}
	FTWRecipeStep Step;
	Step.Decomposition.bPreferPrimitives = true;
	// Runs after bPreferPrimitives is set, so a preset could still override that value; Prop's
	// empty function leaves it as the only change.
	Found->Tune(Step.Decomposition);
	UTWCollisionRecipe* Recipe = NewObject<UTWCollisionRecipe>(Outer ? Outer : GetTransientPackage());
	Recipe->Steps.Add(Step);
	return Recipe;
}

#undef LOCTEXT_NAMESPACE
