/*
 * Checks how the grid panel sizes columns and rows, places children in them, orders layers and
 * reacts to slots changing. The main test is a table: each case describes children and fill
 * coefficients, builds a grid of spacers from them, opens it in a 200 by 100 window and compares
 * desired size and rectangles. The other tests build their grids by hand, one reading pixels and
 * hit paths, the other changing slots in an open window. After such a change a Tick has to run
 * before sizes are read again.
 */
#include "SlateTestFixture.h"
#include "Widgets/Images/SImage.h"
#include "Widgets/Layout/SGridPanel.h"
#include "Widgets/Layout/SSpacer.h"
#include "Widgets/SBoxPanel.h"

class SlateGridPanel : public FSlateTestFixture
{
};

namespace
{
// The table fills this by position, so the order of the fields matters; a row may stop early and
// leave the rest at their defaults.
struct FGridChild
{
	int32 Column = 0;
	int32 Row = 0;
	FVector2D Size;
	FSlateRect Expected; // in the 200 by 100 window; unused for collapsed children
	int32 ColumnSpan = 1;
	int32 RowSpan = 1;
	FMargin Padding = FMargin(0.0f);
	EHorizontalAlignment HAlign = HAlign_Fill;
	EVerticalAlignment VAlign = VAlign_Fill;
	FVector2D Nudge = FVector2D(0.0, 0.0);
	bool bCollapsed = false;
};

struct FGridCase
{
	const char* Name;
	// The grid fills the window; otherwise it sits at the top left at its desired size.
	bool bFillsWindow;
	// Pairs of column index and fill coefficient; a column not listed is sized by its children.
	TArray<TPair<int32, float>> FillColumns;
	TArray<TPair<int32, float>> FillRows;
	TArray<FGridChild> Children;
	// What the grid asks for, which may exceed the window: the overflow case wants a height of 60
	// + 10 + 50 = 120 in a window of 100.
	FVector2D ExpectedDesiredSize;
};
} // namespace

