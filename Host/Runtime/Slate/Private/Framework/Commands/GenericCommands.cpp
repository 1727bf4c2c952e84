/*
 * Sets up the shared editing commands, such as cut, undo and rename, with their labels, tooltips
 * and default chords. The constructor names the binding context and gives it no parent, so a chord
 * search that starts in this context does not go on to another one. RegisterCommands must run
 * before a command is mapped, because the members are null until then and
 * FUICommandList::MapAction checks for that.
 */
#include "Framework/Commands/GenericCommands.h"

#include "Styling/AppStyle.h"

#define LOCTEXT_NAMESPACE "GenericCommands"

FGenericCommands::FGenericCommands()
	: TCommands<FGenericCommands>(TEXT("GenericCommands"), NSLOCTEXT("GenericCommands", "Generic Commands", "Common Commands"),
								  NAME_None, FAppStyle::GetAppStyleSetName())
{
}

void FGenericCommands::RegisterCommands()
{
	// The first argument is both the member to fill and, as text, the command's name, so renaming
	// a member also changes the name it is looked up by.
	UI_COMMAND(Cut, "Cut", "Cut selection", EUserInterfaceActionType::Button, FInputChord(EModifierKey::Control, EKeys::X));
	UI_COMMAND(Copy, "Copy", "Copy selection", EUserInterfaceActionType::Button, FInputChord(EModifierKey::Control, EKeys::C));
	UI_COMMAND(Paste, "Paste", "Paste clipboard contents", EUserInterfaceActionType::Button,
			   FInputChord(EModifierKey::Control, EKeys::V));
	UI_COMMAND(Duplicate, "Duplicate", "Duplicate selection", EUserInterfaceActionType::Button,
			   FInputChord(EModifierKey::Control, EKeys::D));
	UI_COMMAND(Undo, "Undo", "Undo last action", EUserInterfaceActionType::Button, FInputChord(EModifierKey::Control, EKeys::Z));
	UI_COMMAND(Redo, "Redo", "Redo last action", EUserInterfaceActionType::Button, FInputChord(EModifierKey::Control, EKeys::Y));
	// Delete and Rename use a bare key with no modifier, so Ctrl+Delete is a different chord and
	// does not match.
	UI_COMMAND(Delete, "Delete", "Delete current selection", EUserInterfaceActionType::Button, FInputChord(EKeys::Delete));
	UI_COMMAND(Rename, "Rename", "Rename current selection", EUserInterfaceActionType::Button, FInputChord(EKeys::F2));
	UI_COMMAND(SelectAll, "Select All", "Select everything in the current scope", EUserInterfaceActionType::Button,
			   FInputChord(EModifierKey::Control, EKeys::A));
}

#undef LOCTEXT_NAMESPACE
