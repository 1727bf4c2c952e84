// FWorkspaceItem: an entry of the window menu's tree: a group (a category of tabs) or a tab spawner. Groups hold
// their children in the order they were added; a child knows its parent weakly.
#pragma once

#include "CoreMinimal.h"
#include "Textures/SlateIcon.h"

class SLATE_API FWorkspaceItem : public TSharedFromThis<FWorkspaceItem>
{
public:
	static TSharedRef<FWorkspaceItem> NewGroup(const FText& DisplayName, const FSlateIcon& Icon = FSlateIcon(),
											   const bool bSortChildren = false);
	FWorkspaceItem(const FText& InDisplayName, const FSlateIcon& InIcon, const bool bInSortChildren);
	virtual ~FWorkspaceItem() = default;

	// A new group under this one.
	TSharedRef<FWorkspaceItem> AddGroup(const FText& InDisplayName, const FSlateIcon& InIcon = FSlateIcon(),
										const bool InSortChildren = false);
	// Moves the item under this group (out of its former group).
	void AddItem(const TSharedRef<FWorkspaceItem>& ItemToAdd);
	void RemoveItem(const TSharedRef<FWorkspaceItem>& ItemToRemove);
	void ClearItems();

	const FText& GetDisplayName() const { return DisplayName; }
	const FText& GetTooltipText() const { return TooltipText; }
	const FSlateIcon& GetIcon() const { return Icon; }
	// Children in the order added, or by display name when the group sorts them.
	TArray<TSharedRef<FWorkspaceItem>> GetChildItems() const;
	TSharedPtr<FWorkspaceItem> GetParent() const { return ParentItem.Pin(); }

protected:
	FText DisplayName;
	FText TooltipText;
	FSlateIcon Icon;
	bool bSortChildren = false;
	TArray<TSharedRef<FWorkspaceItem>> ChildItems;
	TWeakPtr<FWorkspaceItem> ParentItem;
};
