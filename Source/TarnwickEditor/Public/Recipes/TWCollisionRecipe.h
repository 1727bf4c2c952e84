// Collision recipes for Static Meshes: an ordered list of steps that the recipe runner applies to every mesh of a
// batch. What each operation does, and which fields of a step it reads, belongs to the runner.
#pragma once

#include "CoreMinimal.h"
#include "Authoring/TWDecompositionSettings.h"
#include "Authoring/TWFitSettings.h"
#include "Authoring/TWHullTypes.h"
#include "Engine/DataAsset.h"
#include "Engine/EngineTypes.h"
#include "TWCollisionRecipe.generated.h"

UENUM(BlueprintType)
enum class ETWRecipeOperation : uint8
{
	Clear = 0,
	AutoDecompose = 1,
	FitPrimitives = 2,
	PreferPrimitives = 3,
	Merge = 4,
	Simplify = 5,
	Inflate = 6,
	SetFlags = 7,
};

USTRUCT(BlueprintType)
struct TARNWICKEDITOR_API FTWRecipeStep
{
	GENERATED_BODY()

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Recipe")
	ETWRecipeOperation Operation = ETWRecipeOperation::AutoDecompose;

	/** Settings of decomposition steps. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Recipe")
	FTWDecompositionSettings Decomposition;

	/** Settings of primitive fits. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Recipe")
	FTWFitSettings Fit;

	/** Shape of primitive steps. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Recipe")
	ETWHullType PrimitiveType = ETWHullType::Box;

	/** The distance of steps that take one, such as Inflate. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Recipe", meta = (Units = "cm"))
	double Amount = 0.0;

	/** Collision mode applied by Set Flags. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Recipe")
	TEnumAsByte<ECollisionEnabled::Type> CollisionEnabled = ECollisionEnabled::QueryAndPhysics;

	/** Mass contribution applied by Set Flags. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Recipe")
	bool bContributeToMass = true;
};

// Empty when constructed in code; the asset factory gives a new recipe asset one default step. Five named presets
// make ready-made recipes of one step each: the default step preferring primitives, tuned per kind of asset.

UCLASS(BlueprintType)
class TARNWICKEDITOR_API UTWCollisionRecipe : public UDataAsset
{
	GENERATED_BODY()

public:
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Recipe", meta = (TitleProperty = "Operation"))
	TArray<FTWRecipeStep> Steps;

	// Prop, Vehicle, Building, VRGrabbable, Walkable: the order the recipe menu lists them in.
	static TArray<FName> GetPresetNames();
	// The preset's localizable display text ("VR Grabbable" for VRGrabbable); any other name as its own text.
	static FText GetPresetDisplayName(FName Preset);
	// A new recipe holding the preset's one step, named by the engine, in Outer (the transient package when null).
	// Presets are matched by name, ignoring case, never by display text; null, and nothing created, for any other
	// name. Game thread.
	static UTWCollisionRecipe* CreatePresetRecipe(UObject* Outer, FName Preset);
};
