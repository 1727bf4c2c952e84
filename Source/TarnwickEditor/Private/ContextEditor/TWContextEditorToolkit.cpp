#include "ContextEditor/TWContextEditorToolkit.h"

FTWContextEditorToolkit::FTWContextEditorToolkit(UAssetEditor* InOwningAssetEditor)
	: TTWRegisteredToolkit(InOwningAssetEditor)
{
}

FName FTWContextEditorToolkit::GetToolkitFName() const
{
	return TEXT("TarnwickContext");
}

FText FTWContextEditorToolkit::GetBaseToolkitName() const
{
	return FText::FromString(TEXT("Tarnwick"));
}
