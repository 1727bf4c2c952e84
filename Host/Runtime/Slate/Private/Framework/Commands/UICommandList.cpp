/*
 * Links commands to the actions that carry them out and runs those actions from a call or a key
 * press. A list can have child lists, and a command is looked up in the list itself before its
 * children. For a key press, the list gathers the binding contexts of its mapped commands, asks
 * FInputBindingManager which command has the chord in each context, and runs the mapped action.
 * Children are held weakly, so their owners must keep them alive. The recursive walks need a child
 * graph without cycles, which Append maintains.
 */
#include "Framework/Commands/UICommandList.h"

#include "Framework/Commands/InputBindingManager.h"

void FUICommandList::MapAction(const TSharedPtr<const FUICommandInfo> InUICommandInfo, const FUIAction& InUIAction)
{
	// GatherContexts dereferences every key of the map, so a null command must not get in.
	check(InUICommandInfo.IsValid());
	// Mapping a command again replaces its earlier action. The other overloads all end up here.
	UICommandBindingMap.Add(InUICommandInfo, InUIAction);
}

void FUICommandList::MapAction(const TSharedPtr<const FUICommandInfo> InUICommandInfo, FExecuteAction ExecuteAction,
							   EUIActionRepeatMode RepeatMode)
{
	MapAction(InUICommandInfo, FUIAction(MoveTemp(ExecuteAction), RepeatMode));
}

void FUICommandList::MapAction(const TSharedPtr<const FUICommandInfo> InUICommandInfo, FExecuteAction ExecuteAction,
							   FCanExecuteAction CanExecuteAction, EUIActionRepeatMode RepeatMode)
{
	MapAction(InUICommandInfo, FUIAction(MoveTemp(ExecuteAction), MoveTemp(CanExecuteAction), RepeatMode));
}

void FUICommandList::MapAction(const TSharedPtr<const FUICommandInfo> InUICommandInfo, FExecuteAction ExecuteAction,
							   FCanExecuteAction CanExecuteAction, FIsActionChecked IsCheckedDelegate,
							   EUIActionRepeatMode RepeatMode)
{
	MapAction(InUICommandInfo,
			  FUIAction(MoveTemp(ExecuteAction), MoveTemp(CanExecuteAction), MoveTemp(IsCheckedDelegate), RepeatMode));
}

void FUICommandList::MapAction(const TSharedPtr<const FUICommandInfo> InUICommandInfo, FExecuteAction ExecuteAction,
							   FCanExecuteAction CanExecuteAction, FIsActionChecked IsCheckedDelegate,
							   FIsActionButtonVisible IsVisibleDelegate, EUIActionRepeatMode RepeatMode)
{
	MapAction(InUICommandInfo, FUIAction(MoveTemp(ExecuteAction), MoveTemp(CanExecuteAction), MoveTemp(IsCheckedDelegate),
										 MoveTemp(IsVisibleDelegate), RepeatMode));
}

void FUICommandList::UnmapAction(const TSharedPtr<const FUICommandInfo> InUICommandInfo)
{
	// This touches the list's own map only; a child that maps the same command still supplies its
	// action afterwards.
	UICommandBindingMap.Remove(InUICommandInfo);
}

// Searches depth first through the living children. A list reaches itself, which lets Append
// refuse a self append with the same test.
bool FUICommandList::Reaches(const FUICommandList* Other) const
{
	if (this == Other)
	{
		return true;
	}
	for (const TWeakPtr<FUICommandList>& Weak : ChildUICommandLists)
	{
		const TSharedPtr<FUICommandList> Child = Weak.Pin();
		if (Child.IsValid() && Child->Reaches(Other))
		{
			return true;
		}
	}
	return false;
}

void FUICommandList::Append(const TSharedRef<FUICommandList>& InCommandsToAppend)
{
	// The first test refuses the list itself and one already below this list, the second a list
	// that has this one below it. If A holds B, then B.Append(A) finds that A reaches B and does
	// nothing; otherwise GetActionForCommand would recurse between the two without end.
	if (Reaches(&InCommandsToAppend.Get()) || InCommandsToAppend->Reaches(this))
	{
		return;
	}
	ChildUICommandLists.Add(InCommandsToAppend);
}

const FUIAction* FUICommandList::GetActionForCommand(TSharedPtr<const FUICommandInfo> Command) const
{
	// The list's own mapping hides a child's mapping of the same command. Among children, the one
	// appended first wins.
	if (const FUIAction* Action = UICommandBindingMap.Find(Command))
	{
		return Action;
	}
	for (const TWeakPtr<FUICommandList>& Weak : ChildUICommandLists)
	{
		const TSharedPtr<FUICommandList> Child = Weak.Pin();
		if (const FUIAction* Action = Child.IsValid() ? Child->GetActionForCommand(Command) : nullptr)
		{
			return Action;
		}
	}
	return nullptr;
}

