/*
 * Declares the Save and Browse to Asset commands with their labels, tips and default chords,
 * Ctrl+S and Ctrl+B, in two separate command contexts. No behaviour is attached here:
 * FAssetEditorToolkit registers both sets when needed and maps the commands to its own methods.
 */
#include "Toolkits/AssetEditorCommonCommands.h"
#include "Toolkits/GlobalEditorCommonCommands.h"

#include "Styling/AppStyle.h"

#define LOCTEXT_NAMESPACE "AssetEditorCommonCommands"

// The first name identifies the binding context and has to differ from that of the other set.
FAssetEditorCommonCommands::FAssetEditorCommonCommands()
	: TCommands<FAssetEditorCommonCommands>(TEXT("AssetEditor"), NSLOCTEXT("Contexts", "AssetEditor", "Asset Editor"),
											NAME_None, FAppStyle::GetAppStyleSetName())
{
}

void FAssetEditorCommonCommands::RegisterCommands()
{
	UI_COMMAND(SaveAsset, "Save", "Saves this asset", EUserInterfaceActionType::Button, FInputChord(EModifierKey::Control, EKeys::S));
}

FGlobalEditorCommonCommands::FGlobalEditorCommonCommands()
	: TCommands<FGlobalEditorCommonCommands>(TEXT("SystemWideCommands"),
											 NSLOCTEXT("Contexts", "SystemWideCommands", "System-wide"), NAME_None,
											 FAppStyle::GetAppStyleSetName())
{
}

void FGlobalEditorCommonCommands::RegisterCommands()
{
	UI_COMMAND(FindInContentBrowser, "Browse to Asset", "Browses to the associated asset and selects it in the most recently used Content Browser",
			   EUserInterfaceActionType::Button, FInputChord(EModifierKey::Control, EKeys::B));
}

#undef LOCTEXT_NAMESPACE
