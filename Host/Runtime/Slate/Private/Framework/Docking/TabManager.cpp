/*
 * Keeps a live copy of a layout and the tabs spawned from it, and shows both through one docking
 * area widget. Spawners are registered by tab id; RestoreFrom then clones the given layout, spawns
 * the open tabs of the primary area and builds the widget. Opening, closing and moving a tab
 * change the stacks of LiveLayout and the LiveTabs map, after which RefreshDockingArea rebuilds
 * the widget from them. A tab is shown when its stack entry is OpenedTab and LiveTabs holds it, so
 * both have to be kept in step. Saving hands out a pruned clone, never the live layout itself.
 */
#include "Framework/Docking/TabManager.h"

#include "Logging/LogMacros.h"
#include "SDockingArea.h"
#include "Widgets/Docking/SDockTab.h"
#include "Widgets/SWindow.h"

DEFINE_LOG_CATEGORY_STATIC(LogTabManager, Log, All);

namespace
{
// Calls Visit on every stack under the node, in layout order, until it returns true.
template <typename FunctorType> bool ForEachStack(const TSharedRef<FTabManager::FLayoutNode>& Node, FunctorType&& Visit)
{
	if (const TSharedPtr<FTabManager::FStack> Stack = Node->AsStack())
	{
		return Visit(Stack.ToSharedRef());
	}
	// A node that is not a stack is taken to be a splitter, and an area counts as one.
	for (const TSharedRef<FTabManager::FLayoutNode>& Child : Node->AsSplitter()->GetChildNodes())
	{
		if (ForEachStack(Child, Visit))
		{
			return true;
		}
	}
	return false;
}
} // namespace

// ---- Spawner entries ----

FTabSpawnerEntry::FTabSpawnerEntry(const FName InTabType, const FOnSpawnTab& InSpawnTabMethod, const FCanSpawnTab& InCanSpawnTab)
	: FWorkspaceItem(FText(), FSlateIcon(), false), TabType(InTabType), OnSpawnTab(InSpawnTabMethod), OnCanSpawnTab(InCanSpawnTab)
{
}

FTabSpawnerEntry& FTabSpawnerEntry::SetDisplayName(const FText& InLegibleName)
{
	DisplayName = InLegibleName;
	return *this;
}

FTabSpawnerEntry& FTabSpawnerEntry::SetTooltipText(const FText& InTooltipText)
{
	TooltipText = InTooltipText;
	return *this;
}

FTabSpawnerEntry& FTabSpawnerEntry::SetGroup(const TSharedRef<FWorkspaceItem>& InGroup)
{
	// AddItem also takes the entry out of the group it was in, so a second call moves it.
	InGroup->AddItem(SharedThis(this));
	return *this;
}

FTabSpawnerEntry& FTabSpawnerEntry::SetIcon(const FSlateIcon& InIcon)
{
	Icon = InIcon;
	return *this;
}

bool FTabSpawnerEntry::CanSpawnTab(const FSpawnTabArgs& Args) const
{
	// An unbound OnCanSpawnTab means yes, whereas an unbound OnSpawnTab means the tab cannot be
	// made.
	return OnSpawnTab.IsBound() && (!OnCanSpawnTab.IsBound() || OnCanSpawnTab.Execute(Args));
}

TSharedRef<SDockTab> FTabSpawnerEntry::SpawnTab(const FSpawnTabArgs& Args) const
{
	check(OnSpawnTab.IsBound());
	return OnSpawnTab.Execute(Args);
}

// ---- Tab manager ----

FTabManager::FTabManager(const TSharedPtr<SDockTab>& InOwnerTab)
	: LocalWorkspaceMenuRoot(FWorkspaceItem::NewGroup(FText::FromString(TEXT("Local Workspace Root")))), OwnerTab(InOwnerTab)
{
}

FTabManager::~FTabManager() = default;

FTabSpawnerEntry& FTabManager::RegisterTabSpawner(const FName TabId, const FOnSpawnTab& OnSpawnTab,
												  const FCanSpawnTab& CanSpawnTab)
{
	check(!TabId.IsNone());
	// Registering an id again replaces the entry. Removing the old one first also takes it out of
	// its menu group, where it would otherwise stay.
	UnregisterTabSpawner(TabId);
	TSharedRef<FTabSpawnerEntry> Entry = MakeShared<FTabSpawnerEntry>(TabId, OnSpawnTab, CanSpawnTab);
	TabSpawners.Add(TabId, Entry);
	return *Entry;
}