bool FUICommandList::IsActionMapped(const TSharedPtr<const FUICommandInfo> Command) const
{
	return GetActionForCommand(Command) != nullptr;
}

bool FUICommandList::ExecuteAction(const TSharedRef<const FUICommandInfo> InUICommandInfo) const
{
	const FUIAction* Action = GetActionForCommand(InUICommandInfo);
	// An unmapped command yields false here, as it does in CanExecuteAction and IsVisible, so
	// callers need not ask IsActionMapped first.
	return Action != nullptr && Action->Execute();
}

bool FUICommandList::CanExecuteAction(const TSharedRef<const FUICommandInfo> InUICommandInfo) const
{
	const FUIAction* Action = GetActionForCommand(InUICommandInfo);
	return Action != nullptr && Action->CanExecute();
}

bool FUICommandList::TryExecuteAction(const TSharedRef<const FUICommandInfo> InUICommandInfo) const
{
	// The permission is asked first, and a refusal keeps the action from being called.
	return CanExecuteAction(InUICommandInfo) && ExecuteAction(InUICommandInfo);
}

ECheckBoxState FUICommandList::GetCheckState(const TSharedRef<const FUICommandInfo> InUICommandInfo) const
{
	const FUIAction* Action = GetActionForCommand(InUICommandInfo);
	// A command without an action counts as unchecked.
	return Action ? Action->GetCheckState() : ECheckBoxState::Unchecked;
}

bool FUICommandList::IsVisible(const TSharedRef<const FUICommandInfo> InUICommandInfo) const
{
	const FUIAction* Action = GetActionForCommand(InUICommandInfo);
	return Action != nullptr && Action->IsVisible();
}

// Collects context names in search order: the context of each mapped command followed by its
// parents, then those of the child lists. AddUnique keeps the first position of a name that turns
// up again.
void FUICommandList::GatherContexts(TArray<FName>& OutContexts) const
{
	for (const auto& Pair : UICommandBindingMap)
	{
		// A context's parents apply inside it too; the depth bound stops a cycle of parent names.
		FName Context = Pair.Key->GetBindingContext();
		// At most 16 names are taken per command, its own context included. A context that names
		// itself as parent goes round 16 times but is added once.
		for (int32 Depth = 0; !Context.IsNone() && Depth < 16; ++Depth)
		{
			OutContexts.AddUnique(Context);
			const TSharedPtr<FBindingContext> Binding = FInputBindingManager::Get().GetContextByName(Context);
			// A context that is not registered has no known parent, so the walk ends after adding
			// its name.
			Context = Binding.IsValid() ? Binding->GetContextParent() : NAME_None;
		}
	}
	for (const TWeakPtr<FUICommandList>& Weak : ChildUICommandLists)
	{
		if (const TSharedPtr<FUICommandList> Child = Weak.Pin())
		{
			Child->GatherContexts(OutContexts);
		}
	}
}

bool FUICommandList::ProcessCommandBindings(const FKeyEvent& InKeyEvent) const
{
	return ProcessCommandBindings(InKeyEvent.GetKey(), InKeyEvent.GetModifierKeys(), InKeyEvent.IsRepeat());
}

bool FUICommandList::ProcessCommandBindings(const FKey Key, const FModifierKeysState& ModifierKeysState, const bool bRepeat) const
{
	// The modifiers go in the order shift, control, alt, command. They are plain flags, so
	// swapping two would still compile and match the wrong chords.
	const FInputChord Chord(Key, ModifierKeysState.IsShiftDown(), ModifierKeysState.IsControlDown(),
							ModifierKeysState.IsAltDown(), ModifierKeysState.IsCommandDown());
	if (!Chord.IsValidChord())
	{
		return false;
	}
	TArray<FName> Contexts;
	GatherContexts(Contexts);
	for (const FName Context : Contexts)
	{
		// False selects the active chords rather than the defaults.
		const TSharedPtr<FUICommandInfo> Command =
			FInputBindingManager::Get().GetCommandInfoFromInputChord(Context, Chord, false);
		// The chord may belong to a command that neither this list nor its children map. Such a
		// command is passed over and the next context is tried.
		const FUIAction* Action = Command.IsValid() ? GetActionForCommand(Command) : nullptr;
		// A held key sends repeats, and an action that does not allow them is skipped without
		// ending the search.
		if (Action == nullptr || (bRepeat && !Action->CanRepeat()))
		{
			continue;
		}
		// The key counts as used only if the action reports success. On false, a later context can
		// still answer the same chord.
		if (Action->Execute())
		{
			return true;
		}
	}
	return false;
}
