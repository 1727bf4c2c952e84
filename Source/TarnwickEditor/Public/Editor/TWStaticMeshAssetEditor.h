// UTWStaticMeshAssetEditor: the asset-editor object through which the engine opens the Static Mesh collision editor.
#pragma once

#include "CoreMinimal.h"
#include "Tools/UAssetEditor.h"
#include "UObject/ObjectPtr.h"
#include "TWStaticMeshAssetEditor.generated.h"

class UStaticMesh;

// Its toolkit reports the editor name Tarnwick. Mesh is set by the editor's opener before Initialize.

/** Native UAssetEditor lifecycle wrapper, as used by the engine's newer asset editors. */
UCLASS(Transient)
class TARNWICKEDITOR_API UTWStaticMeshAssetEditor : public UAssetEditor
{
	GENERATED_BODY()

public:
	// Adds Mesh (when set) to the objects to edit.
	void GetObjectsToEdit(TArray<UObject*>& InObjectsToEdit) override;
	// A new Static Mesh collision editor toolkit for this asset editor.
	TSharedPtr<FBaseAssetToolkit> CreateToolkit() override;

private:
	UPROPERTY()
	TObjectPtr<UStaticMesh> Mesh;
};