bool FTabManager::UnregisterTabSpawner(const FName TabId)
{
	const TSharedRef<FTabSpawnerEntry>* Entry = TabSpawners.Find(TabId);
	if (!Entry)
	{
		return false;
	}
	// The group has to be left before the map entry is removed, because Entry points into the map.
	if (const TSharedPtr<FWorkspaceItem> Group = (*Entry)->GetParent())
	{
		Group->RemoveItem(*Entry);
	}
	TabSpawners.Remove(TabId);
	return true;
}

void FTabManager::UnregisterAllTabSpawners()
{
	// The ids are copied first, since each removal changes the map being walked.
	TArray<FName> Ids;
	TabSpawners.GetKeys(Ids);
	for (const FName& Id : Ids)
	{
		UnregisterTabSpawner(Id);
	}
}

bool FTabManager::HasTabSpawner(FName TabId) const
{
	return TabSpawners.Contains(TabId);
}

TSharedPtr<FTabSpawnerEntry> FTabManager::FindTabSpawnerFor(FName TabId) const
{
	const TSharedRef<FTabSpawnerEntry>* Entry = TabSpawners.Find(TabId);
	return Entry ? TSharedPtr<FTabSpawnerEntry>(*Entry) : nullptr;
}

TSharedRef<FWorkspaceItem> FTabManager::AddLocalWorkspaceMenuCategory(const FText& CategoryTitle)
{
	return LocalWorkspaceMenuRoot->AddGroup(CategoryTitle);
}

TSharedPtr<SWidget> FTabManager::RestoreFrom(const TSharedRef<FLayout>& Layout, const TSharedPtr<SWindow>& ParentWindow,
											 const bool, const EOutputCanBeNullptr RestoreAreaOutputCanBeNullptr)
{
	// Must come before LiveLayout is replaced, because it marks the tabs of the old layout as
	// closed.
	CloseAllAreas();
	OwnerWindow = ParentWindow;
	// Working on a clone keeps later opening, closing and moving of tabs out of the caller's
	// layout.
	LiveLayout = Layout->Clone();
	const TSharedPtr<FArea> PrimaryArea = LiveLayout->GetPrimaryArea().Pin();
	if (!PrimaryArea.IsValid())
	{
		DockingArea.Reset();
		return nullptr;
	}
	bool bAnyTabValid = false;
	ForEachStack(PrimaryArea.ToSharedRef(),
				 [this, &bAnyTabValid](const TSharedRef<FStack>& Stack)
				 {
					 for (const FTab& Tab : Stack->GetTabs())
					 {
						 // Closed tabs count here too; a registered spawner is enough, whether or
						 // not it can spawn now.
						 bAnyTabValid |= HasTabSpawner(Tab.TabId.TabType);
						 if (Tab.TabState == ETabState::OpenedTab)
						 {
							 SpawnIntoStack(Tab.TabId, Stack);
						 }
					 }
					 // Returning false keeps the walk going through all stacks.
					 return false;
				 });
	DockingArea = SNew(SDockingArea, SharedThis(this), PrimaryArea.ToSharedRef());
	// For a layout with one closed tab that has a spawner, IfNoTabValid still yields the area,
	// while IfNoOpenTabValid yields null because nothing is shown.
	const bool bMayBeNull =
		(RestoreAreaOutputCanBeNullptr == EOutputCanBeNullptr::IfNoTabValid && !bAnyTabValid) ||
		(RestoreAreaOutputCanBeNullptr == EOutputCanBeNullptr::IfNoOpenTabValid && !DockingArea->HasShownTabs());
	if (bMayBeNull)
	{
		return nullptr;
	}
	return DockingArea;
}

TSharedPtr<SDockTab> FTabManager::SpawnIntoStack(const FTabId& TabId, const TSharedRef<FStack>& Stack)
{
	const TSharedPtr<FTabSpawnerEntry> Spawner = FindTabSpawnerFor(TabId.TabType);
	const FSpawnTabArgs Args(OwnerWindow.Pin(), TabId);
	// The stack entry is left as it was, so an open tab without a spawner keeps its OpenedTab
	// state when the layout is saved. GetShownTabs skips it, as it has no live tab.
	if (!Spawner.IsValid() || !Spawner->CanSpawnTab(Args))
	{
		UE_LOG(LogTabManager, Verbose, TEXT("Tab %s has no spawner here; it is not shown"), *TabId.ToString());
		return nullptr;
	}
	const TSharedRef<SDockTab> Tab = Spawner->SpawnTab(Args);
	Tab->SetTabManagerAndId(SharedThis(this), TabId);
	LiveTabs.Add(TabId, Tab);
	for (FTab& Entry : Stack->GetTabsMutable())
	{
		if (Entry.TabId == TabId)
		{
			Entry.TabState = ETabState::OpenedTab;
		}
	}
	return Tab;
}

