#include "Editor/TWContextAssetEditor.h"

#include "ContextEditor/TWContextEditorToolkit.h"

void UTWContextAssetEditor::GetObjectsToEdit(TArray<UObject*>& InObjectsToEdit)
{
	// A toolkit must never receive a null object to edit.
	if (EditedAsset)
	{
		InObjectsToEdit.Add(EditedAsset);
	}
}

TSharedPtr<FBaseAssetToolkit> UTWContextAssetEditor::CreateToolkit()
{
	return MakeShared<FTWContextEditorToolkit>(this);
}
