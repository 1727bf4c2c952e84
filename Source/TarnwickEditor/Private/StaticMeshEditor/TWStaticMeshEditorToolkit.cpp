#include "StaticMeshEditor/TWStaticMeshEditorToolkit.h"

FTWStaticMeshEditorToolkit::FTWStaticMeshEditorToolkit(UAssetEditor* InOwningAssetEditor)
	: TTWRegisteredToolkit(InOwningAssetEditor)
{
}

FName FTWStaticMeshEditorToolkit::GetToolkitFName() const
{
	return TEXT("Tarnwick");
}

FText FTWStaticMeshEditorToolkit::GetBaseToolkitName() const
{
	return FText::FromString(TEXT("Tarnwick"));
}
