/*
 * Runs a tab manager with real widgets in a window and drives it with clicks and drags. SetUp
 * registers a spawner for each of four tabs, and Open restores a layout that also names a fifth
 * tab without one. The spawners record their content widgets and how often they ran. The tests
 * then compare what is on screen with the layout the manager would save, which PersistedStacks
 * turns into short strings.
 */
#include "Framework/Docking/TabManager.h"
#include "SlateTestFixture.h"
#include "Widgets/Docking/SDockTab.h"
#include "Widgets/Layout/SSplitter.h"
#include "Widgets/Text/STextBlock.h"

namespace
{
// The ids all start with the five characters "Test.", which the helpers below cut off with
// RightChop(5). An id with another prefix would give wrong labels and strings.
const FName ViewportId(TEXT("Test.Viewport"));
const FName HullsId(TEXT("Test.Hulls"));
const FName DetailsId(TEXT("Test.Details"));
const FName LogId(TEXT("Test.Log"));

// The viewport has a hidden tab well, and Details is in front of Log in the last stack.
// Test.Unregistered has no spawner, so it can only live on as data.
TSharedRef<FTabManager::FLayout> MakeLayout()
{
	// clang-format off
	return FTabManager::NewLayout(TEXT("Test_Docking_v1"))
		->AddArea(FTabManager::NewPrimaryArea()->SetOrientation(Orient_Vertical)
			->Split(FTabManager::NewSplitter()->SetOrientation(Orient_Horizontal)
				->Split(FTabManager::NewStack()->SetSizeCoefficient(0.6f)->SetHideTabWell(true)->AddTab(ViewportId, ETabState::OpenedTab))
				->Split(FTabManager::NewSplitter()->SetOrientation(Orient_Vertical)->SetSizeCoefficient(0.4f)
					->Split(FTabManager::NewStack()->AddTab(HullsId, ETabState::OpenedTab))
					->Split(FTabManager::NewStack()
						->AddTab(DetailsId, ETabState::OpenedTab)
						->AddTab(LogId, ETabState::OpenedTab)
						->AddTab(TEXT("Test.Unregistered"), ETabState::OpenedTab)
						->SetForegroundTab(FTabId(DetailsId))))));
	// clang-format on
}
} // namespace

class FTabManagerTest : public FSlateTestFixture
{
protected:
	virtual void SetUp() override
	{
		// The base fixture goes first in SetUp and last in TearDown, so the manager lives only
		// while the fixture's environment is up.
		FSlateTestFixture::SetUp();
		Manager = MakeShared<FTabManager>(nullptr);
		Group = Manager->AddLocalWorkspaceMenuCategory(INVTEXT("Tarnwick"));
		for (const FName Id : {ViewportId, HullsId, DetailsId, LogId})
		{
			// The spawner captures the fixture by pointer and the id by value, since the loop
			// variable is gone when it runs.
			Manager
				->RegisterTabSpawner(Id,
									 FOnSpawnTab::CreateLambda([this, Id](const FSpawnTabArgs& Args) { return Spawn(Id, Args); }))
				.SetDisplayName(FText::FromName(Id))
				.SetGroup(Group.ToSharedRef());
		}
	}
	virtual void TearDown() override
	{
		Manager.Reset();
		FSlateTestFixture::TearDown();
	}

	// Called by the manager whenever it needs a tab's widgets. Content made for the same id again
	// replaces the earlier entry in Contents, so a test that wants to compare the two must keep
	// the old one itself.
	TSharedRef<SDockTab> Spawn(FName Id, const FSpawnTabArgs& Args)
	{
		EXPECT_EQ(Args.GetTabId().TabType, Id);
		EXPECT_EQ(Args.GetOwnerWindow(), Window);
		// FindOrAdd starts a new entry at 0, so the first spawn gives 1.
		++SpawnCounts.FindOrAdd(Id);
		TSharedRef<STextBlock> Content = SNew(STextBlock).Text(FText::FromString(Id.ToString() + TEXT(" content")));
		Contents.Add(Id, Content);
		return SNew(SDockTab).Label(FText::FromString(Id.ToString().RightChop(5)))[Content];
	}

