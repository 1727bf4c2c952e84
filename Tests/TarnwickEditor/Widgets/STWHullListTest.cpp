/*
 * Drives the hull list widget through simulated input and checks what it asks of its source. A
 * recording source holds plain rows and logs the requests it receives as strings, so a test
 * clicks, drags or types and then compares the log. The fixture fills that source with hulls A, B
 * and C, makes A active and opens the list in a window. Apart from the active hull, the source
 * changes nothing when asked, so rows keep their names, order and flags until a test edits them
 * and, where needed, refreshes the list.
 */
#include "Widgets/STWHullList.h"

#include "Framework/Commands/GenericCommands.h"
#include "Framework/Notifications/NotificationManager.h"
#include "SlateTestFixture.h"
#include "Widgets/Notifications/SNotificationList.h"
#include "Widgets/TWHullListDragDropOp.h"
#include "Widgets/Text/SInlineEditableTextBlock.h"
#include "Widgets/Views/SHeaderRow.h"

namespace
{
// A hull source over plain rows that records every call the list makes.
class FTWRecordingHullSource : public ITWHullListSource
{
public:
	TArray<FTWHullListRow> Rows;
	// Written both by the tests and by SetActiveHull. The list takes its selection from it, and an
	// invalid id means that nothing is selected.
	FGuid Active;
	// Tests switch this while widgets are alive to see edits refused.
	bool bEditable = true;
	// One string per request: the method name, then hull names or counts, with flags as 0 or 1, as
	// in "MoveHull B A 0". The expectations match this text exactly or by its start, so a change
	// of format must be made in both places.
	TArray<FString> Calls;

	// The returned reference points into Rows, so adding another row may move the storage and
	// leave it dangling.
	FTWHullListRow& AddRow(const TCHAR* Name, bool bLocked = false)
	{
		FTWHullListRow& Row = Rows.AddDefaulted_GetRef();
		Row.Id = FGuid::NewGuid();
		Row.Name = FText::FromString(Name);
		Row.bLocked = bLocked;
		return Row;
	}
	int32 IndexOf(const FGuid& Id) const
	{
		return Rows.IndexOfByPredicate([&Id](const FTWHullListRow& Row) { return Row.Id == Id; });
	}
	// An id without a row is logged as "?", so a request for an unknown hull still leaves a
	// readable entry.
	FString NameOf(const FGuid& Id) const { return IndexOf(Id) == INDEX_NONE ? TEXT("?") : Rows[IndexOf(Id)].Name.ToString(); }

