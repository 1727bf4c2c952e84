/*
 * Drives a list view of test records with the mouse, the wheel and the keyboard, and checks which
 * rows exist, what is selected and how the columns line up. The fixture owns the record array and
 * the list reads it through a pointer, so a change to the array shows only after a refresh request
 * and a tick. Header clicks call back into the fixture, which reorders that same array. Selection
 * changes are logged as text that holds the item's id and the cause. The row click and key helpers
 * tick after their input, so the checks that follow see current rows.
 */
#include "Framework/MultiBox/MultiBoxBuilder.h"
#include "ListViewTestRows.h"
#include "SlateTestFixture.h"
#include "WidgetTreeSearch.h"
#include "Widgets/Views/SListView.h"

namespace
{
// Joins the ids with commas in the order given, so a whole selection compares against one short
// string. A null record reads "null" and an empty array gives an empty string.
FString IdsOf(const TArray<FTestRecordPtr>& Records)
{
	FString Result;
	for (const FTestRecordPtr& Record : Records)
	{
		Result += Result.IsEmpty() ? TEXT("") : TEXT(",");
		Result += Record.IsValid() ? FString::Printf(TEXT("%d"), Record->Id) : FString(TEXT("null"));
	}
	return Result;
}

// MakeList has to run before the other helpers are used, since it creates the list, header and
// window they reach through.
class FListViewTest : public FSlateTestFixture
{
protected:
	// A list of the records under a header of three columns: Id fixed at 60, Name filling, Size manual at 80; each
	// column sorts the records when clicked.
	void MakeList(int32 Count, ESelectionMode::Type Mode = ESelectionMode::Multi, FVector2D WindowSize = FVector2D(400.0, 300.0))
	{
		// The list keeps the address of this member, so the tests change its contents in place.
		Records = MakeTestRecords(Count);
		auto Column = [this](const TCHAR* Id)
		{
			// The lambdas below run long after this call returns, so they hold their own copy of
			// the column name.
			const FName ColumnId(Id);
			return SHeaderRow::Column(ColumnId)
				.DefaultLabel(FText::FromString(Id))
				.SortMode_Lambda([this, ColumnId]() { return SortColumn == ColumnId ? SortMode : EColumnSortMode::None; })
				.OnSort_Lambda([this](EColumnSortPriority::Type, const FName& InColumn, EColumnSortMode::Type InMode) { Sort(InColumn, InMode); });
		};
		Header = SNew(SHeaderRow) + Column(TEXT("Id")).FixedWidth(60.0f) + Column(TEXT("Name")).FillWidth(1.0f) +
				 Column(TEXT("Size")).ManualWidth(80.0f);
		List = SNew(SListView<FTestRecordPtr>)
				   .ListItemsSource(&Records)
				   .SelectionMode(Mode)
				   .HeaderRow(Header)
				   .OnGenerateRow_Lambda([](FTestRecordPtr Item, const TSharedRef<STableViewBase>& Owner)
										 { return TSharedRef<ITableRow>(SNew(STestRecordRow, Owner).Record(Item)); })
				   .OnSelectionChanged_Lambda([this](FTestRecordPtr Item, ESelectInfo::Type Info)
											  { SelectionLog.Add(FString::Printf(TEXT("%s:%d"), Item.IsValid() ? *FString::FromInt(Item->Id) : TEXT("null"), int32(Info))); })
				   .OnMouseButtonDoubleClick_Lambda([this](FTestRecordPtr Item) { DoubleClicked = Item; })
				   .OnContextMenuOpening_Lambda(
					   [this]()
					   {
						   // The menu is built anew on every opening, so its entry shows the
						   // selection as it stands after the right click.
						   FMenuBuilder Menu(true, nullptr);
						   Menu.AddMenuEntry(FText::FromString(FString::Printf(TEXT("%d selected"), List->GetNumItemsSelected())), FText(), FSlateIcon(), FUIAction());
						   return TSharedPtr<SWidget>(Menu.MakeWidget());
					   });
		Window = OpenWindow(List.ToSharedRef(), WindowSize);
		// Rows are made during a tick; without this one the row lookups in the tests would find
		// nothing.
		App().Tick(0.0f);
	}