TEST_F(SlateGridPanel, ChildrenGetTheRectanglesOfTheirColumnsAndRows)
{
	// Worked numbers: with column 0 at 20, the fill columns share 180 as 1 to 3, so 45 and 135,
	// giving edges 20, 65 and 200. Fixed rows of 20 and 30 leave 50 to the empty fill row, so row
	// 2 starts at 70. Rows of 60 and 50 exceed 100, so the fill row is 0 high and row 2 runs on to
	// 110. In the padding case cell 0 is 30 by 14, and a 10 by 10 child at its bottom right inside
	// 2 padding covers 18 to 28 and 2 to 12.
	const FGridCase Cases[] = {
		{"cells take the largest child of their column and of their row",
		 false,
		 {},
		 {},
		 {{0, 0, FVector2D(10, 10), FSlateRect(0, 0, 30, 10)},
		  {1, 0, FVector2D(20, 5), FSlateRect(30, 0, 50, 10)},
		  {0, 1, FVector2D(30, 8), FSlateRect(0, 10, 30, 18)}},
		 FVector2D(50, 18)},
		{"a spanning child spreads its size evenly over the columns and rows it covers",
		 false,
		 {},
		 {},
		 {{0, 0, FVector2D(10, 10), FSlateRect(0, 0, 20, 10)},
		  {1, 0, FVector2D(10, 10), FSlateRect(20, 0, 40, 10)},
		  {0, 1, FVector2D(40, 6), FSlateRect(0, 10, 40, 20), 2}, // row 1 is 10: the tall child gives each of its rows 10
		  {2, 0, FVector2D(4, 30), FSlateRect(40, 0, 44, 30), 1, 3}},
		 FVector2D(44, 30)},
		{"fill columns share what the other columns leave, by coefficient",
		 true,
		 {{1, 1.0f}, {2, 3.0f}},
		 {},
		 {{0, 0, FVector2D(20, 10), FSlateRect(0, 0, 20, 10)},
		  {1, 0, FVector2D(10, 10), FSlateRect(20, 0, 65, 10)},
		  {2, 0, FVector2D(10, 10), FSlateRect(65, 0, 200, 10)}},
		 FVector2D(40, 10)},
		{"a fill row without children still takes its share",
		 true,
		 {},
		 {{1, 1.0f}},
		 {{0, 0, FVector2D(10, 20), FSlateRect(0, 0, 10, 20)}, {0, 2, FVector2D(10, 30), FSlateRect(0, 70, 10, 100)}},
		 FVector2D(10, 50)},
		{"fill rows get nothing when the fixed rows overflow the grid",
		 true,
		 {},
		 {{1, 1.0f}},
		 {{0, 0, FVector2D(10, 60), FSlateRect(0, 0, 10, 60)},
		  {0, 1, FVector2D(10, 10), FSlateRect(0, 60, 10, 60)},
		  {0, 2, FVector2D(10, 50), FSlateRect(0, 60, 10, 110)}},
		 FVector2D(10, 120)},
		{"padding and alignment place a child inside its cell",
		 false,
		 {},
		 {},
		 {{0, 0, FVector2D(10, 10), FSlateRect(18, 2, 28, 12), 1, 1, FMargin(2.0f), HAlign_Right, VAlign_Bottom},
		  {1, 0, FVector2D(10, 4), FSlateRect(30, 5, 40, 9), 1, 1, FMargin(0.0f), HAlign_Left, VAlign_Center},
		  {0, 1, FVector2D(30, 30), FSlateRect(0, 14, 30, 44)}},
		 FVector2D(40, 44)},
		{"a nudge moves the child, a collapsed child takes no room, and negative cells are the first",
		 false,
		 {{-1, 1.0f}},
		 {},
		 {{-3, -1, FVector2D(10, 10), FSlateRect(3, 4, 13, 14), 1, 1, FMargin(0.0f), HAlign_Fill, VAlign_Fill, FVector2D(3, 4)},
		  {1, 0, FVector2D(20, 20), FSlateRect(), 1, 1, FMargin(0.0f), HAlign_Fill, VAlign_Fill, FVector2D(0, 0), true},
		  {2, 0, FVector2D(5, 5), FSlateRect(10, 0, 15, 10)}},
		 FVector2D(15, 10)},
	};
	for (const FGridCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		// The test framework calls SetUp once before the test body. Each case shuts the
		// application down and sets it up again, so that no window of the case before carries
		// over.
		FSlateApplication::Shutdown();
		SetUp();
		TSharedRef<SGridPanel> Grid = SNew(SGridPanel);
		for (const TPair<int32, float>& Fill : Case.FillColumns)
		{
			// Fills are set before any slot exists, and may name a column or row that never gets a
			// child.
			Grid->SetColumnFill(Fill.Key, Fill.Value);
		}
		for (const TPair<int32, float>& Fill : Case.FillRows)
		{
			Grid->SetRowFill(Fill.Key, Fill.Value);
		}
		TArray<TSharedRef<SSpacer>> Spacers;
		for (const FGridChild& Child : Case.Children)
		{
			TSharedRef<SSpacer> Spacer =
				SNew(SSpacer).Size(Child.Size).Visibility(Child.bCollapsed ? EVisibility::Collapsed : EVisibility::Visible);
			Grid->AddSlot(Child.Column, Child.Row)
				.ColumnSpan(Child.ColumnSpan)
				.RowSpan(Child.RowSpan)
				.Padding(Child.Padding)
				.HAlign(Child.HAlign)
				.VAlign(Child.VAlign)
				.Nudge(Child.Nudge)[Spacer];
			// Collapsed children are added too, which keeps the indices of Spacers in step with
			// those of Case.Children below.
			Spacers.Add(Spacer);
		}
		// A grid that is the window's content is stretched to 200 by 100. The box with an auto
		// height slot, aligned left, leaves it at its desired size. The cast gives both arms of
		// the conditional a common type.
		const TSharedRef<SWidget> Content = Case.bFillsWindow
												? StaticCastSharedRef<SWidget>(Grid)
												: SNew(SVerticalBox) + SVerticalBox::Slot().AutoHeight().HAlign(HAlign_Left)[Grid];
		OpenWindow(Content, FVector2D(200.0, 100.0));
		EXPECT_EQ(Grid->GetDesiredSize(), Case.ExpectedDesiredSize);
		for (int32 Index = 0; Index < Case.Children.Num(); ++Index)
		{
			if (!Case.Children[Index].bCollapsed)
			{
				EXPECT_EQ(RectOf(Spacers[Index]), Case.Children[Index].Expected) << "child " << Index;
			}
		}
	}
}