	TArray<FGuid> GetHullIds() const override
	{
		TArray<FGuid> Ids;
		for (const FTWHullListRow& Row : Rows)
			Ids.Add(Row.Id);
		return Ids;
	}
	// OutRow is left untouched when the id is unknown; the return value tells the caller whether
	// to read it.
	bool GetHullRow(const FGuid& HullId, FTWHullListRow& OutRow) const override
	{
		const int32 Index = IndexOf(HullId);
		if (Index == INDEX_NONE)
			return false;
		OutRow = Rows[Index];
		return true;
	}
	FGuid GetActiveHullId() const override { return Active; }
	// The one request that also changes state: later reads of GetActiveHullId must agree with the
	// click, otherwise a refresh would put the selection back on the former hull.
	void SetActiveHull(const FGuid& HullId) override
	{
		Calls.Add(TEXT("SetActiveHull ") + NameOf(HullId));
		Active = HullId;
	}
	bool IsEditable() const override { return bEditable; }
	// Logs the wanted state without storing it in the row, so the row's own flag still reads as
	// before after a click.
	void SetHullHidden(const FGuid& HullId, bool bHidden) override
	{
		Calls.Add(FString::Printf(TEXT("SetHullHidden %s %d"), *NameOf(HullId), bHidden ? 1 : 0));
	}
	void SetHullLocked(const FGuid& HullId, bool bLocked) override
	{
		Calls.Add(FString::Printf(TEXT("SetHullLocked %s %d"), *NameOf(HullId), bLocked ? 1 : 0));
	}
	void ToggleHullSolo(const FGuid& HullId) override { Calls.Add(TEXT("ToggleHullSolo ") + NameOf(HullId)); }
	void SetHullType(TConstArrayView<FGuid> HullIds, ETWHullType Type) override
	{
		Calls.Add(FString::Printf(TEXT("SetHullType %d %d"), HullIds.Num(), int32(Type)));
	}
	// Refuses for three reasons: the whole source is read-only, the id has no row, or the row is
	// locked. The order matters, since Rows may be indexed only after the id is known to exist.
	bool CanEditHull(const FGuid& HullId) const override
	{
		return bEditable && IndexOf(HullId) != INDEX_NONE && !Rows[IndexOf(HullId)].bLocked;
	}
	void RenameHull(const FGuid& HullId, const FString& NewName) override
	{
		Calls.Add(TEXT("RenameHull ") + NameOf(HullId) + TEXT(" ") + NewName);
	}
	// The order of Rows stays as it was, which lets several drags run one after another against
	// the same A, B, C layout.
	void MoveHull(const FGuid& DraggedId, const FGuid& TargetId, bool bAfter) override
	{
		Calls.Add(FString::Printf(TEXT("MoveHull %s %s %d"), *NameOf(DraggedId), *NameOf(TargetId), bAfter ? 1 : 0));
	}
	bool CanEditHullColor(const FGuid&) const override { return true; }
	void EditHullColor(const FGuid& HullId, const TSharedPtr<SWidget>&) override
	{
		Calls.Add(TEXT("EditHullColor ") + NameOf(HullId));
	}
	FText GetHullColorTooltip() const override { return FText::FromString(TEXT("Swatch")); }
	TSharedPtr<SWidget> MakeHullContextMenu(TConstArrayView<FGuid>) override { return nullptr; }
};

class FTWHullListWidgetTest : public FSlateTestFixture
{
protected:
	void SetUp() override
	{
		FSlateTestFixture::SetUp();
		// Commands are registered once for the process, so a fixture set up later must not
		// register them again.
		if (!FGenericCommands::IsRegistered())
			FGenericCommands::Register();
		Source = MakeShared<FTWRecordingHullSource>();
		for (const TCHAR* Name : {TEXT("A"), TEXT("B"), TEXT("C")})
			Source->AddRow(Name);
		Source->Active = Source->Rows[0].Id;
	}

	// Takes the source as an argument instead of using the member, so that a list can also be
	// opened on null. The ticks let the list lay itself out and create its row widgets, which
	// NameCellPoint needs to find.
	TSharedRef<STWHullList> OpenHullListWindow(const TSharedPtr<ITWHullListSource>& InSource)
	{
		TSharedRef<STWHullList> List = SNew(STWHullList, InSource);
		OpenWindow(List, FVector2D(700.0, 300.0));
		App().Tick(0.0f);
		App().Tick(0.0f);
		return List;
	}
	// The centre of a hull's name cell, offset by Dy within the row.
	FVector2D NameCellPoint(const STWHullList& List, int32 Row, double Dy = 0.0)
	{
		// Read before the loop, where another Row, the row widget, hides the index parameter.
		const FGuid Id = Source->Rows[Row].Id;
		TSharedPtr<SWidget> Found;
		for (const TSharedPtr<FGuid>& Item : List.GetItems())
			if (const TSharedPtr<ITableRow> Row = List.GetListView()->WidgetFromItem(Item); Row && *Item == Id)
				Found = Row->AsWidget();
		EXPECT_TRUE(Found.IsValid());
		// The point lies 80 units in from the row's left edge. Dy is a fraction of the row height
		// measured from the centre, so -0.4 lands a tenth of the height below the top edge.
		const FSlateRect Rect = RectOf(Found.ToSharedRef());
		return FVector2D(Rect.Left + 80.0, Rect.GetCenter().Y + Dy * (Rect.Bottom - Rect.Top));
	}
	void Drag(const FVector2D& From, const FVector2D& To, FKey Button = EKeys::LeftMouseButton)
	{
		// The pointer travels in quarters, which gives Slate movement to recognise as a drag. The
		// fourth step is exactly To, so the target row has seen the pointer at the drop point
		// before the button is released.
		Press(From, Button);
		for (int32 Step = 1; Step <= 4; ++Step)
			MoveTo(From + (To - From) * (Step / 4.0));
		Release(To, Button);
	}