	void Open()
	{
		// Window must be set before RestoreFrom, which calls Spawn, and Spawn compares the owner
		// window with this member.
		Window = SNew(SWindow).ClientSize(FVector2D(640.0, 400.0));
		const TSharedPtr<SWidget> Area = Manager->RestoreFrom(MakeLayout(), Window);
		// A failed ASSERT here only leaves Open. The test that called it goes on.
		ASSERT_TRUE(Area.IsValid());
		Window->SetContent(Area.ToSharedRef());
		App().AddWindow(Window.ToSharedRef());
		App().Tick(0.0f);
	}

	// True when the tab's latest content is in the widget tree on screen. Content behind another
	// tab is not found, and a tab that was never spawned counts as not shown.
	bool IsShown(FName Id)
	{
		FWidgetPath Path;
		return Contents.Contains(Id) && App().FindPathToWidget(Contents[Id], Path);
	}

	// Only for tabs that are live: ToSharedRef needs a valid pointer, so a closed or unregistered
	// id must not be passed.
	TSharedRef<SDockTab> Tab(FName Id) { return Manager->FindExistingLiveTab(FTabId(Id)).ToSharedRef(); }

	// The tab ids of the persisted layout's stacks, in layout order, each stack's tabs with their states.
	TArray<FString> PersistedStacks() const
	{
		TArray<FString> Out;
		// A TFunction rather than auto, because the lambda calls itself. It captures itself by
		// reference and is used only inside this method.
		TFunction<void(const TSharedRef<FTabManager::FLayoutNode>&)> Visit = [&](const TSharedRef<FTabManager::FLayoutNode>& Node)
		{
			if (const TSharedPtr<FTabManager::FStack> Stack = Node->AsStack())
			{
				// A stack with Hulls open and Log closed becomes "Hulls Log(closed)": each tab
				// adds a trailing space, and TrimEnd removes the last one.
				FString Line;
				for (const FTabManager::FTab& Entry : Stack->GetTabs())
					Line += Entry.TabId.ToString().RightChop(5) +
							(Entry.TabState == ETabState::OpenedTab ? TEXT(" ") : TEXT("(closed) "));
				Out.Add(Line.TrimEnd());
				return;
			}
			// A node that is not a stack is a splitter or the area, and both give their children
			// through AsSplitter.
			for (const TSharedRef<FTabManager::FLayoutNode>& Child : Node->AsSplitter()->GetChildNodes())
				Visit(Child);
		};
		// The saved layout is a temporary, which lives until this whole statement ends and so
		// outlasts the visit.
		Visit(Manager->PersistLayout()->GetPrimaryArea().Pin().ToSharedRef());
		return Out;
	}

	TSharedPtr<FTabManager> Manager;
	TSharedPtr<FWorkspaceItem> Group;
	TSharedPtr<SWindow> Window;
	TMap<FName, int32> SpawnCounts;
	TMap<FName, TSharedRef<SWidget>> Contents;
};

TEST_F(FTabManagerTest, RestoringALayoutShowsTheFrontTabOfEveryStackAndKeepsUnknownTabsAsData)
{
	Open();
	// Log is spawned too although it is behind Details. The tab without a spawner adds no entry.
	EXPECT_EQ(SpawnCounts.Num(), 4);
	EXPECT_TRUE(IsShown(ViewportId));
	EXPECT_TRUE(IsShown(HullsId));
	EXPECT_TRUE(IsShown(DetailsId));
	EXPECT_FALSE(IsShown(LogId)) << "behind Details in its stack";
	EXPECT_TRUE(Tab(DetailsId)->IsForeground());
	EXPECT_FALSE(Tab(LogId)->IsForeground());
	EXPECT_EQ(Tab(HullsId)->GetParentWindow(), Window);

	// Tab handles sit in the wells; the viewport's well is hidden.
	FWidgetPath Path;
	// The viewport's content is shown, but its handle is not in the widget tree. Log's handle is
	// there although its content is not.
	EXPECT_FALSE(App().FindPathToWidget(Tab(ViewportId), Path));
	EXPECT_TRUE(App().FindPathToWidget(Tab(HullsId), Path));
	EXPECT_TRUE(App().FindPathToWidget(Tab(LogId), Path));
	// Side by side: viewport left, hulls above details on the right.
	EXPECT_LT(RectOf(Contents[ViewportId]).Right, RectOf(Contents[HullsId]).Left);
	EXPECT_LT(RectOf(Contents[HullsId]).Bottom, RectOf(Contents[DetailsId]).Top);

	// The unregistered tab is still written out, so saving does not lose a tab whose spawner is
	// absent.
	EXPECT_EQ(PersistedStacks(), (TArray<FString>{TEXT("Viewport"), TEXT("Hulls"), TEXT("Details Log Unregistered")}));
}

