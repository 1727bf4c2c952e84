/*
 * Fills a menu section's Blocks array. The typed Add methods build an entry with the matching
 * FToolMenuEntry factory and hand it to AddEntry, which settles the owner and then replaces the
 * entry of that name or appends a new one. FindEntry and RemoveEntriesByOwner work on the name and
 * owner stored there.
 */
#include "ToolMenuSection.h"

#include "ToolMenus.h"

FToolMenuEntry& FToolMenuSection::AddEntry(const FToolMenuEntry& Args)
{
	FToolMenuEntry Entry = Args;
	if (!Entry.Owner.IsSet())
	{
		// TryGet rather than Get, so that adding an entry does not create the registry; without a
		// registry the entry stays unowned.
		if (UToolMenus* ToolMenus = UToolMenus::TryGet())
		{
			Entry.Owner = ToolMenus->CurrentOwner();
		}
	}
	// Unnamed entries are appended and never replace each other. A replacement keeps the old
	// position but brings its own owner: if A adds "Open" and B adds it again, removing A's
	// entries leaves it in place.
	if (FToolMenuEntry* Existing = Entry.Name.IsNone() ? nullptr : FindEntry(Entry.Name))
	{
		*Existing = MoveTemp(Entry);
		return *Existing;
	}
	Blocks.Add(MoveTemp(Entry));
	return Blocks.Last();
}

FToolMenuEntry& FToolMenuSection::AddMenuEntry(const FName InName, const FText& InLabel, const FText& InToolTip,
											   const FSlateIcon& InIcon, const FUIAction& InAction,
											   const EUserInterfaceActionType UserInterfaceActionType)
{
	return AddEntry(FToolMenuEntry::InitMenuEntry(InName, InLabel, InToolTip, InIcon, InAction, UserInterfaceActionType));
}

FToolMenuEntry& FToolMenuSection::AddMenuEntry(const TSharedPtr<const FUICommandInfo>& InCommand, const FText& InLabelOverride,
											   const FText& InToolTipOverride, const FSlateIcon& InIconOverride)
{
	return AddEntry(FToolMenuEntry::InitMenuEntry(InCommand, InLabelOverride, InToolTipOverride, InIconOverride));
}

FToolMenuEntry& FToolMenuSection::AddSubMenu(const FName InName, const FText& InLabel, const FText& InToolTip,
											 const FNewToolMenuDelegate& InMakeMenu, bool bInOpenSubMenuOnClick,
											 const FSlateIcon& InIcon, const bool bShouldCloseWindowAfterMenuSelection)
{
	return AddEntry(FToolMenuEntry::InitSubMenu(InName, InLabel, InToolTip, InMakeMenu, bInOpenSubMenuOnClick, InIcon,
												bShouldCloseWindowAfterMenuSelection));
}

FToolMenuEntry& FToolMenuSection::AddSeparator(const FName InName)
{
	return AddEntry(FToolMenuEntry::InitSeparator(InName));
}

FToolMenuEntry& FToolMenuSection::AddDynamicEntry(const FName InName, const FNewToolMenuSectionDelegate& InConstruct)
{
	return AddEntry(FToolMenuEntry::InitDynamicEntry(InName, InConstruct));
}

FToolMenuEntry* FToolMenuSection::FindEntry(const FName InName)
{
	for (FToolMenuEntry& Entry : Blocks)
	{
		if (Entry.Name == InName)
		{
			return &Entry;
		}
	}
	return nullptr;
}

int32 FToolMenuSection::RemoveEntriesByOwner(const FToolMenuOwner& InOwner)
{
	// An unset InOwner would match the unowned entries here; UToolMenus::UnregisterOwner returns
	// early for that case.
	return Blocks.RemoveAll([&InOwner](const FToolMenuEntry& Entry) { return Entry.Owner == InOwner; });
}