	TSharedPtr<FTWRecordingHullSource> Source;
};
} // namespace

TEST_F(FTWHullListWidgetTest, RefreshKeepsItemsOfRemainingIdsAndTheSelectionFollowsTheActiveHull)
{
	const TSharedRef<STWHullList> List = OpenHullListWindow(Source);
	ASSERT_EQ(List->GetItems().Num(), 3);
	// Comparing these arrays compares the shared pointers, not the ids behind them. A list view
	// tracks its rows by item pointer, so new pointers for unchanged ids would cost it its
	// selection and row widgets.
	const TArray<TSharedPtr<FGuid>> Before = List->GetItems();
	EXPECT_EQ(List->GetSelectedHullIds(), (TArray<FGuid>{Source->Rows[0].Id}));
	List->RefreshItems();
	EXPECT_EQ(List->GetItems(), Before) << "the same ids keep every item";

	// The source order becomes C, B, A, so the first item must now be the pointer that was third.
	Source->Rows.Swap(0, 2);
	List->RefreshItems();
	EXPECT_EQ(List->GetItems()[0], Before[2]);
	EXPECT_EQ(List->GetItems()[2], Before[0]);

	Source->Active.Invalidate();
	List->RefreshItems();
	EXPECT_TRUE(List->GetSelectedHullIds().IsEmpty());
	Source->Active = Source->Rows[1].Id;
	List->RefreshItems();
	EXPECT_EQ(List->GetSelectedHullIds(), (TArray<FGuid>{Source->Rows[1].Id}));
	EXPECT_TRUE(Source->Calls.IsEmpty()) << "selection from the source is not echoed back";

	// A click selects a row and makes its hull active once; a click below the rows snaps back to it.
	Click(NameCellPoint(*List, 2));
	// Row 2 holds A since the swap above, which is why the log names A and not C.
	EXPECT_EQ(Source->Calls, (TArray<FString>{TEXT("SetActiveHull A")}));
	// A point near the bottom of the 300-unit window, below the three rows.
	Click(FVector2D(300.0, 280.0));
	EXPECT_EQ(List->GetSelectedHullIds(), (TArray<FGuid>{Source->Rows[2].Id}));
	EXPECT_EQ(Source->Calls.Num(), 1);
}

