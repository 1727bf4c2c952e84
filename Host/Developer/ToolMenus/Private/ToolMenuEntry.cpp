/*
 * Builds menu entries as plain values without touching any menu. The fields a builder fills decide
 * how menu generation treats the entry: it expands dynamic entries first, then tests for a
 * separator, a submenu and a command, and otherwise uses the action. A new kind of entry therefore
 * needs matching handling there.
 */
#include "ToolMenuEntry.h"

FToolMenuEntry FToolMenuEntry::InitMenuEntry(const FName InName, const FText& InLabel, const FText& InToolTip,
											 const FSlateIcon& InIcon, const FUIAction& InAction,
											 const EUserInterfaceActionType InUserInterfaceActionType)
{
	FToolMenuEntry Entry;
	Entry.Name = InName;
	Entry.Type = EMultiBlockType::MenuEntry;
	Entry.Label = InLabel;
	Entry.ToolTip = InToolTip;
	Entry.Icon = InIcon;
	Entry.Action = InAction;
	Entry.UserInterfaceActionType = InUserInterfaceActionType;
	return Entry;
}

FToolMenuEntry FToolMenuEntry::InitMenuEntry(const TSharedPtr<const FUICommandInfo>& InCommand, const FText& InLabelOverride,
											 const FText& InToolTipOverride, const FSlateIcon& InIconOverride)
{
	check(InCommand.IsValid());
	FToolMenuEntry Entry;
	Entry.Name = InCommand->GetCommandName();
	Entry.Type = EMultiBlockType::MenuEntry;
	// Action stays unset: the widget builder finds what to execute by looking the command up in
	// its command list.
	Entry.Command = InCommand;
	// An empty override means "use the command's own text": for a command labelled "Save", an
	// empty override shows "Save" and "Save All" replaces it. An empty label thus cannot be
	// forced.
	Entry.Label = InLabelOverride.IsEmpty() ? InCommand->GetLabel() : InLabelOverride;
	Entry.ToolTip = InToolTipOverride.IsEmpty() ? InCommand->GetDescription() : InToolTipOverride;
	Entry.Icon = InIconOverride.IsSet() ? InIconOverride : InCommand->GetIcon();
	Entry.UserInterfaceActionType = InCommand->GetUserInterfaceType();
	return Entry;
}

FToolMenuEntry FToolMenuEntry::InitToolBarButton(const FName InName, const FUIAction& InAction, const FText& InLabel,
												 const FText& InToolTip, const FSlateIcon& InIcon,
												 const EUserInterfaceActionType InUserInterfaceActionType)
{
	// The two functions order their parameters differently: the action comes second here but fifth
	// in InitMenuEntry.
	FToolMenuEntry Entry = InitMenuEntry(InName, InLabel, InToolTip, InIcon, InAction, InUserInterfaceActionType);
	Entry.Type = EMultiBlockType::ToolBarButton;
	return Entry;
}

FToolMenuEntry FToolMenuEntry::InitSubMenu(const FName InName, const FText& InLabel, const FText& InToolTip,
										   const FNewToolMenuDelegate& InMakeMenu, bool bInOpenSubMenuOnClick,
										   const FSlateIcon& InIcon, const bool bShouldCloseWindowAfterMenuSelection)
{
	FToolMenuEntry Entry = InitMenuEntry(InName, InLabel, InToolTip, InIcon, FUIAction());
	// The delegate is only stored; it runs when the submenu is built. Type remains MenuEntry, so
	// toolbars and menus can take the same entry, a toolbar showing it as a combo button.
	Entry.SubMenuData = InMakeMenu;
	Entry.bOpenSubMenuOnClick = bInOpenSubMenuOnClick;
	Entry.bShouldCloseWindowAfterMenuSelection = bShouldCloseWindowAfterMenuSelection;
	return Entry;
}

FToolMenuEntry FToolMenuEntry::InitSeparator(const FName InName)
{
	FToolMenuEntry Entry;
	Entry.Name = InName;
	Entry.Type = EMultiBlockType::Separator;
	return Entry;
}

FToolMenuEntry FToolMenuEntry::InitDynamicEntry(const FName InName, const FNewToolMenuSectionDelegate& InConstruct)
{
	FToolMenuEntry Entry;
	Entry.Name = InName;
	// A placeholder type: generation replaces the entry with whatever DynamicConstruct adds, so
	// neither this type nor the unset label is displayed.
	Entry.Type = EMultiBlockType::MenuEntry;
	Entry.DynamicConstruct = InConstruct;
	return Entry;
}
