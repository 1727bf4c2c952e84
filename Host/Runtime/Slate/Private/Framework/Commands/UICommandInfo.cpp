/*
 * Creates command descriptions and answers questions about their chords. MakeCommandInfo fills a
 * new object, hands it to the caller and registers it with FInputBindingManager, where chord
 * searches find it until it is unregistered or replaced. A command has two chord slots, each with
 * a default and an active value.
 */
#include "Framework/Commands/UICommandInfo.h"

#include "Framework/Commands/InputBindingManager.h"

void FUICommandInfo::MakeCommandInfo(const TSharedRef<FBindingContext>& InContext, TSharedPtr<FUICommandInfo>& OutCommand,
									 const FName InCommandName, const FText& InCommandLabel, const FText& InCommandDesc,
									 const FSlateIcon& InIcon, const EUserInterfaceActionType InUserInterfaceType,
									 const FInputChord& InDefaultChord, const FInputChord& InAlternateDefaultChord)
{
	// The registry tells commands apart by name, so an unnamed one could not be looked up
	// properly.
	check(!InCommandName.IsNone());
	TSharedRef<FUICommandInfo> Command = MakeShared<FUICommandInfo>(InContext->GetContextName());
	Command->CommandName = InCommandName;
	Command->Label = InCommandLabel;
	Command->Description = InCommandDesc;
	Command->Icon = InIcon;
	Command->UserInterfaceType = InUserInterfaceType;
	// Active chords start equal to the defaults, so a new command answers to its default keys at
	// once.
	Command->DefaultChords[0] = Command->ActiveChords[0] = InDefaultChord;
	Command->DefaultChords[1] = Command->ActiveChords[1] = InAlternateDefaultChord;
	OutCommand = Command;
	FInputBindingManager::Get().CreateInputCommand(InContext, Command);
}

void FUICommandInfo::UnregisterCommandInfo(const TSharedRef<FBindingContext>& InContext,
										   const TSharedRef<FUICommandInfo>& InCommand)
{
	FInputBindingManager::Get().RemoveInputCommand(InContext, InCommand);
}

const FInputChord& FUICommandInfo::GetFirstValidChord() const
{
	// With no valid chord in either slot this returns the second, invalid one, so callers still
	// have to test the result.
	return ActiveChords[0].IsValidChord() ? ActiveChords[0] : ActiveChords[1];
}

bool FUICommandInfo::HasActiveChord(const FInputChord& InChord) const
{
	// The validity test comes first so that an unset chord does not equal an unset slot.
	return InChord.IsValidChord() && (ActiveChords[0] == InChord || ActiveChords[1] == InChord);
}

bool FUICommandInfo::HasDefaultChord(const FInputChord& InChord) const
{
	return InChord.IsValidChord() && (DefaultChords[0] == InChord || DefaultChords[1] == InChord);
}
