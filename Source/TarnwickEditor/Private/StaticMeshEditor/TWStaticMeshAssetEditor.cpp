/*
 * Opens the collision editor on one static mesh; the mesh is stored before Initialize runs, so
 * GetObjectsToEdit can already hand it over when it is asked.
 */
#include "Editor/TWStaticMeshAssetEditor.h"

#include "Engine/StaticMesh.h"
#include "StaticMeshEditor/TWStaticMeshEditorToolkit.h"

void UTWStaticMeshAssetEditor::InitializeForMesh(UStaticMesh* InMesh)
{
	check(InMesh);
	Mesh = InMesh;
	Initialize();
}

void UTWStaticMeshAssetEditor::GetObjectsToEdit(TArray<UObject*>& InObjectsToEdit)
{
	// A toolkit must never receive a null object to edit.
	if (Mesh)
	{
		InObjectsToEdit.Add(Mesh);
	}
}

TSharedPtr<FBaseAssetToolkit> UTWStaticMeshAssetEditor::CreateToolkit()
{
	return MakeShared<FTWStaticMeshEditorToolkit>(this);
}