	void Sort(const FName& Column, EColumnSortMode::Type Mode)
	{
		SortColumn = Column;
		SortMode = Mode;
		// A stable sort leaves records with equal keys in the order of the previous sort.
		Records.StableSort(
			[Column, Mode](const FTestRecordPtr& A, const FTestRecordPtr& B)
			{
				// Any column other than Id and Name is sorted by Size.
				const bool bLess = Column == TEXT("Id") ? A->Id < B->Id : Column == TEXT("Name") ? A->Name < B->Name : A->Size < B->Size;
				// Descending order swaps the operands instead of negating the result. For two
				// equal sizes both tests give false, as a sort needs, where a negated "less" would
				// claim that each comes before the other.
				const bool bGreater = Column == TEXT("Id") ? B->Id < A->Id : Column == TEXT("Name") ? B->Name < A->Name : B->Size < A->Size;
				return Mode == EColumnSortMode::Descending ? bGreater : bLess;
			});
		// The list does not watch the array, so it has to be told; the rows change on the next
		// tick.
		List->RequestListRefresh();
	}

	// Index is a place in Records as currently ordered, not a record's Id, and the item must be in
	// view, since other items have no row. The cast holds because the list's row callback creates
	// only this row type.
	TSharedRef<STestRecordRow> RowOf(int32 Index) const
	{
		const TSharedPtr<ITableRow> Row = List->WidgetFromItem(Records[Index]);
		EXPECT_TRUE(Row.IsValid()) << "no row for item " << Index;
		return StaticCastSharedRef<STestRecordRow>(Row->AsWidget());
	}
	// The items of the generated rows, top to bottom.
	TArray<FTestRecordPtr> GeneratedRecords() const
	{
		// Asks the list about every record in turn, so the result follows the order of the data
		// and not the order in which the rows were made.
		TArray<FTestRecordPtr> Result;
		for (const FTestRecordPtr& Record : Records)
		{
			if (List->IsItemVisible(Record))
			{
				Result.Add(Record);
			}
		}
		return Result;
	}
	// Holds the modifiers down around the click and releases them afterwards, or they would still
	// apply to the next click. The current modifier state is read for each key, so a second
	// modifier's event already carries the first.
	void ClickRow(int32 Index, const TArray<FKey>& Modifiers = {})
	{
		for (const FKey& Key : Modifiers)
		{
			App().ProcessKeyDownEvent(FKeyEvent(Key, App().GetModifierKeys()));
		}
		Click(CenterOf(RowOf(Index)));
		for (const FKey& Key : Modifiers)
		{
			App().ProcessKeyUpEvent(FKeyEvent(Key, App().GetModifierKeys()));
		}
		App().Tick(0.0f);
	}
	void PressWith(FKey Key, const TArray<FKey>& Modifiers = {})
	{
		for (const FKey& Modifier : Modifiers)
		{
			App().ProcessKeyDownEvent(FKeyEvent(Modifier, App().GetModifierKeys()));
		}
		PressKey(Key);
		for (const FKey& Modifier : Modifiers)
		{
			App().ProcessKeyUpEvent(FKeyEvent(Modifier, App().GetModifierKeys()));
		}
		App().Tick(0.0f);
	}

	// The text block that shows the column's label in the header.
	TSharedRef<STextBlock> HeaderLabel(const TCHAR* Column) const
	{
		// MakeList uses the column id as the label text too, so searching by text finds the
		// column.
		for (const TSharedRef<STextBlock>& Text : FindWidgetsOfType<STextBlock>(Header.ToSharedRef()))
		{
			if (Text->GetText().ToString() == Column)
			{
				return Text;
			}
		}
		// The test is marked as failed, but a reference still has to be returned, so the caller
		// gets a loose text block that is in no window.
		ADD_FAILURE() << "no header label " << Column;
		return SNew(STextBlock);
	}