TEST_F(FTabManagerTest, ClickingATabHandleBringsItsContentToTheFront)
{
	Open();
	Click(CenterOf(Tab(LogId)));
	App().Tick(0.0f);
	EXPECT_TRUE(IsShown(LogId));
	EXPECT_FALSE(IsShown(DetailsId));
	EXPECT_EQ(Manager->PersistLayout()->ToString().Contains(TEXT("\"ForegroundTab\":\"Test.Log\"")), true);
}

TEST_F(FTabManagerTest, AClosedTabIsKeptInItsStackAndReopensThereWithNewWidgets)
{
	Open();
	int32 Closed = 0;
	Tab(HullsId)->SetOnTabClosed(FOnTabClosedCallback::CreateLambda([&](TSharedRef<SDockTab>) { ++Closed; }));
	// Held here because reopening replaces the entry in Contents. Holding it also means the new
	// widget cannot get the same address.
	const TSharedRef<SWidget> OldContent = Contents[HullsId];
	EXPECT_TRUE(Tab(HullsId)->RequestCloseTab());
	App().Tick(0.0f);
	EXPECT_EQ(Closed, 1);
	EXPECT_FALSE(Manager->FindExistingLiveTab(FTabId(HullsId)).IsValid());
	FWidgetPath Path;
	EXPECT_FALSE(App().FindPathToWidget(OldContent, Path));
	EXPECT_EQ(PersistedStacks(), (TArray<FString>{TEXT("Viewport"), TEXT("Hulls(closed)"), TEXT("Details Log Unregistered")}));
	// The details stack takes the space.
	EXPECT_LT(RectOf(Contents[DetailsId]).Top, 50.0f);

	// Closing removed the live tab, so this runs the spawner again and the count becomes 2. The
	// tab goes back to the stack that kept its closed entry.
	const TSharedPtr<SDockTab> Reopened = Manager->TryInvokeTab(FTabId(HullsId));
	ASSERT_TRUE(Reopened.IsValid());
	App().Tick(0.0f);
	EXPECT_EQ(SpawnCounts[HullsId], 2);
	EXPECT_NE(Contents[HullsId], OldContent);
	EXPECT_TRUE(IsShown(HullsId));
	EXPECT_EQ(Manager->TryInvokeTab(FTabId(HullsId)), Reopened) << "an open tab is only brought to the front";
	EXPECT_EQ(PersistedStacks()[1], FString(TEXT("Hulls")));
	// Without a spawner there is nothing to open, even though the layout names the tab.
	EXPECT_FALSE(Manager->TryInvokeTab(FTabId(TEXT("Test.Unregistered"))).IsValid());
}

TEST_F(FTabManagerTest, ATabThatRefusesToCloseStaysOpen)
{
	Open();
	// The tab asks this delegate before closing, and false makes RequestCloseTab return false and
	// change nothing.
	Tab(DetailsId)->SetCanCloseTab(FCanCloseTab::CreateLambda([] { return false; }));
	EXPECT_FALSE(Tab(DetailsId)->RequestCloseTab());
	EXPECT_TRUE(IsShown(DetailsId));
}

