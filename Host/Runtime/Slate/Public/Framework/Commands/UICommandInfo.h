// A command of a binding context: its name, label, tooltip, icon, kind and shortcuts. Command infos are created by a
// command set's RegisterCommands (UI_COMMAND) and owned jointly by the set and the input binding manager.
#pragma once

#include "CoreMinimal.h"
#include "Framework/Commands/InputChord.h"
#include "Textures/SlateIcon.h"

enum class EUserInterfaceActionType : uint8
{
	None,
	Button,
	ToggleButton,
	RadioButton,
	Check,
	CollapsedButton
};

enum class EMultipleKeyBindingIndex : uint8
{
	Primary = 0,
	Secondary,
	NumChords
};

// A named group of commands (a command set), with an optional parent context whose shortcuts also apply inside it
// and the style set that holds the icons of its commands.
class SLATE_API FBindingContext : public TSharedFromThis<FBindingContext>
{
public:
	FBindingContext(const FName InContextName, const FText& InContextDesc, const FName InContextParent,
					const FName InStyleSetName)
		: ContextName(InContextName), ContextParent(InContextParent), ContextDesc(InContextDesc), StyleSetName(InStyleSetName)
	{
		check(!InContextName.IsNone());
	}
	virtual ~FBindingContext() = default;

	FName GetContextName() const { return ContextName; }
	FName GetContextParent() const { return ContextParent; }
	const FText& GetContextDesc() const { return ContextDesc; }
	FName GetStyleSetName() const { return StyleSetName; }

private:
	FName ContextName;
	FName ContextParent;
	FText ContextDesc;
	FName StyleSetName;
};

class SLATE_API FUICommandInfo
{
public:
	explicit FUICommandInfo(const FName InBindingContext) : BindingContext(InBindingContext) {}

	// Creates the command in the context, gives it its default chords as active chords and registers it with the
	// input binding manager. OutCommand receives the new command.
	static void MakeCommandInfo(const TSharedRef<FBindingContext>& InContext, TSharedPtr<FUICommandInfo>& OutCommand,
								const FName InCommandName, const FText& InCommandLabel, const FText& InCommandDesc,
								const FSlateIcon& InIcon, const EUserInterfaceActionType InUserInterfaceType,
								const FInputChord& InDefaultChord, const FInputChord& InAlternateDefaultChord = FInputChord());
	// Removes the command from the input binding manager and releases the caller's reference.
	static void UnregisterCommandInfo(const TSharedRef<FBindingContext>& InContext, const TSharedRef<FUICommandInfo>& InCommand);

	FName GetCommandName() const { return CommandName; }
	FName GetBindingContext() const { return BindingContext; }
	const FText& GetLabel() const { return Label; }
	const FText& GetDescription() const { return Description; }
	const FSlateIcon& GetIcon() const { return Icon; }
	EUserInterfaceActionType GetUserInterfaceType() const { return UserInterfaceType; }

	const FInputChord& GetActiveChord(EMultipleKeyBindingIndex InChordIndex) const
	{
		return ActiveChords[static_cast<int32>(InChordIndex)];
	}
	const FInputChord& GetDefaultChord(EMultipleKeyBindingIndex InChordIndex) const
	{
		return DefaultChords[static_cast<int32>(InChordIndex)];
	}
	// The primary chord when valid, else the secondary one (which may be no chord either).
	const FInputChord& GetFirstValidChord() const;
	bool HasActiveChord(const FInputChord& InChord) const;
	bool HasDefaultChord(const FInputChord& InChord) const;
	void SetActiveChord(const FInputChord& NewChord, EMultipleKeyBindingIndex InChordIndex)
	{
		ActiveChords[static_cast<int32>(InChordIndex)] = NewChord;
	}
	FText GetInputText() const { return GetFirstValidChord().GetInputText(); }

private:
	FName BindingContext;
	FName CommandName;
	FText Label;
	FText Description;
	FSlateIcon Icon;
	EUserInterfaceActionType UserInterfaceType = EUserInterfaceActionType::Button;
	FInputChord ActiveChords[static_cast<int32>(EMultipleKeyBindingIndex::NumChords)];
	FInputChord DefaultChords[static_cast<int32>(EMultipleKeyBindingIndex::NumChords)];
};