	TArray<FTestRecordPtr> Records;
	TSharedPtr<SHeaderRow> Header;
	TSharedPtr<SListView<FTestRecordPtr>> List;
	TSharedPtr<SWindow> Window;
	// Stays NAME_None until a header click sorts, which lets a test prove that no sort took place.
	FName SortColumn;
	EColumnSortMode::Type SortMode = EColumnSortMode::None;
	// An entry reads "id:cause", with "null" for no item. In these tests a mouse click logs cause
	// 2 and a direct call logs 3, so "1:2" is record 1 selected by a click.
	TArray<FString> SelectionLog;
	FTestRecordPtr DoubleClicked;
};
} // namespace

// With 10000 records the number of row widgets has to follow the height of the view and not the
// size of the data, at the top as well as at the bottom.
TEST_F(FListViewTest, OnlyTheRowsInViewExistAndScrollingMakesTheRowsOfTheNewView)
{
	MakeList(10000);
	const int32 Generated = List->GetNumGeneratedChildren();
	EXPECT_GT(Generated, 5);
	EXPECT_LT(Generated, 30);
	EXPECT_EQ(GeneratedRecords()[0]->Id, 0);
	const float LinesInView = List->GetNumLinesInView();
	// Offsets count rows, not slate units, and may be fractional: with 12.5 lines in view the list
	// could scroll to 9987.5.
	EXPECT_NEAR(List->GetMaxScrollOffset(), 10000.0f - LinesInView, 1e-3f);

	// Three notches of the wheel scroll by 96 slate units.
	const float RowHeight = float(RectOf(RowOf(0)).GetSize().Y);
	// A negative wheel delta scrolls towards the end.
	App().ProcessMouseWheelOrGestureEvent(MouseEvent(CenterOf(List.ToSharedRef()), EKeys::Invalid, -3.0f), nullptr);
	App().Tick(0.0f);
	EXPECT_NEAR(List->GetScrollOffset(), 96.0f / RowHeight, 1e-3f);
	// A row that is partly scrolled out is still the first one shown, so the offset is cut down to
	// a whole number: at a row height of 20, 96 units are 4.8 rows and row 4 comes first.
	EXPECT_EQ(GeneratedRecords()[0]->Id, int32(96.0f / RowHeight));

	List->ScrollToBottom();
	App().Tick(0.0f);
	// The scroll request takes effect in the tick above, which drops the rows of the old view and
	// makes those of the new one.
	EXPECT_TRUE(List->IsItemVisible(Records.Last()));
	EXPECT_FALSE(List->IsItemVisible(Records[0]));
	EXPECT_LT(List->GetNumGeneratedChildren(), 30);
	// The last row ends at the bottom of the view.
	EXPECT_NEAR(RectOf(RowOf(9999)).Bottom, RectOf(List.ToSharedRef()).Bottom, 1.0);

	// Wheel past the top stops at the first row.
	for (int32 Notch = 0; Notch < 3; ++Notch)
	{
		List->ScrollToTop();
		App().ProcessMouseWheelOrGestureEvent(MouseEvent(CenterOf(List.ToSharedRef()), EKeys::Invalid, 5.0f), nullptr);
	}
	EXPECT_EQ(List->GetScrollOffset(), 0.0f);
}

