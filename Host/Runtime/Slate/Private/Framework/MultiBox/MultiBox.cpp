/*
 * Answers what a block shows and does, from its own values and, where it has one, from its
 * command. Label, tool tip and icon prefer the block's value and fall back to the command, while
 * state and execution go through GetAction, so they agree on which action counts.
 */
#include "Framework/MultiBox/MultiBox.h"

#include "Framework/Commands/UICommandList.h"

FText FMultiBlock::GetLabel() const
{
	const FText Text = Label.Get();
	return Text.IsEmpty() && Command.IsValid() ? Command->GetLabel() : Text;
}

FText FMultiBlock::GetToolTip() const
{
	const FText Text = ToolTip.Get();
	return Text.IsEmpty() && Command.IsValid() ? Command->GetDescription() : Text;
}

FSlateIcon FMultiBlock::GetIcon() const
{
	const FSlateIcon Override = Icon.Get();
	return !Override.IsSet() && Command.IsValid() ? Command->GetIcon() : Override;
}

FText FMultiBlock::GetInputText() const
{
	return Command.IsValid() ? Command->GetInputText() : FText();
}

const FUIAction* FMultiBlock::GetAction() const
{
	if (Command.IsValid())
	{
		// A block with a command takes its action from the command list alone; DirectAction is not
		// consulted, and without a list there is no action.
		return CommandList.IsValid() ? CommandList->GetActionForCommand(Command) : nullptr;
	}
	return &DirectAction;
}

bool FMultiBlock::CanExecute() const
{
	const FUIAction* Action = GetAction();
	return Action != nullptr && Action->CanExecute();
}

ECheckBoxState FMultiBlock::GetCheckState() const
{
	const FUIAction* Action = GetAction();
	return Action ? Action->GetCheckState() : ECheckBoxState::Unchecked;
}

bool FMultiBlock::IsVisible() const
{
	const FUIAction* Action = GetAction();
	// A block without an action stays visible, although CanExecute reports false for it.
	return Action == nullptr || Action->IsVisible();
}

bool FMultiBlock::Execute() const
{
	const FUIAction* Action = GetAction();
	return Action != nullptr && Action->Execute();
}

bool FMultiBlock::ShowsCheckState() const
{
	return UserInterfaceActionType == EUserInterfaceActionType::Check ||
		   UserInterfaceActionType == EUserInterfaceActionType::ToggleButton ||
		   UserInterfaceActionType == EUserInterfaceActionType::RadioButton;
}