TEST_F(SlateGridPanel, HigherLayersPaintOverAndAreHitBeforeLowerOnes)
{
	// The images are given the brush's address, so it is static to outlive the window that paints
	// them.
	static const FSlateBrush Solid;
	TSharedPtr<SImage> Top, Bottom, Beside;
	// clang-format off
	OpenWindow(SNew(SGridPanel).FillColumn(0, 1.0f).FillColumn(1, 1.0f).FillRow(0, 1.0f)
		+ SGridPanel::Slot(0, 0, SGridPanel::Layer(1))[SAssignNew(Top, SImage).Image(&Solid).ColorAndOpacity(FLinearColor(1.0f, 0.0f, 0.0f))]
		+ SGridPanel::Slot(0, 0)[SAssignNew(Bottom, SImage).Image(&Solid).ColorAndOpacity(FLinearColor(0.0f, 1.0f, 0.0f))]
		+ SGridPanel::Slot(1, 0)[SAssignNew(Beside, SImage).Image(&Solid).ColorAndOpacity(FLinearColor(0.0f, 0.0f, 1.0f))],
		FVector2D(40.0, 20.0));
	// clang-format on
	TArray<FColor> Pixels;
	FIntVector Size;
	ASSERT_TRUE(App().TakeScreenshot(App().FindWidgetWindow(Top.ToSharedRef()).ToSharedRef(), Pixels, Size));
	// The pixel indices below assume rows of 40, so a different size must stop the test here.
	ASSERT_EQ(Size, FIntVector(40, 20, 0));
	// Pixels are stored row by row: 10 * 40 + 10 is x 10, y 10, in the left column where two
	// images overlap. Adding 30 instead gives x 30, in the right column.
	EXPECT_EQ(Pixels[10 * 40 + 10], FColor(255, 0, 0, 255)); // the layer 1 slot, though added first
	EXPECT_EQ(Pixels[10 * 40 + 30], FColor(0, 0, 255, 255));
	const FWidgetPath Hit = App().LocateWindowUnderMouse(FVector2D(10.0, 10.0));
	ASSERT_TRUE(Hit.IsValid());
	// The last widget of the path is the deepest one hit, so hit testing must follow the same
	// layer order as painting.
	EXPECT_EQ(Hit.GetLastWidget().Widget, Top.ToSharedRef());
}

TEST_F(SlateGridPanel, SlotsCanBeAddedRemovedAndClearedAfterConstruction)
{
	TSharedRef<SGridPanel> Grid = SNew(SGridPanel);
	TSharedRef<SSpacer> A = SNew(SSpacer).Size(FVector2D(10.0, 10.0));
	TSharedRef<SSpacer> B = SNew(SSpacer).Size(FVector2D(20.0, 5.0));
	Grid->AddSlot(0, 0)[A];
	Grid->AddSlot(3, 1)[B];
	OpenWindow(SNew(SVerticalBox) + SVerticalBox::Slot().AutoHeight().HAlign(HAlign_Left)[Grid], FVector2D(100.0, 100.0));
	// Empty columns 1 and 2 take no room.
	EXPECT_EQ(Grid->GetDesiredSize(), FVector2D(30.0, 15.0));
	// Column 3 starts at 10, right after column 0, and row 1 at 10 below A.
	EXPECT_EQ(RectOf(B), FSlateRect(10, 10, 30, 15));
	EXPECT_TRUE(Grid->RemoveSlot(A));
	// A is no longer in the grid, so a second removal reports failure.
	EXPECT_FALSE(Grid->RemoveSlot(A));
	App().Tick(0.0f);
	// With A gone, column 0 and row 0 shrink to nothing and only B's 20 by 5 remains.
	EXPECT_EQ(Grid->GetDesiredSize(), FVector2D(20.0, 5.0));
	Grid->ClearChildren();
	App().Tick(0.0f);
	EXPECT_EQ(Grid->GetDesiredSize(), FVector2D(0.0, 0.0));
	EXPECT_EQ(Grid->GetChildren()->Num(), 0);
}
