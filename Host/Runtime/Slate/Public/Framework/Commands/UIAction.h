// What a command does when it runs, and the rules that enable it, show it checked and show it at all.
#pragma once

#include "CoreMinimal.h"
#include "Styling/SlateTypes.h"

DECLARE_DELEGATE(FExecuteAction);
DECLARE_DELEGATE_RetVal(bool, FCanExecuteAction);
DECLARE_DELEGATE_RetVal(bool, FIsActionChecked);
DECLARE_DELEGATE_RetVal(ECheckBoxState, FGetActionCheckState);
DECLARE_DELEGATE_RetVal(bool, FIsActionButtonVisible);

// Whether holding a key down runs the action again on each repeat.
enum class EUIActionRepeatMode : uint8
{
	RepeatDisabled,
	RepeatEnabled
};

struct FUIAction
{
	FExecuteAction ExecuteAction;
	FCanExecuteAction CanExecuteAction;
	FGetActionCheckState GetActionCheckState;
	FIsActionButtonVisible IsActionVisibleDelegate;
	EUIActionRepeatMode RepeatMode = EUIActionRepeatMode::RepeatDisabled;

	FUIAction() = default;
	FUIAction(FExecuteAction InExecuteAction, EUIActionRepeatMode InRepeatMode = EUIActionRepeatMode::RepeatDisabled)
		: ExecuteAction(MoveTemp(InExecuteAction)), RepeatMode(InRepeatMode)
	{
	}
	FUIAction(FExecuteAction InExecuteAction, FCanExecuteAction InCanExecuteAction,
			  EUIActionRepeatMode InRepeatMode = EUIActionRepeatMode::RepeatDisabled)
		: ExecuteAction(MoveTemp(InExecuteAction)), CanExecuteAction(MoveTemp(InCanExecuteAction)), RepeatMode(InRepeatMode)
	{
	}
	FUIAction(FExecuteAction InExecuteAction, FCanExecuteAction InCanExecuteAction, FIsActionChecked InIsCheckedDelegate,
			  EUIActionRepeatMode InRepeatMode = EUIActionRepeatMode::RepeatDisabled)
		: ExecuteAction(MoveTemp(InExecuteAction)), CanExecuteAction(MoveTemp(InCanExecuteAction)),
		  GetActionCheckState(MakeCheckState(MoveTemp(InIsCheckedDelegate))), RepeatMode(InRepeatMode)
	{
	}
	FUIAction(FExecuteAction InExecuteAction, FCanExecuteAction InCanExecuteAction, FIsActionChecked InIsCheckedDelegate,
			  FIsActionButtonVisible InIsVisibleDelegate, EUIActionRepeatMode InRepeatMode = EUIActionRepeatMode::RepeatDisabled)
		: ExecuteAction(MoveTemp(InExecuteAction)), CanExecuteAction(MoveTemp(InCanExecuteAction)),
		  GetActionCheckState(MakeCheckState(MoveTemp(InIsCheckedDelegate))),
		  IsActionVisibleDelegate(MoveTemp(InIsVisibleDelegate)), RepeatMode(InRepeatMode)
	{
	}

	// True when there is no rule, or the rule allows it.
	bool CanExecute() const { return !CanExecuteAction.IsBound() || CanExecuteAction.Execute(); }
	// Runs the action when it can execute; false when it did not run.
	bool Execute() const
	{
		if (!ExecuteAction.IsBound() || !CanExecute())
		{
			return false;
		}
		ExecuteAction.Execute();
		return true;
	}
	ECheckBoxState GetCheckState() const
	{
		return GetActionCheckState.IsBound() ? GetActionCheckState.Execute() : ECheckBoxState::Unchecked;
	}
	bool IsVisible() const { return !IsActionVisibleDelegate.IsBound() || IsActionVisibleDelegate.Execute(); }
	bool CanRepeat() const { return RepeatMode == EUIActionRepeatMode::RepeatEnabled; }

private:
	static FGetActionCheckState MakeCheckState(FIsActionChecked IsChecked)
	{
		if (!IsChecked.IsBound())
		{
			return FGetActionCheckState();
		}
		return FGetActionCheckState::CreateLambda(
			[IsChecked]() { return IsChecked.Execute() ? ECheckBoxState::Checked : ECheckBoxState::Unchecked; });
	}
};