TEST_F(FListViewTest, ClickingAHeaderSortsByItsColumnAndClickingAgainReversesTheOrder)
{
	MakeList(50);
	struct FCase
	{
		const TCHAR* Column;
		EColumnSortMode::Type ExpectedMode;
	};
	// The cases share one list and depend on their order: the first click on a column sorts
	// ascending, a repeated click reverses it, and moving to another column starts ascending
	// again.
	const FCase Cases[] = {{TEXT("Name"), EColumnSortMode::Ascending}, {TEXT("Name"), EColumnSortMode::Descending},
						   {TEXT("Size"), EColumnSortMode::Ascending}, {TEXT("Id"), EColumnSortMode::Ascending},
						   {TEXT("Id"), EColumnSortMode::Descending}};
	for (const FCase& Case : Cases)
	{
		Click(CenterOf(HeaderLabel(Case.Column)));
		App().Tick(0.0f);
		EXPECT_EQ(SortColumn, FName(Case.Column));
		EXPECT_EQ(SortMode, Case.ExpectedMode) << Case.Column;

		// The rows in view show the records in the sorted order.
		TArray<FTestRecordPtr> Expected = Records;
		// Records is already sorted by now, so this loop proves only that the rows follow the
		// array. The loop after it checks the order of the array itself, including the records out
		// of view.
		const TArray<FTestRecordPtr> Shown = GeneratedRecords();
		ASSERT_GT(Shown.Num(), 3);
		for (int32 Index = 0; Index < Shown.Num(); ++Index)
		{
			EXPECT_EQ(Shown[Index], Expected[Index]);
			EXPECT_EQ(RowOf(Index)->Cells.FindChecked(TEXT("Id"))->GetText().ToString(), FString::FromInt(Expected[Index]->Id));
		}
		for (int32 Index = 1; Index < Records.Num(); ++Index)
		{
			const FString A = CellText(*Records[Index - 1], Case.Column);
			const FString B = CellText(*Records[Index], Case.Column);
			// Names and sizes may repeat, so equal neighbours pass, while ids must strictly rise
			// or fall. Size is checked for ascending order only, as no case sorts it descending;
			// adding such a case needs a branch here.
			const bool bOrdered = FName(Case.Column) == TEXT("Name") ? (Case.ExpectedMode == EColumnSortMode::Ascending ? A <= B : A >= B)
								  : FName(Case.Column) == TEXT("Id")
									  ? (Case.ExpectedMode == EColumnSortMode::Ascending ? Records[Index - 1]->Id < Records[Index]->Id : Records[Index - 1]->Id > Records[Index]->Id)
									  : Records[Index - 1]->Size <= Records[Index]->Size;
			EXPECT_TRUE(bOrdered) << Case.Column << " at " << Index;
		}
	}
}

TEST_F(FListViewTest, ClicksSelectByModeWithControlTogglingAndShiftSelectingRanges)
{
	struct FClick
	{
		int32 Row;
		TArray<FKey> Modifiers;
	};
	struct FCase
	{
		ESelectionMode::Type Mode;
		TArray<FClick> Clicks;
		const TCHAR* Expected;
	};
	// Single ignores Control, and SingleToggle clears the row on a second click. In Multi a Shift
	// click selects the range from the last clicked row in either direction. After a Control click
	// on 3 the range starts at 3, so Shift on 6 gives 3 to 6 and drops row 1.
	const FCase Cases[] = {
		{ESelectionMode::Single, {{1, {}}, {3, {}}}, TEXT("3")},
		{ESelectionMode::Single, {{1, {}}, {3, {EKeys::LeftControl}}}, TEXT("3")},
		{ESelectionMode::SingleToggle, {{2, {}}, {2, {}}}, TEXT("")},
		{ESelectionMode::SingleToggle, {{2, {}}, {4, {}}}, TEXT("4")},
		{ESelectionMode::Multi, {{1, {}}, {4, {EKeys::LeftShift}}}, TEXT("1,2,3,4")},
		{ESelectionMode::Multi, {{4, {}}, {1, {EKeys::LeftShift}}}, TEXT("1,2,3,4")},
		{ESelectionMode::Multi, {{1, {}}, {3, {EKeys::LeftControl}}, {5, {EKeys::LeftControl}}, {3, {EKeys::LeftControl}}}, TEXT("1,5")},
		{ESelectionMode::Multi, {{1, {}}, {3, {EKeys::LeftControl}}, {6, {EKeys::LeftShift}}}, TEXT("3,4,5,6")},
		{ESelectionMode::None, {{1, {}}, {3, {}}}, TEXT("")},
	};
	for (const FCase& Case : Cases)
	{
		MakeList(20, Case.Mode);
		for (const FClick& Clicked : Case.Clicks)
		{
			ClickRow(Clicked.Row, Clicked.Modifiers);
		}
		// The list is unsorted here, so row numbers and record ids are the same.
		EXPECT_EQ(IdsOf(List->GetSelectedItems()), Case.Expected) << "mode " << int32(Case.Mode);
		if (Case.Mode == ESelectionMode::None)
		{
			EXPECT_EQ(SelectionLog.Num(), 0);
		}
		// The next case opens a window of its own; this one and the log are cleared so that
		// neither its rows nor its entries carry over.
		App().DestroyWindowImmediately(Window.ToSharedRef());
		SelectionLog.Empty();
	}
}

