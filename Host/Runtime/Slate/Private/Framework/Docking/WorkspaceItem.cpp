/*
 * Builds the tree of menu groups and entries, in which a parent owns its children and a child
 * points back weakly, so AddItem, RemoveItem and ClearItems must change both sides together.
 */
#include "Framework/Docking/WorkspaceItem.h"

TSharedRef<FWorkspaceItem> FWorkspaceItem::NewGroup(const FText& DisplayName, const FSlateIcon& Icon, const bool bSortChildren)
{
	return MakeShared<FWorkspaceItem>(DisplayName, Icon, bSortChildren);
}

FWorkspaceItem::FWorkspaceItem(const FText& InDisplayName, const FSlateIcon& InIcon, const bool bInSortChildren)
	: DisplayName(InDisplayName), Icon(InIcon), bSortChildren(bInSortChildren)
{
}

TSharedRef<FWorkspaceItem> FWorkspaceItem::AddGroup(const FText& InDisplayName, const FSlateIcon& InIcon,
													const bool InSortChildren)
{
	TSharedRef<FWorkspaceItem> Group = NewGroup(InDisplayName, InIcon, InSortChildren);
	AddItem(Group);
	return Group;
}

void FWorkspaceItem::AddItem(const TSharedRef<FWorkspaceItem>& ItemToAdd)
{
	// An item has one parent at a time. Adding it again to the same parent moves it to the end.
	if (const TSharedPtr<FWorkspaceItem> OldParent = ItemToAdd->ParentItem.Pin())
	{
		OldParent->RemoveItem(ItemToAdd);
	}
	ItemToAdd->ParentItem = AsShared();
	ChildItems.Add(ItemToAdd);
}

void FWorkspaceItem::RemoveItem(const TSharedRef<FWorkspaceItem>& ItemToRemove)
{
	// An item that is not a child here keeps its link to its real parent.
	if (ChildItems.Remove(ItemToRemove) > 0)
	{
		ItemToRemove->ParentItem.Reset();
	}
}

void FWorkspaceItem::ClearItems()
{
	for (const TSharedRef<FWorkspaceItem>& Child : ChildItems)
	{
		Child->ParentItem.Reset();
	}
	ChildItems.Reset();
}

TArray<TSharedRef<FWorkspaceItem>> FWorkspaceItem::GetChildItems() const
{
	// Sorting a copy keeps ChildItems in the order of adding, and the stable sort keeps that order
	// for equal names.
	TArray<TSharedRef<FWorkspaceItem>> Items = ChildItems;
	if (bSortChildren)
	{
		Items.StableSort([](const TSharedRef<FWorkspaceItem>& A, const TSharedRef<FWorkspaceItem>& B)
						 { return A->GetDisplayName().ToString() < B->GetDisplayName().ToString(); });
	}
	return Items;
}
