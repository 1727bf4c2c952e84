#include "Frame/MainFrameActions.h"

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
}

void FMainFrameCommands::SaveAll_Execute()
{
	FEditorFileUtils::SaveDirtyPackages(false, true, true);
}

#undef LOCTEXT_NAMESPACE