TEST_F(FListViewTest, ClickingEmptySpaceClearsTheSelectionAndSelectionCallsReportTheirCause)
{
	MakeList(3);
	ClickRow(1);
	EXPECT_EQ(SelectionLog, TArray<FString>({FString(TEXT("1:2"))}));
	// A second click on the selected row changes nothing and reports nothing.
	ClickRow(1);
	EXPECT_EQ(SelectionLog.Num(), 1);
	const FSlateRect ListRect = RectOf(List.ToSharedRef());
	// Three rows do not fill the 300 high window, so a point 5 above the bottom edge lies below
	// the last row.
	Click(FVector2D(ListRect.Left + 20.0, ListRect.Bottom - 5.0));
	EXPECT_EQ(List->GetNumItemsSelected(), 0);
	EXPECT_EQ(SelectionLog.Last(), TEXT("null:2"));

	List->SetSelection(Records[2]);
	EXPECT_EQ(SelectionLog.Last(), TEXT("2:3"));
	List->SetItemSelection(Records[0], true);
	// The ids come in list order although record 2 was selected first.
	EXPECT_EQ(IdsOf(List->GetSelectedItems()), TEXT("0,2"));
	List->ClearSelection();
	EXPECT_EQ(SelectionLog.Last(), TEXT("null:3"));
	const int32 Reports = SelectionLog.Num();
	// Clearing an empty selection changes nothing, so no report may follow.
	List->ClearSelection();
	EXPECT_EQ(SelectionLog.Num(), Reports);
}

TEST_F(FListViewTest, KeysMoveTheSelectionAndScrollItIntoView)
{
	MakeList(10000);
	// The click selects the first row and also gives the list the keyboard focus that the keys
	// below need.
	ClickRow(0);
	EXPECT_TRUE(List->HasKeyboardFocus());
	PressWith(EKeys::Down);
	PressWith(EKeys::Down);
	EXPECT_EQ(IdsOf(List->GetSelectedItems()), TEXT("2"));
	PressWith(EKeys::Up);
	EXPECT_EQ(IdsOf(List->GetSelectedItems()), TEXT("1"));
	// Shift extends the selection from row 1, where the plain keys left it: first to 2, then to 3.
	PressWith(EKeys::Down, {EKeys::LeftShift});
	PressWith(EKeys::Down, {EKeys::LeftShift});
	EXPECT_EQ(IdsOf(List->GetSelectedItems()), TEXT("1,2,3"));
	// With Control held, the arrow key leaves the selection as it is.
	PressWith(EKeys::Down, {EKeys::LeftControl});
	EXPECT_EQ(IdsOf(List->GetSelectedItems()), TEXT("1,2,3"));

	PressWith(EKeys::End);
	EXPECT_EQ(IdsOf(List->GetSelectedItems()), TEXT("9999"));
	EXPECT_TRUE(List->IsItemVisible(Records[9999]));
	EXPECT_LE(RectOf(RowOf(9999)).Bottom, RectOf(List.ToSharedRef()).Bottom + 0.5);
	PressWith(EKeys::Home);
	EXPECT_EQ(IdsOf(List->GetSelectedItems()), TEXT("0"));
	EXPECT_EQ(List->GetScrollOffset(), 0.0f);

	// A page is the number of whole rows in view: with 12.7 lines it is 12, so PageDown from row 0
	// lands on row 12.
	const int32 Page = int32(List->GetNumLinesInView());
	PressWith(EKeys::PageDown);
	EXPECT_EQ(IdsOf(List->GetSelectedItems()), FString::FromInt(Page));
	EXPECT_TRUE(List->IsItemVisible(Records[Page]));
	PressWith(EKeys::PageUp);
	// Pressing Up at the top has to stay on row 0 and not wrap round to the last row.
	PressWith(EKeys::Up);
	EXPECT_EQ(IdsOf(List->GetSelectedItems()), TEXT("0"));

	PressWith(EKeys::A, {EKeys::LeftControl});
	// Everything counts as selected although only a few rows exist, so the selection is kept by
	// item and not by row widget.
	EXPECT_EQ(List->GetNumItemsSelected(), 10000);
}