TSharedPtr<SDockTab> FTabManager::TryInvokeTab(const FTabId& TabId, bool bInvokeAsInactive)
{
	// A live tab is reused rather than spawned twice.
	if (const TSharedPtr<SDockTab> Existing = FindExistingLiveTab(TabId))
	{
		if (!bInvokeAsInactive)
		{
			BringToFront(Existing.ToSharedRef());
		}
		return Existing;
	}
	const TSharedPtr<FArea> PrimaryArea = LiveLayout.IsValid() ? LiveLayout->GetPrimaryArea().Pin() : nullptr;
	if (!PrimaryArea.IsValid() || !HasTabSpawner(TabId.TabType))
	{
		return nullptr;
	}
	// A tab closed earlier still has its entry, so it reopens in the stack it was in.
	TSharedPtr<FStack> Stack = FindStackOf(TabId);
	if (!Stack.IsValid())
	{
		ForEachStack(PrimaryArea.ToSharedRef(),
					 [this, &Stack](const TSharedRef<FStack>& Candidate)
					 {
						 // The first stack in layout order that shows a tab takes the new one.
						 if (GetShownTabs(*Candidate).Num() > 0)
						 {
							 Stack = Candidate;
						 }
						 return Stack.IsValid();
					 });
		if (!Stack.IsValid())
		{
			// Nothing is shown: the tab opens in a stack of its own.
			Stack = NewStack();
			PrimaryArea->Split(Stack.ToSharedRef());
		}
		// Added as closed: SpawnIntoStack turns the entry to OpenedTab only when the spawn
		// succeeds, so a refused tab is not recorded as open.
		Stack->AddTab(TabId, ETabState::ClosedTab);
	}
	const TSharedPtr<SDockTab> Tab = SpawnIntoStack(TabId, Stack.ToSharedRef());
	if (Tab.IsValid() && !bInvokeAsInactive)
	{
		Stack->SetForegroundTab(TabId);
	}
	RefreshDockingArea();
	return Tab;
}

TSharedPtr<SDockTab> FTabManager::FindExistingLiveTab(const FTabId& TabId) const
{
	const TSharedRef<SDockTab>* Tab = LiveTabs.Find(TabId);
	return Tab ? TSharedPtr<SDockTab>(*Tab) : nullptr;
}

void FTabManager::CloseAllAreas()
{
	// These references keep the tabs alive after the map is emptied, so they can still be notified
	// below.
	TArray<TSharedRef<SDockTab>> Tabs;
	LiveTabs.GenerateValueArray(Tabs);
	LiveTabs.Reset();
	if (LiveLayout.IsValid())
	{
		for (const TSharedRef<FArea>& Area : LiveLayout->GetAreas())
		{
			ForEachStack(Area,
						 [](const TSharedRef<FStack>& Stack)
						 {
							 for (FTab& Tab : Stack->GetTabsMutable())
								 if (Tab.TabState == ETabState::OpenedTab)
									 Tab.TabState = ETabState::ClosedTab;
							 return false;
						 });
		}
	}
	// Notified after the map and the states are updated, so a handler that asks the manager no
	// longer finds these tabs.
	for (const TSharedRef<SDockTab>& Tab : Tabs)
	{
		Tab->NotifyClosed();
	}
	RefreshDockingArea();
}

TSharedPtr<FTabManager::FStack> FTabManager::FindStackOf(const FTabId& TabId) const
{
	TSharedPtr<FStack> Found;
	if (!LiveLayout.IsValid())
	{
		return Found;
	}
	for (const TSharedRef<FArea>& Area : LiveLayout->GetAreas())
	{
		ForEachStack(Area,
					 [&Found, &TabId](const TSharedRef<FStack>& Stack)
					 {
						 for (const FTab& Tab : Stack->GetTabs())
							 if (Tab.TabId == TabId)
								 Found = Stack;
						 return Found.IsValid();
					 });
		if (Found.IsValid())
			break;
	}
	return Found;
}

TArray<TSharedRef<SDockTab>> FTabManager::GetShownTabs(const FStack& Stack) const
{
	TArray<TSharedRef<SDockTab>> Shown;
	for (const FTab& Tab : Stack.GetTabs())
	{
		// The state alone is not enough: an entry may be open in the layout while its tab could
		// not be spawned.
		const TSharedRef<SDockTab>* Live = Tab.TabState == ETabState::OpenedTab ? LiveTabs.Find(Tab.TabId) : nullptr;
		if (Live)
			Shown.Add(*Live);
	}
	return Shown;
}

