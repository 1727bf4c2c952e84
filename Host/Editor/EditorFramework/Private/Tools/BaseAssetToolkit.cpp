/*
 * Passes the toolkit's close on to its owning asset editor, at most once.
 */
#include "Tools/BaseAssetToolkit.h"

#include "Tools/UAssetEditor.h"

#define LOCTEXT_NAMESPACE "BaseAssetToolkit"

FBaseAssetToolkit::FBaseAssetToolkit(UAssetEditor* InOwningAssetEditor) : OwningAssetEditor(InOwningAssetEditor) {}

FText FBaseAssetToolkit::GetBaseToolkitName() const
{
	return LOCTEXT("BaseToolkitName", "Asset Editor");
}

void FBaseAssetToolkit::OnClose()
{
	if (UAssetEditor* Owner = OwningAssetEditor)
	{
		// Cleared first, because OnToolkitClosed drops the owner's reference, which may destroy
		// this toolkit.
		OwningAssetEditor = nullptr;
		Owner->OnToolkitClosed();
	}
}

#undef LOCTEXT_NAMESPACE