TEST_F(FTWHullListWidgetTest, DropZonesReorderAboveOrBelowAndRefuseOtherListsDrags)
{
	const TSharedRef<STWHullList> List = OpenHullListWindow(Source);
	struct FCase
	{
		int32 Dragged;
		int32 Target;
		double Dy; // within the target row, -0.5 top to 0.5 bottom
		const TCHAR* Expected;
	};
	// Drops at -0.4, 0.0 and 0.2 count as above the target (0), and 0.4 counts as below it (1).
	// The last case drops C on itself and still expects a request, leaving it to the source to
	// treat that as no move.
	const FCase Cases[] = {
		{1, 0, -0.4, TEXT("MoveHull B A 0")},
		{1, 0, 0.0, TEXT("MoveHull B A 0")},
		{0, 2, 0.4, TEXT("MoveHull A C 1")},
		{2, 2, 0.2, TEXT("MoveHull C C 0")},
	};
	for (const FCase& Case : Cases)
	{
		Source->Calls.Empty();
		// A drop on the dragged row itself starts a little above its centre, so the pointer travels far enough.
		const double StartDy = Case.Dragged == Case.Target ? -0.2 : 0.0;
		Drag(NameCellPoint(*List, Case.Dragged, StartDy), NameCellPoint(*List, Case.Target, Case.Dy));
		// Looks for the expected entry among others, because pressing a row may also log a change
		// of active hull.
		EXPECT_TRUE(Source->Calls.Contains(Case.Expected))
			<< Case.Expected << " in " << *FString::Join(Source->Calls, TEXT("; "));
		App().Tick(0.0f);
	}
	Source->Calls.Empty();
	Drag(NameCellPoint(*List, 0), NameCellPoint(*List, 1), EKeys::RightMouseButton);
	EXPECT_FALSE(Source->Calls.ContainsByPredicate([](const FString& Call) { return Call.StartsWith(TEXT("MoveHull")); }))
		<< "only the left button drags";

	// A drag from another hull list has no drop zone here.
	const TSharedRef<FTWHullListDragDropOp> Foreign = FTWHullListDragDropOp::New(Source->Rows[0].Id, nullptr);
	EXPECT_EQ(Foreign->GetHoverText().ToString(), TEXT("Reorder Hull"));
	EXPECT_EQ(Foreign->GetIcon(), nullptr);
	// The type check matches the operation's own class and the decorated class it derives from,
	// but not the root class, so code that receives a drop has to ask for one of the first two.
	EXPECT_TRUE(Foreign->IsOfType<FTWHullListDragDropOp>());
	EXPECT_TRUE(Foreign->IsOfType<FDecoratedDragDropOp>());
	EXPECT_FALSE(Foreign->IsOfType<FDragDropOperation>());
}

TEST_F(FTWHullListWidgetTest, DoubleClickAndTheRenameKeyEditTheNameAndCommitTrimmedText)
{
	// Locked before the list opens; CanEditHull then refuses B while selecting it remains
	// possible.
	Source->Rows[1].bLocked = true;
	const TSharedRef<STWHullList> List = OpenHullListWindow(Source);
	DoubleClick(NameCellPoint(*List, 1));
	EXPECT_EQ(Source->Active, Source->Rows[1].Id) << "a locked row is selected";
	EXPECT_FALSE(Source->Calls.ContainsByPredicate([](const FString& Call) { return Call.StartsWith(TEXT("RenameHull")); }));

	DoubleClick(NameCellPoint(*List, 0));
	App().Tick(0.0f);
	// The typed text replaces the old name: the expected result is "Seat", not "ASeat", and the
	// spaces at both ends are gone.
	Type(TEXT("  Seat  "));
	PressKey(EKeys::Enter);
	EXPECT_TRUE(Source->Calls.Contains(TEXT("RenameHull A Seat"))) << *FString::Join(Source->Calls, TEXT("; "));

	Source->Calls.Empty();
	// No click comes first, so the key relies on the selection and keyboard focus left by the
	// rename above.
	PressKey(EKeys::F2);
	App().Tick(0.0f);
	Type(TEXT("X"));
	PressKey(EKeys::Escape);
	EXPECT_TRUE(Source->Calls.IsEmpty()) << "Escape sends nothing: " << *FString::Join(Source->Calls, TEXT("; "));
}