TEST_F(FListViewTest, DoubleClickReachesTheHandlerAndScrollIntoViewBringsTheRowOnTheNextTick)
{
	MakeList(10000);
	DoubleClick(CenterOf(RowOf(3)));
	EXPECT_EQ(DoubleClicked, Records[3]);

	List->RequestScrollIntoView(Records[5000]);
	// The request is only noted here; the scrolling and the new rows come with the tick.
	EXPECT_FALSE(List->IsItemVisible(Records[5000]));
	App().Tick(0.0f);
	EXPECT_TRUE(List->IsItemVisible(Records[5000]));
	const FSlateRect View = RectOf(List.ToSharedRef());
	const FSlateRect Row = RectOf(RowOf(5000));
	EXPECT_GE(Row.Top, View.Top);
	EXPECT_LE(Row.Bottom, View.Bottom + 0.5);
	// An item already in view does not move the list.
	const float Offset = List->GetScrollOffset();
	List->RequestScrollIntoView(Records[4999]);
	App().Tick(0.0f);
	// Compared exactly, because the neighbour above row 5000 is already in view and needs no
	// scrolling at all.
	EXPECT_EQ(List->GetScrollOffset(), Offset);
}

TEST_F(FListViewTest, CellsLineUpWithTheirHeaderByTheColumnsSizeRules)
{
	MakeList(5);
	const FSlateRect ListRect = RectOf(List.ToSharedRef());
	// One splitter gap lies between neighbouring columns, so three columns have two gaps and two
	// columns have one.
	const float Gap = Header->GetStyle().SplitterHandleSize;
	const float ScrollBar = FAppStyle::Get().GetWidgetStyle<FScrollBarStyle>("ScrollBar").Thickness;
	// The row and its cell are looked up on every call, so a check after a tick sees the new
	// layout.
	auto Cell = [this](const TCHAR* Column) { return RectOf(RowOf(0)->Cells.FindChecked(Column)); };
	// Header labels sit inside their cells by the header content padding.
	auto HeaderLeft = [this](const TCHAR* Column) { return RectOf(HeaderLabel(Column)).Left - 4.0; };

	EXPECT_NEAR(Cell(TEXT("Id")).GetSize().X, 60.0, 0.01);
	EXPECT_NEAR(Cell(TEXT("Size")).GetSize().X, 80.0, 0.01);
	// The filling column gets what the others leave: the list's width less the scroll bar, the 60
	// and 80 wide columns and both gaps.
	EXPECT_NEAR(Cell(TEXT("Name")).GetSize().X, ListRect.GetSize().X - ScrollBar - 60.0 - 80.0 - 2.0 * Gap, 0.01);
	for (const TCHAR* Column : {TEXT("Id"), TEXT("Name"), TEXT("Size")})
	{
		EXPECT_NEAR(Cell(Column).Left, HeaderLeft(Column), 0.01) << Column;
	}

	// Dragging the right edge of the manual column narrows it in the header and in the rows alike.
	const FSlateRect SizeHeader = RectOf(HeaderLabel(TEXT("Size")));
	// Stepping back over the 4 units of padding gives the column's left edge, and 78 of its 80
	// units further is 2 short of the right edge, where the resize handle takes the press.
	const FVector2D Edge(SizeHeader.Left - 4.0 + 78.0, SizeHeader.GetCenter().Y);
	Press(Edge);
	MoveTo(Edge - FVector2D(30.0, 0.0));
	Release(Edge - FVector2D(30.0, 0.0));
	App().Tick(0.0f);
	// The pointer moves 30 to the left, so 80 becomes 50.
	EXPECT_NEAR(Header->FindColumn(TEXT("Size"))->GetWidth(), 50.0, 0.01);
	EXPECT_NEAR(Cell(TEXT("Size")).GetSize().X, 50.0, 0.01);
	EXPECT_EQ(SortColumn, NAME_None) << "a resize is no sort";

	// A hidden column leaves the header and the rows.
	Header->SetShowGeneratedColumn(TEXT("Size"), false);
	App().Tick(0.0f);
	EXPECT_FALSE(RowOf(0)->Cells.Contains(TEXT("Size")));
	// Name takes over the hidden column's width and the gap beside it, so only one gap is
	// subtracted.
	EXPECT_NEAR(Cell(TEXT("Name")).GetSize().X, ListRect.GetSize().X - ScrollBar - 60.0 - Gap, 0.01);
	EXPECT_EQ(Header->GetHiddenColumnIds(), TArray<FName>({FName(TEXT("Size"))}));
}

