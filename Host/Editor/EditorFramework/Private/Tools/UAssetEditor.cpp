/*
 * Opens an asset editor's toolkit and ties the object's lifetime to it.
 */
#include "Tools/UAssetEditor.h"

void UAssetEditor::Initialize()
{
	check(!ToolkitInstance.IsValid());
	TArray<UObject*> ObjectsToEdit;
	GetObjectsToEdit(ObjectsToEdit);
	ToolkitInstance = CreateToolkit();
	checkf(ToolkitInstance.IsValid(), "%s::CreateToolkit made no toolkit", *GetName());
	// Rooted before the window opens: the toolkit's raw pointer would not stop garbage collection.
	AddToRoot();
	ToolkitInstance->CreateWidgets();
	ToolkitInstance->InitAssetEditor(EToolkitMode::Standalone, nullptr, TEXT("AssetEditor"), ObjectsToEdit);
}

void UAssetEditor::OnToolkitClosed()
{
	ToolkitInstance.Reset();
	RemoveFromRoot();
}