TSharedPtr<SDockTab> FTabManager::GetForegroundTab(const FStack& Stack) const
{
	const TArray<TSharedRef<SDockTab>> Shown = GetShownTabs(Stack);
	for (const TSharedRef<SDockTab>& Tab : Shown)
	{
		if (Tab->GetLayoutIdentifier() == Stack.GetForegroundTab())
			return Tab;
	}
	// The foreground id may be unset, closed or unknown; the first shown tab then stands in front,
	// and null means the stack shows nothing.
	return Shown.Num() > 0 ? TSharedPtr<SDockTab>(Shown[0]) : nullptr;
}

void FTabManager::BringToFront(const TSharedRef<SDockTab>& Tab)
{
	const TSharedPtr<FStack> Stack = FindStackOf(Tab->GetLayoutIdentifier());
	// Skips the rebuild when the tab is in front already.
	if (Stack.IsValid() && GetForegroundTab(*Stack) != Tab)
	{
		Stack->SetForegroundTab(Tab->GetLayoutIdentifier());
		RefreshDockingArea();
	}
}

bool FTabManager::CloseTab(const TSharedRef<SDockTab>& Tab)
{
	const FTabId TabId = Tab->GetLayoutIdentifier();
	// Refuses a tab that is not the live one under its id, such as one closed before, and one that
	// does not agree to close.
	if (FindExistingLiveTab(TabId) != Tab || !Tab->CanCloseTab())
	{
		return false;
	}
	LiveTabs.Remove(TabId);
	if (const TSharedPtr<FStack> Stack = FindStackOf(TabId))
	{
		// The entry stays in the stack as closed, so TryInvokeTab can bring the tab back to the
		// same place.
		for (FTab& Entry : Stack->GetTabsMutable())
			if (Entry.TabId == TabId)
				Entry.TabState = ETabState::ClosedTab;
	}
	RefreshDockingArea();
	Tab->NotifyClosed();
	return true;
}

bool FTabManager::MoveTabToStackOf(const FTabId& TabToMove, const FTabId& TargetTab, int32 InsertIndex)
{
	const TSharedPtr<FStack> From = FindStackOf(TabToMove);
	const TSharedPtr<FStack> To = FindStackOf(TargetTab);
	if (!From.IsValid() || !To.IsValid() || !FindExistingLiveTab(TabToMove).IsValid() ||
		!FindExistingLiveTab(TargetTab).IsValid())
	{
		return false;
	}
	// Removed before the index is checked, so InsertIndex counts positions without the moved tab.
	// Moving A to index 2 within A, B, C leaves B, C and then gives B, C, A; -1 or 5 also puts it
	// at the end.
	From->GetTabsMutable().RemoveAll([&TabToMove](const FTab& Tab) { return Tab.TabId == TabToMove; });
	TArray<FTab>& Tabs = To->GetTabsMutable();
	const int32 Index = InsertIndex >= 0 && InsertIndex <= Tabs.Num() ? InsertIndex : Tabs.Num();
	Tabs.Insert(FTab(TabToMove, ETabState::OpenedTab), Index);
	To->SetForegroundTab(TabToMove);
	RemoveEmptyNodes(*LiveLayout->GetPrimaryArea().Pin());
	RefreshDockingArea();
	return true;
}

void FTabManager::RemoveEmptyNodes(FSplitter& Splitter) const
{
	TArray<TSharedRef<FLayoutNode>>& Children = Splitter.GetChildNodesMutable();
	for (const TSharedRef<FLayoutNode>& Child : Children)
	{
		// Children are pruned before they are tested, so a splitter whose only stack is empty
		// loses the stack and is then removed itself. The splitter passed in stays even when
		// nothing is left in it.
		if (const TSharedPtr<FSplitter> ChildSplitter = Child->AsSplitter())
			RemoveEmptyNodes(*ChildSplitter);
	}
	Children.RemoveAll(
		[](const TSharedRef<FLayoutNode>& Child)
		{
			const TSharedPtr<FStack> Stack = Child->AsStack();
			// Entries are counted whatever their state, so a stack with only closed tabs is kept
			// and remembers their place.
			return Stack.IsValid() ? Stack->GetTabs().Num() == 0 : Child->AsSplitter()->GetChildNodes().Num() == 0;
		});
}

TSharedRef<FTabManager::FLayout> FTabManager::PersistLayout() const
{
	check(LiveLayout.IsValid());
	// Pruning is done on a clone, so saving does not alter the live layout.
	TSharedRef<FLayout> Layout = LiveLayout->Clone();
	for (const TSharedRef<FArea>& Area : Layout->GetAreas())
	{
		RemoveEmptyNodes(*Area);
	}
	return Layout;
}

void FTabManager::SavePersistentLayout()
{
	if (LiveLayout.IsValid())
	{
		OnPersistLayout.ExecuteIfBound(PersistLayout());
	}
}

void FTabManager::RefreshDockingArea()
{
	if (DockingArea.IsValid())
	{
		DockingArea->Refresh();
	}
}
