// Binds commands to actions for one owner (an editor, a panel). Lists can be appended to each other: a list answers
// for its own actions first and then for those of the lists appended to it (held weakly), so an editor's list can
// take in a mode's or a tool's. Game thread only.
#pragma once

#include "Framework/Commands/UIAction.h"
#include "Framework/Commands/UICommandInfo.h"
#include "Input/Events.h"

class SLATE_API FUICommandList : public TSharedFromThis<FUICommandList>
{
public:
	// Maps (or re-maps) the command, which must be valid.
	void MapAction(const TSharedPtr<const FUICommandInfo> InUICommandInfo, const FUIAction& InUIAction);
	void MapAction(const TSharedPtr<const FUICommandInfo> InUICommandInfo, FExecuteAction ExecuteAction,
				   EUIActionRepeatMode RepeatMode = EUIActionRepeatMode::RepeatDisabled);
	void MapAction(const TSharedPtr<const FUICommandInfo> InUICommandInfo, FExecuteAction ExecuteAction,
				   FCanExecuteAction CanExecuteAction, EUIActionRepeatMode RepeatMode = EUIActionRepeatMode::RepeatDisabled);
	void MapAction(const TSharedPtr<const FUICommandInfo> InUICommandInfo, FExecuteAction ExecuteAction,
				   FCanExecuteAction CanExecuteAction, FIsActionChecked IsCheckedDelegate,
				   EUIActionRepeatMode RepeatMode = EUIActionRepeatMode::RepeatDisabled);
	void MapAction(const TSharedPtr<const FUICommandInfo> InUICommandInfo, FExecuteAction ExecuteAction,
				   FCanExecuteAction CanExecuteAction, FIsActionChecked IsCheckedDelegate,
				   FIsActionButtonVisible IsVisibleDelegate,
				   EUIActionRepeatMode RepeatMode = EUIActionRepeatMode::RepeatDisabled);
	void UnmapAction(const TSharedPtr<const FUICommandInfo> InUICommandInfo);

	// Appends another list. Appending a list already reachable from this one, or one from which this list is
	// reachable (which would make a cycle), does nothing.
	void Append(const TSharedRef<FUICommandList>& InCommandsToAppend);

	// True when the command is mapped here or in an appended list.
	bool IsActionMapped(const TSharedPtr<const FUICommandInfo> Command) const;
	// Null when unmapped.
	const FUIAction* GetActionForCommand(TSharedPtr<const FUICommandInfo> Command) const;

	// Runs the command when it is mapped and can execute; false otherwise.
	bool ExecuteAction(const TSharedRef<const FUICommandInfo> InUICommandInfo) const;
	// False when unmapped.
	bool CanExecuteAction(const TSharedRef<const FUICommandInfo> InUICommandInfo) const;
	// Checks CanExecuteAction first; true when the action ran.
	bool TryExecuteAction(const TSharedRef<const FUICommandInfo> InUICommandInfo) const;
	// Unchecked when unmapped.
	ECheckBoxState GetCheckState(const TSharedRef<const FUICommandInfo> InUICommandInfo) const;
	bool IsChecked(const TSharedRef<const FUICommandInfo> InUICommandInfo) const
	{
		return GetCheckState(InUICommandInfo) == ECheckBoxState::Checked;
	}
	// False when unmapped.
	bool IsVisible(const TSharedRef<const FUICommandInfo> InUICommandInfo) const;

	// Finds the command whose active chord matches the key and modifiers in the contexts of the mapped commands (and
	// their parent contexts) and runs it when it is mapped and can execute. A repeated key runs only actions that
	// allow repeats. True when an action ran.
	bool ProcessCommandBindings(const FKeyEvent& InKeyEvent) const;
	bool ProcessCommandBindings(const FKey Key, const FModifierKeysState& ModifierKeysState, const bool bRepeat) const;

private:
	void GatherContexts(TArray<FName>& OutContexts) const;
	bool Reaches(const FUICommandList* Other) const;

	TMap<TSharedPtr<const FUICommandInfo>, FUIAction> UICommandBindingMap;
	TArray<TWeakPtr<FUICommandList>> ChildUICommandLists;
};