TEST_F(FTabManagerTest, DraggingATabHandleOntoAnotherStackMovesTheTabThere)
{
	Open();
	const FVector2D From = CenterOf(Tab(LogId));
	// The drop lands in the middle of the other stack's content, not on its tab well, and that is
	// enough to join the stack.
	const FVector2D To = CenterOf(Contents[HullsId]);
	Press(From);
	MoveTo(From + FVector2D(10.0, 0.0));
	MoveTo(To);
	Release(To);
	App().Tick(0.0f);
	// The moved tab is added after Hulls. The unregistered tab stays behind in the old stack.
	EXPECT_EQ(PersistedStacks(), (TArray<FString>{TEXT("Viewport"), TEXT("Hulls Log"), TEXT("Details Unregistered")}));
	EXPECT_TRUE(IsShown(LogId)) << "a moved tab is in front of its new stack";
	EXPECT_FALSE(IsShown(HullsId));
	EXPECT_TRUE(IsShown(DetailsId));
	EXPECT_EQ(SpawnCounts[LogId], 1) << "moving keeps the tab's widgets";

	// The last tab of a stack leaves no empty stack behind.
	EXPECT_TRUE(Manager->MoveTabToStackOf(FTabId(ViewportId), FTabId(DetailsId), 0));
	EXPECT_EQ(PersistedStacks(), (TArray<FString>{TEXT("Hulls Log"), TEXT("Viewport Details Unregistered")}));
	// Refused because this tab is only data in the layout and has no live tab to move.
	EXPECT_FALSE(Manager->MoveTabToStackOf(FTabId(TEXT("Test.Unregistered")), FTabId(HullsId)));
}

TEST_F(FTabManagerTest, DraggingASplitterHandleChangesTheSavedShares)
{
	Open();
	// Child 0 of the area is the horizontal splitter, and its child 0 is the viewport stack, which
	// MakeLayout gives a share of 0.6.
	const float Before = Manager->PersistLayout()
							 ->GetPrimaryArea()
							 .Pin()
							 ->GetChildNodes()[0]
							 ->AsSplitter()
							 ->GetChildNodes()[0]
							 ->GetSizeCoefficient();
	const FSlateRect Viewport = RectOf(Contents[ViewportId]);
	// One pixel right of the viewport's content is on the handle between the two sides.
	const FVector2D Handle(Viewport.Right + 1.0, Viewport.GetCenter().Y);
	Press(Handle);
	MoveTo(Handle + FVector2D(-100.0, 0.0));
	Release(Handle + FVector2D(-100.0, 0.0));
	const float After = Manager->PersistLayout()
							->GetPrimaryArea()
							.Pin()
							->GetChildNodes()[0]
							->AsSplitter()
							->GetChildNodes()[0]
							->GetSizeCoefficient();
	// Moving 100 of the window's 640 pixels is about 0.16 of the total share of 1, so the viewport
	// should drop from 0.6 to about 0.44. The margin of 0.1 leaves room for the width of the
	// handle.
	EXPECT_LT(After, Before - 0.1f);
}

TEST_F(FTabManagerTest, SpawnersAreListedInTheirGroupInOrderUntilUnregistered)
{
	// A copy of the list, in the order in which SetUp registered the spawners.
	const TArray<TSharedRef<FWorkspaceItem>> Items = Group->GetChildItems();
	ASSERT_EQ(Items.Num(), 4);
	EXPECT_EQ(Items[0]->GetDisplayName().ToString(), ViewportId.ToString());
	EXPECT_EQ(Items[3]->GetDisplayName().ToString(), LogId.ToString());
	EXPECT_EQ(Manager->GetLocalWorkspaceMenuRoot()->GetChildItems()[0], Group.ToSharedRef());

	EXPECT_TRUE(Manager->UnregisterTabSpawner(HullsId));
	// The second call finds nothing to remove and says so.
	EXPECT_FALSE(Manager->UnregisterTabSpawner(HullsId));
	EXPECT_FALSE(Manager->HasTabSpawner(HullsId));
	EXPECT_EQ(Group->GetChildItems().Num(), 3);
	// Removes the remaining three spawners and their menu entries. The group itself stays, since
	// the fixture still holds it.
	Manager->UnregisterAllTabSpawners();
	EXPECT_EQ(Group->GetChildItems().Num(), 0);
}
