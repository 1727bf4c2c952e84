/*
 * Defines the main window's Save All and Exit commands and the static functions that carry them
 * out; the main frame module maps one to the other.
 */
#include "Frame/MainFrameActions.h"

#include "CoreGlobals.h"
#include "FileHelpers.h"
#include "Styling/AppStyle.h"

#define LOCTEXT_NAMESPACE "MainFrameActions"

FMainFrameCommands::FMainFrameCommands()
	: TCommands<FMainFrameCommands>(TEXT("MainFrame"), NSLOCTEXT("Contexts", "MainFrame", "Main Frame"), NAME_None,
									FAppStyle::GetAppStyleSetName())
{
}

void FMainFrameCommands::RegisterCommands()
{
	UI_COMMAND(SaveAll, "Save All", "Saves all unsaved levels and assets to disk", EUserInterfaceActionType::Button,
			   FInputChord(EModifierKey::Control | EModifierKey::Shift, EKeys::S));
	// The empty chord leaves Exit without a keyboard shortcut.
	UI_COMMAND(Exit, "Exit", "Exits the application", EUserInterfaceActionType::Button, FInputChord());
}

void FMainFrameCommands::SaveAll_Execute()
{
	// Saves without prompting, and includes both map and content packages.
	FEditorFileUtils::SaveDirtyPackages(false, true, true);
}

void FMainFrameCommands::Exit_Execute()
{
	// Only requests the exit; the engine loop ends afterwards.
	RequestEngineExit(TEXT("Exit from the File menu"));
}

#undef LOCTEXT_NAMESPACE
