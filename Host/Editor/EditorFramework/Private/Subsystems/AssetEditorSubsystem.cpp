/*
 * Keeps a table of which editor has which asset open, one entry per pair, and answers all lookups
 * from it. The table is filled and emptied by the editors themselves through the Notify methods;
 * opening and closing here only ask an editor to act and then rely on its report.
 */
#include "Subsystems/AssetEditorSubsystem.h"

#include "IAssetTools.h"
#include "IAssetTypeActions.h"

#include "UObject/Package.h"
#include "UObject/UObjectGlobals.h"

UAssetEditorSubsystem* UAssetEditorSubsystem::Get()
{
	static UAssetEditorSubsystem* Subsystem = []
	{
		// Created on first use. Being in the root set keeps garbage collection from destroying it,
		// since a static pointer is no reference the collector sees.
		UAssetEditorSubsystem* New = NewObject<UAssetEditorSubsystem>(GetTransientPackage());
		New->AddToRoot();
		return New;
	}();
	return Subsystem;
}

bool UAssetEditorSubsystem::OpenEditorForAsset(UObject* Asset)
{
	// An editor already open is focused instead of opening a second one; a null asset returns
	// false.
	if (!Asset || FindEditorForAsset(Asset, true))
	{
		return Asset != nullptr;
	}
	const TSharedPtr<IAssetTypeActions> Actions = IAssetTools::Get().GetAssetTypeActionsForClass(Asset->GetClass()).Pin();
	if (!Actions)
	{
		return false;
	}
	Actions->OpenAssetEditor({Asset}, nullptr);
	// Success is read from the table, so an editor counts as open only once it has called
	// NotifyAssetOpened.
	return FindEditorForAsset(Asset, false) != nullptr;
}

IAssetEditorInstance* UAssetEditorSubsystem::FindEditorForAsset(UObject* Asset, bool bFocusIfOpen)
{
	const TArray<IAssetEditorInstance*> Editors = FindEditorsForAsset(Asset);
	// The last entry is the editor most recently added to the table for this asset.
	IAssetEditorInstance* Editor = Editors.Num() > 0 ? Editors.Last() : nullptr;
	if (Editor && bFocusIfOpen)
	{
		Editor->FocusWindow(Asset);
	}
	return Editor;
}

TArray<IAssetEditorInstance*> UAssetEditorSubsystem::FindEditorsForAsset(UObject* Asset) const
{
	TArray<IAssetEditorInstance*> Editors;
	for (const FOpenedAsset& Opened : OpenedAssets)
	{
		if (Opened.Asset == Asset && Asset != nullptr)
		{
			Editors.AddUnique(Opened.Editor);
		}
	}
	return Editors;
}

int32 UAssetEditorSubsystem::CloseAllEditorsForAsset(UObject* Asset)
{
	int32 Closed = 0;
	// Walks a separate array, because a closing editor calls NotifyEditorClosed, which removes
	// entries from OpenedAssets. Editors that refuse to close are not counted.
	for (IAssetEditorInstance* Editor : FindEditorsForAsset(Asset))
	{
		Closed += Editor->CloseWindow(EAssetEditorCloseReason::CloseAllEditorsForAsset) ? 1 : 0;
	}
	return Closed;
}

void UAssetEditorSubsystem::CloseAllAssetEditors()
{
	TArray<IAssetEditorInstance*> Editors;
	for (const FOpenedAsset& Opened : OpenedAssets)
	{
		// An editor holding three assets has three entries but must be closed once.
		Editors.AddUnique(Opened.Editor);
	}
	for (IAssetEditorInstance* Editor : Editors)
	{
		Editor->CloseWindow(EAssetEditorCloseReason::CloseAllAssetEditors);
	}
}

TArray<UObject*> UAssetEditorSubsystem::GetAllEditedAssets() const
{
	TArray<UObject*> Assets;
	for (const FOpenedAsset& Opened : OpenedAssets)
	{
		Assets.AddUnique(Opened.Asset);
	}
	return Assets;
}

void UAssetEditorSubsystem::NotifyAssetOpened(UObject* Asset, IAssetEditorInstance* InInstance)
{
	check(Asset && InInstance);
	OpenedAssets.Add(FOpenedAsset{Asset, InInstance});
}

void UAssetEditorSubsystem::NotifyAssetsOpened(const TArray<UObject*>& Assets, IAssetEditorInstance* InInstance)
{
	for (UObject* Asset : Assets)
	{
		NotifyAssetOpened(Asset, InInstance);
	}
}

void UAssetEditorSubsystem::NotifyEditorClosed(IAssetEditorInstance* InInstance)
{
	// Drops all of the editor's entries at once, whichever assets they name.
	OpenedAssets.RemoveAll([InInstance](const FOpenedAsset& Opened) { return Opened.Editor == InInstance; });
}
