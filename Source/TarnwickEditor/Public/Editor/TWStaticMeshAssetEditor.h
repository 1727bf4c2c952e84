// UTWStaticMeshAssetEditor: the asset-editor object through which the engine opens the Static Mesh collision editor.
#pragma once

#include "CoreMinimal.h"
#include "Tools/UAssetEditor.h"
#include "UObject/ObjectPtr.h"
#include "TWStaticMeshAssetEditor.generated.h"

class UStaticMesh;

// Its toolkit reports the editor name Tarnwick. One object is made for every open request, in the transient package.

/** Native UAssetEditor lifecycle wrapper, as used by the engine's newer asset editors. */
UCLASS(Transient)
class TARNWICKEDITOR_API UTWStaticMeshAssetEditor : public UAssetEditor
{
	GENERATED_BODY()

public:
	// Stores the mesh (not null, asserted) and opens the editor: the toolkit is made, builds its widgets and opens its
	// window. Game thread.
	void InitializeForMesh(UStaticMesh* InMesh);
	UStaticMesh* GetMesh() const { return Mesh; }

	// Adds Mesh (when set) to the objects to edit.
	void GetObjectsToEdit(TArray<UObject*>& InObjectsToEdit) override;
	// A new Static Mesh collision editor toolkit for this asset editor.
	TSharedPtr<FBaseAssetToolkit> CreateToolkit() override;

private:
	UPROPERTY()
	TObjectPtr<UStaticMesh> Mesh;
};