TEST_F(FTWHullListWidgetTest, HeaderWidthsFollowTheShownColumnsAndCellsCallTheSource)
{
	const TSharedRef<STWHullList> List = OpenHullListWindow(Source);
	const TSharedPtr<SHeaderRow> Header = List->GetHeaderRow();
	ASSERT_TRUE(Header.IsValid());
	ASSERT_EQ(Header->GetColumns().Num(), 10);
	const float Full = List->GetTotalColumnWidth();
	// The total is the scroll bar, the ten column widths and the nine splitters between ten
	// columns. Hiding Cost must take away its width and one splitter, as nine columns have eight
	// gaps.
	float Sum = FAppStyle::Get().GetWidgetStyle<FScrollBarStyle>(TEXT("ScrollBar")).Thickness;
	for (const TPair<FName, float>& Entry : List->GetColumnWidths())
		Sum += Entry.Value;
	const float Splitter = FAppStyle::Get().GetWidgetStyle<FHeaderRowStyle>(TEXT("TableView.Header")).SplitterHandleSize;
	EXPECT_FLOAT_EQ(Full, Sum + 9.0f * Splitter);
	Header->SetShowGeneratedColumn(TEXT("Cost"), false);
	EXPECT_FLOAT_EQ(List->GetTotalColumnWidth(), Full - List->GetColumnWidths()[TEXT("Cost")] - Splitter);

	// The cells are built outside the list, for hull A, and shown in a window of their own so that
	// their centres can be clicked directly.
	TSharedRef<SWidget> Visible = List->MakeRowColumnWidget(Source->Rows[0].Id, TEXT("Visible"));
	TSharedRef<SWidget> Lock = List->MakeRowColumnWidget(Source->Rows[0].Id, TEXT("Lock"));
	TSharedRef<SWidget> Solo = List->MakeRowColumnWidget(Source->Rows[0].Id, TEXT("Solo"));
	OpenWindow(SNew(SHorizontalBox) + SHorizontalBox::Slot().AutoWidth()[Visible] + SHorizontalBox::Slot().AutoWidth()[Lock] +
				   SHorizontalBox::Slot().AutoWidth()[Solo],
			   FVector2D(200.0, 40.0), FVector2D(800.0, 0.0));
	Source->Calls.Empty();
	Click(CenterOf(Visible));
	Click(CenterOf(Lock));
	Click(CenterOf(Solo));
	// Both flags are 1 because a click asks for the opposite of the row's present state, and A
	// starts neither hidden nor locked.
	EXPECT_EQ(Source->Calls, (TArray<FString>{TEXT("SetHullHidden A 1"), TEXT("SetHullLocked A 1"), TEXT("ToggleHullSolo A")}));
	// The cells built above are kept, so the refusal has to reach live widgets and not just newly
	// made ones.
	Source->bEditable = false;
	Source->Calls.Empty();
	Click(CenterOf(Visible));
	Click(CenterOf(Solo));
	EXPECT_EQ(Source->Calls, (TArray<FString>{TEXT("ToggleHullSolo A")})) << "solo stays available while edits are refused";
	// Compares addresses: an unknown column id gives the shared null widget itself.
	EXPECT_EQ(&*List->MakeRowColumnWidget(Source->Rows[0].Id, TEXT("Nothing")), &*SNullWidget::NullWidget);
}

TEST_F(FTWHullListWidgetTest, AListWithoutASourceShowsNoRowsAndALockedRefusalShowsOnce)
{
	const TSharedRef<STWHullList> List = OpenHullListWindow(nullptr);
	EXPECT_TRUE(List->GetItems().IsEmpty());
	// With no source and an unknown id, the request must pass without effect.
	List->BeginRename(FGuid::NewGuid());
	EXPECT_TRUE(List->GetSelectedHullIds().IsEmpty());

	auto CountShown = []()
	{
		TArray<TSharedRef<SNotificationItem>> Shown;
		FSlateNotificationManager::Get().GetActiveNotifications(Shown);
		return Shown.Num();
	};
	// Notifications belong to the whole process and earlier ones may still be showing, so the
	// checks count from here.
	const int32 Before = CountShown();
	const FText Text = TW::MakeLockedHullText(TEXT("Drawer"));
	TW::ShowLockedHullNotification(Text);
	TW::ShowLockedHullNotification(FText::FromString(Text.ToString().ToUpper()));
	EXPECT_EQ(CountShown(), Before + 1) << "the same refusal, letter case aside, shows once";
	// A different hull name makes a different text, so the first of these adds one and its repeat
	// adds none: one for Drawer and one for Lid.
	TW::ShowLockedHullNotification(TW::MakeLockedHullText(TEXT("Lid")));
	TW::ShowLockedHullNotification(TW::MakeLockedHullText(TEXT("Lid")));
	EXPECT_EQ(CountShown(), Before + 2);
}