TEST_F(FListViewTest, RightClickSelectsTheRowAndOpensTheContextMenu)
{
	MakeList(10);
	ClickRow(1);
	// Two rows are selected so that the right click can show whether it keeps the whole selection
	// or only its own row.
	ClickRow(2, {EKeys::LeftControl});
	// A right click on a selected row keeps the selection.
	Click(CenterOf(RowOf(2)), EKeys::RightMouseButton);
	EXPECT_EQ(IdsOf(List->GetSelectedItems()), TEXT("1,2"));
	ASSERT_EQ(App().GetMenuWindows().Num(), 1);
	// The first menu is closed so that the next click reaches the list and the count of 1 below
	// means the new menu alone.
	App().DismissAllMenus();
	// On another row it selects that row alone.
	Click(CenterOf(RowOf(5)), EKeys::RightMouseButton);
	EXPECT_EQ(IdsOf(List->GetSelectedItems()), TEXT("5"));
	EXPECT_EQ(App().GetMenuWindows().Num(), 1);
}

TEST_F(FListViewTest, ARefreshTakesInTheChangedItemsAndDropsTheSelectionOfRemovedOnes)
{
	MakeList(10);
	ClickRow(2);
	ClickRow(4, {EKeys::LeftControl});
	// Holding this reference keeps the old row alive, so a newly made row cannot take its address
	// and pass for it in the comparisons below.
	const TSharedRef<SWidget> KeptRow = RowOf(0);
	Records.RemoveAt(2);
	// The array now starts null, 0, 1, 3, 4, so record 0 has moved to index 1, where the checks
	// below look for its row.
	Records.Insert(FTestRecordPtr(), 0);
	List->RequestListRefresh();
	App().Tick(0.0f);
	EXPECT_EQ(IdsOf(List->GetSelectedItems()), TEXT("4"));
	// A null item is an ordinary entry to the list and gets a row like the others.
	EXPECT_TRUE(List->IsItemVisible(FTestRecordPtr()));
	// The row of an item still in view is kept; RebuildList makes every row again.
	EXPECT_EQ(TSharedRef<SWidget>(RowOf(1)), KeptRow);
	List->RebuildList();
	App().Tick(0.0f);
	EXPECT_NE(TSharedRef<SWidget>(RowOf(1)), KeptRow);

	Records.Empty();
	List->RequestListRefresh();
	App().Tick(0.0f);
	EXPECT_EQ(List->GetNumGeneratedChildren(), 0);
	// With the data gone the selected record 4 is dropped as well, though nothing cleared the
	// selection directly.
	EXPECT_EQ(List->GetNumItemsSelected(), 0);
	// A key press on the empty list has no row to move to and only has to be survived.
	PressWith(EKeys::Down);
}
