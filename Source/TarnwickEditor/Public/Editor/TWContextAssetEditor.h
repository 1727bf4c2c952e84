// The context editor's asset-editor object (UTWContextAssetEditor), through which the engine opens the skeletal and
// fracture editor, and its undoable draft (UTWContextDraftData).
#pragma once

#include "CoreMinimal.h"
#include "Authoring/TWHullDef.h"
#include "Containers/Map.h"
#include "Tools/UAssetEditor.h"
#include "UObject/Object.h"
#include "UObject/ObjectPtr.h"
#include "TWContextAssetEditor.generated.h"

class UPhysicsAsset;
class UTWCollectionCollisionRecipe;

// The context editor records its paint edits on this object inside transactions, so undo and redo work on the draft
// without touching the asset until Bake.

/** Undoable draft paint is isolated until Bake writes native collision and authoring metadata. */
UCLASS(Transient)
class TARNWICKEDITOR_API UTWContextDraftData : public UObject
{
	GENERATED_BODY()

public:
	// The working hull of every region, by bone index (skeletal) or piece transform index (collection).
	UPROPERTY()
	TMap<int32, FTWHullDef> Hulls;

	// The piece recipe of the collection flavour; may be null.
	UPROPERTY()
	TObjectPtr<UTWCollectionCollisionRecipe> Recipe;

	// The Physics Asset the working hulls of the skeletal flavour belong to (null: a new one on generation). Kept
	// here so that undoing a change of target restores the target together with its hulls.
	UPROPERTY()
	TObjectPtr<UPhysicsAsset> PhysicsTarget;
};

// Opens the context editor for a Skeletal Mesh or Geometry Collection; its toolkit reports the editor
// name TarnwickContext. EditedAsset is set by the context editor's opener before Initialize.

UCLASS(Transient)
class TARNWICKEDITOR_API UTWContextAssetEditor : public UAssetEditor
{
	GENERATED_BODY()

public:
	// Adds EditedAsset (when set) to the objects to edit.
	void GetObjectsToEdit(TArray<UObject*>& InObjectsToEdit) override;
	// A new context-editor toolkit for this asset editor.
	TSharedPtr<FBaseAssetToolkit> CreateToolkit() override;

	// The Skeletal Mesh or Geometry Collection to open.
	UPROPERTY()
	TObjectPtr<UObject> EditedAsset;
};
