// A named group of entries in a menu. Entries added without an owner take the owner pushed on UToolMenus (see
// FToolMenuOwnerScoped) at the time they are added.
#pragma once

#include "ToolMenuContext.h"
#include "ToolMenuEntry.h"
#include "ToolMenuMisc.h"

struct TOOLMENUS_API FToolMenuSection
{
	FName Name;
	FText Label;
	FToolMenuOwner Owner;
	TArray<FToolMenuEntry> Blocks;
	// Where the section goes when the menu is generated; sections of equal position keep their order.
	FToolMenuInsert InsertPosition;
	// Set on the sections of a generated menu: the context it is generated for.
	FToolMenuContext Context;

	template <typename T> T* FindContext() const { return Context.FindContext<T>(); }

	// Adds the entry, or replaces the entry of the same name; returns the stored entry (valid until the next change).
	FToolMenuEntry& AddEntry(const FToolMenuEntry& Args);
	FToolMenuEntry& AddMenuEntry(const FName InName, const FText& InLabel, const FText& InToolTip, const FSlateIcon& InIcon,
								 const FUIAction& InAction,
								 const EUserInterfaceActionType UserInterfaceActionType = EUserInterfaceActionType::Button);
	FToolMenuEntry& AddMenuEntry(const TSharedPtr<const FUICommandInfo>& InCommand, const FText& InLabelOverride = FText(),
								 const FText& InToolTipOverride = FText(), const FSlateIcon& InIconOverride = FSlateIcon());
	FToolMenuEntry& AddSubMenu(const FName InName, const FText& InLabel, const FText& InToolTip,
							   const FNewToolMenuDelegate& InMakeMenu, bool bInOpenSubMenuOnClick = false,
							   const FSlateIcon& InIcon = FSlateIcon(), const bool bShouldCloseWindowAfterMenuSelection = true);
	FToolMenuEntry& AddSeparator(const FName InName);
	FToolMenuEntry& AddDynamicEntry(const FName InName, const FNewToolMenuSectionDelegate& InConstruct);

	// Null when the section has no entry of that name.
	FToolMenuEntry* FindEntry(const FName InName);
	// Removes the entries of the owner; returns how many went.
	int32 RemoveEntriesByOwner(const FToolMenuOwner& InOwner);
};
