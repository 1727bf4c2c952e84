/*
 * Drives a range of widgets the way a user would and checks what they report, where they end up
 * and what they draw. Most tests open a small window, send pointer, wheel or key input at
 * positions worked out from the layout, and compare offsets, rectangles or the values collected by
 * callbacks. Layout follows input only at the next Tick, so tests that read rectangles or desired
 * sizes after a change tick first. State kept by the widget itself, such as a scroll offset or
 * whether a menu is open, is read at once.
 */
#include "SlateTestFixture.h"
#include "Widgets/Images/SThrobber.h"
#include "Widgets/Input/SComboButton.h"
#include "Widgets/Input/SNumericEntryBox.h"
#include "Widgets/Input/SSlider.h"
#include "Widgets/Layout/SBox.h"
#include "Widgets/Layout/SExpandableArea.h"
#include "Widgets/Layout/SScrollBox.h"
#include "Widgets/Layout/SSpacer.h"
#include "Widgets/Layout/SSplitter.h"
#include "Widgets/Layout/SUniformGridPanel.h"
#include "Widgets/Layout/SWrapBox.h"
#include "Widgets/SBoxPanel.h"
#include "Widgets/Text/STextBlock.h"

class SlateWidgets : public FSlateTestFixture
{
};

TEST_F(SlateWidgets, ScrollBoxesScrollByTheWheelWithinTheirContent)
{
	TSharedPtr<SScrollBox> Scroll;
	TArray<TSharedPtr<SBox>> Rows;
	// Sized up front, so the loop below assigns each row's pointer in place.
	Rows.SetNum(10);
	TSharedRef<SScrollBox> Box = SAssignNew(Scroll, SScrollBox);
	for (TSharedPtr<SBox>& Row : Rows)
	{
		Box->AddSlot()[SAssignNew(Row, SBox).HeightOverride(30.0f)];
	}
	OpenWindow(SNew(SVerticalBox) + SVerticalBox::Slot().AutoHeight()[SNew(SBox).HeightOverride(100.0f)[Box]], FVector2D(200.0, 200.0));
	// Ten rows of 30 make 300 of content in a view of 100, so the furthest offset is 300 - 100 =
	// 200.
	EXPECT_FLOAT_EQ(Scroll->GetScrollOffsetOfEnd(), 200.0f);
	App().ProcessMouseWheelOrGestureEvent(MouseEvent(FVector2D(50.0, 50.0), EKeys::Invalid, -2.0f), nullptr);
	// Two notches move 64, so 32 each. A negative wheel delta scrolls towards the end.
	EXPECT_FLOAT_EQ(Scroll->GetScrollOffset(), 64.0f);
	App().Tick(0.0f);
	// Row 3 starts at 3 * 30 = 90 in the content and moves up by the offset, to 26.
	EXPECT_NEAR(RectOf(Rows[3].ToSharedRef()).Top, 90.0f - 64.0f, 1e-3);
	Scroll->SetScrollOffset(1000.0f);
	// A requested offset beyond the end is clamped to 200 at once, without a Tick.
	EXPECT_FLOAT_EQ(Scroll->GetScrollOffset(), 200.0f);
	// At the end the wheel has nowhere to go: it is not taken, so an outer widget may use it.
	EXPECT_FALSE(App().ProcessMouseWheelOrGestureEvent(MouseEvent(FVector2D(50.0, 50.0), EKeys::Invalid, -1.0f), nullptr));
	Scroll->SetConsumeMouseWheel(EConsumeMouseWheel::Never);
	// The delta now points back to the start, where there is room to scroll, so only the Never
	// setting can account for the refusal.
	EXPECT_FALSE(App().ProcessMouseWheelOrGestureEvent(MouseEvent(FVector2D(50.0, 50.0), EKeys::Invalid, 1.0f), nullptr));
	EXPECT_FLOAT_EQ(Scroll->GetScrollOffset(), 200.0f);
	// Rows outside the view are not hit: below the box the pointer reaches only the window.
	Scroll->ScrollToStart();
	App().Tick(0.0f);
	// With the offset back at 0, row 5 spans 150 to 180 and would lie under this point if the box
	// did not clip to its 100.
	const FWidgetPath Below = App().LocateWindowUnderMouse(FVector2D(50.0, 150.0));
	ASSERT_TRUE(Below.IsValid());
	EXPECT_FALSE(Below.ContainsWidget(Rows[5].Get()));
	EXPECT_TRUE(App().LocateWindowUnderMouse(FVector2D(50.0, 50.0)).ContainsWidget(Rows[1].Get()));
}

TEST_F(SlateWidgets, UniformGridsAndWrapBoxesPlaceTheirCells)
{
	TSharedPtr<SSpacer> A, B, C, W1, W2, W3;
	// clang-format off
	OpenWindow(SNew(SVerticalBox)
		+ SVerticalBox::Slot().AutoHeight().HAlign(HAlign_Left)
		[
			SNew(SUniformGridPanel).SlotPadding(2.0f)
			+ SUniformGridPanel::Slot(0, 0)[SAssignNew(A, SSpacer).Size(FVector2D(10.0, 10.0))]
			+ SUniformGridPanel::Slot(1, 0)[SAssignNew(B, SSpacer).Size(FVector2D(20.0, 5.0))]
			+ SUniformGridPanel::Slot(1, 1).HAlign(HAlign_Right)[SAssignNew(C, SSpacer).Size(FVector2D(4.0, 4.0))]
		]
		+ SVerticalBox::Slot().AutoHeight().HAlign(HAlign_Left)
		[
			SNew(SWrapBox).PreferredSize(50.0f).InnerSlotPadding(FVector2D(2.0, 3.0))
			+ SWrapBox::Slot()[SAssignNew(W1, SSpacer).Size(FVector2D(30.0, 10.0))]
			+ SWrapBox::Slot()[SAssignNew(W2, SSpacer).Size(FVector2D(30.0, 8.0))]
			+ SWrapBox::Slot()[SAssignNew(W3, SSpacer).Size(FVector2D(10.0, 8.0))]
		],
		FVector2D(300.0, 200.0));
	// clang-format on
	// Cells are 24 by 14 (the largest child plus padding): the grid is 48 by 28.
	EXPECT_EQ(RectOf(A.ToSharedRef()), FSlateRect(2, 2, 22, 12));
	// The second column starts at 24, plus 2 padding. B wants only 20 by 5 but fills its cell to a
	// height of 10, as its slot sets no alignment.
	EXPECT_EQ(RectOf(B.ToSharedRef()), FSlateRect(26, 2, 46, 12));
	// The cell spans 24 to 48 and 14 to 28. Aligned right inside the padding, C ends at 46 and
	// keeps its width of 4, while its height still fills.
	EXPECT_EQ(RectOf(C.ToSharedRef()), FSlateRect(42, 16, 46, 26));
	// The second spacer does not fit beside the first in 50: it opens a row; the third fits beside it.
	EXPECT_EQ(RectOf(W1.ToSharedRef()), FSlateRect(0, 28, 30, 38));
	// 30 + 2 + 30 = 62 exceeds 50. The new row starts below the first one's height of 10 and the
	// gap of 3: 28 + 10 + 3 = 41.
	EXPECT_EQ(RectOf(W2.ToSharedRef()), FSlateRect(0, 41, 30, 49));
	// It starts after W2 and the gap of 2, at 32, and ends at 42, inside the 50.
	EXPECT_EQ(RectOf(W3.ToSharedRef()), FSlateRect(32, 41, 42, 49));
}

TEST_F(SlateWidgets, ComboButtonsOpenTheirMenuBelowAndCloseOnTheNextClick)
{
	// Counts how often the menu content is made: it is built anew at each opening, not kept from
	// the last one.
	int32 Built = 0;
	TSharedPtr<SComboButton> Combo;
	// clang-format off
	OpenWindow(SNew(SVerticalBox) + SVerticalBox::Slot().AutoHeight().HAlign(HAlign_Left)
		[
			SAssignNew(Combo, SComboButton)
			.ButtonContent()[SNew(STextBlock).Text(FText::FromString(TEXT("Box")))]
			.OnGetMenuContent_Lambda([&]() -> TSharedRef<SWidget> { ++Built; return SNew(STextBlock).Text(FText::FromString(TEXT("Sphere"))); })
		],
		FVector2D(300.0, 200.0));
	// clang-format on
	const FSlateRect Rect = RectOf(Combo.ToSharedRef());
	Click(Rect.GetCenter());
	// An assertion, because the next lines index the list of menu windows, which would be empty if
	// the menu had not opened.
	ASSERT_TRUE(Combo->IsOpen());
	EXPECT_EQ(Built, 1);
	EXPECT_EQ(App().GetMenuWindows()[0]->GetPositionInScreen(), FVector2D(Rect.Left, Rect.Bottom));
	Click(Rect.GetCenter()); // the click outside the menu closes it
	// The click lands on the button itself, so it must close the menu without the button opening
	// it again.
	EXPECT_FALSE(Combo->IsOpen());
	Combo->SetIsOpen(true);
	EXPECT_EQ(Built, 2);
	Combo->SetIsOpen(false);
	EXPECT_FALSE(App().AnyMenusVisible());
}

TEST_F(SlateWidgets, ExpandableAreasShowTheirBodyOnlyWhenExpanded)
{
	TArray<bool> Heard;
	TSharedPtr<SExpandableArea> Area;
	TSharedPtr<SBox> Body;
	// clang-format off
	OpenWindow(SNew(SVerticalBox) + SVerticalBox::Slot().AutoHeight()
		[
			SAssignNew(Area, SExpandableArea).AreaTitle(FText::FromString(TEXT("Fitting"))).InitiallyCollapsed(true)
			.BodyContent()[SAssignNew(Body, SBox).HeightOverride(40.0f)]
			.OnAreaExpansionChanged_Lambda([&](bool bExpanded) { Heard.Add(bExpanded); })
		],
		FVector2D(300.0, 200.0));
	// clang-format on
	FWidgetPath Path;
	// While the area is collapsed its body is not part of the widget tree that paths are searched
	// in.
	EXPECT_FALSE(App().FindPathToWidget(Body.ToSharedRef(), Path));
	const double CollapsedHeight = Area->GetDesiredSize().Y;
	// A point near the top left lies on the header, which is what toggles the area.
	Click(RectOf(Area.ToSharedRef()).GetTopLeft() + FVector2D(10.0, 5.0));
	EXPECT_TRUE(Area->IsExpanded());
	App().Tick(0.0f);
	EXPECT_TRUE(App().FindPathToWidget(Body.ToSharedRef(), Path));
	// The body adds at least its own 40; the comparison leaves room for padding around it.
	EXPECT_GE(Area->GetDesiredSize().Y, CollapsedHeight + 40.0);
	Area->SetExpanded(false);
	// Both ways of changing the state are reported once each: true from the click, false from
	// SetExpanded.
	EXPECT_EQ(Heard, (TArray<bool>{true, false}));
}

TEST_F(SlateWidgets, SlidersFollowThePointerAndSnapToTheirStep)
{
	TArray<float> Heard;
	TSharedPtr<SSlider> Slider;
	OpenWindow(SNew(SBox).WidthOverride(100.0f)
				   [SAssignNew(Slider, SSlider).MinValue(0.0f).MaxValue(10.0f).StepSize(1.0f).OnValueChanged_Lambda([&](float V) { Heard.Add(V); })],
			   FVector2D(100.0, 20.0));
	// The slider is 100 wide for a range of 10, so 31 and 74 lie near the values 3 and 7, and the
	// step of 1 snaps to them.
	Press(FVector2D(31.0, 10.0));
	MoveTo(FVector2D(74.0, 10.0));
	MoveTo(FVector2D(500.0, 10.0)); // past the end: the captured slider clamps
	Release(FVector2D(500.0, 10.0));
	// The release at the same place as the last move adds no entry, since the value did not
	// change.
	EXPECT_EQ(Heard, (TArray<float>{3.0f, 7.0f, 10.0f}));
	EXPECT_FLOAT_EQ(Slider->GetValue(), 10.0f);
	EXPECT_FALSE(App().HasAnyMouseCaptor());
}

TEST_F(SlateWidgets, NumericEntryBoxesCommitNumbersAndRefuseOtherText)
{
	TSharedRef<SNumericEntryBox<int32>> IntBox = SNew(SNumericEntryBox<int32>).MinValue(0).MaxValue(64);
	struct FCase
	{
		const TCHAR* Text;
		TOptional<int32> Expected;
	};
	// Spaces around a number are ignored, and numbers outside 0 to 64 are clamped. Text that is no
	// whole number, or one too large for int32, gives an unset result: 99999999999 is refused
	// rather than clamped to 64.
	const FCase Cases[] = {
		{TEXT("12"), 12}, {TEXT(" 7 "), 7}, {TEXT("100"), 64}, {TEXT("-3"), 0}, {TEXT("1.5"), TOptional<int32>()},
		{TEXT("abc"), TOptional<int32>()}, {TEXT(""), TOptional<int32>()}, {TEXT("99999999999"), TOptional<int32>()},
	};
	for (const FCase& Case : Cases)
	{
		EXPECT_EQ(IntBox->ParseValue(Case.Text), Case.Expected) << Case.Text;
	}
	TSharedRef<SNumericEntryBox<float>> FloatBox = SNew(SNumericEntryBox<float>);
	// Values that are not finite floats are refused, including 1e400, which is too large for the
	// type.
	EXPECT_FALSE(FloatBox->ParseValue(TEXT("nan")).IsSet());
	EXPECT_FALSE(FloatBox->ParseValue(TEXT("1e400")).IsSet());
	EXPECT_EQ(FloatBox->ParseValue(TEXT("0.25")), TOptional<float>(0.25f));

	TArray<int32> Committed;
	// The box reads its value through the first lambda and the commit handler writes it back, so
	// the second edit starts from the result of the first.
	TOptional<int32> Value = 4;
	TSharedPtr<SNumericEntryBox<int32>> Entry;
	OpenWindow(SNew(SVerticalBox) + SVerticalBox::Slot().AutoHeight()
				   [SAssignNew(Entry, SNumericEntryBox<int32>).Value_Lambda([&] { return Value; }).OnValueCommitted_Lambda(
						[&](int32 V, ETextCommit::Type) { Committed.Add(V); Value = V; })],
			   FVector2D(200.0, 50.0));
	// A click at the far right of the field puts the caret behind the text, so typing 2 after the
	// 4 gives 42.
	Click(RectOf(Entry.ToSharedRef()).GetBottomRight() - FVector2D(2.0, 2.0));
	Type(TEXT("2"));
	PressKey(EKeys::Enter);
	Click(RectOf(Entry.ToSharedRef()).GetBottomRight() - FVector2D(2.0, 2.0));
	Type(TEXT("x"));
	PressKey(EKeys::Enter); // "42x" is refused; the field shows the value again
	// The refused text never reaches the commit handler, so just the first edit is recorded.
	EXPECT_EQ(Committed, (TArray<int32>{42}));
	EXPECT_EQ(Entry->GetEditableTextBox()->GetText().ToString(), TEXT("42"));
}

TEST_F(SlateWidgets, ThrobbersWantRoomForTheirPiecesAndPulse)
{
	TSharedRef<SThrobber> Throbber = SNew(SThrobber).NumPieces(4);
	TSharedRef<SWindow> Window = OpenWindow(SNew(SVerticalBox) + SVerticalBox::Slot().AutoHeight().HAlign(HAlign_Left)[Throbber], FVector2D(100.0, 20.0));
	EXPECT_EQ(Throbber->GetDesiredSize(), FVector2D(38.0, 8.0));
	FSlateWindowElementList Before, After;
	App().PaintWindow(Window, Before);
	// The two paints differ only by this quarter of a second, so a change in tint comes from the
	// passing of time.
	App().Tick(0.25f);
	App().PaintWindow(Window, After);
	// The throbber must draw the same number of elements each time, so that the last ones compared
	// below correspond.
	ASSERT_EQ(Before.GetDrawElements().Num(), After.GetDrawElements().Num());
	EXPECT_NE(Before.GetDrawElements().Last().GetTint(), After.GetDrawElements().Last().GetTint());
}

TEST_F(SlateWidgets, SplitterHandlesMoveSpaceBetweenTheirNeighbours)
{
	TSharedPtr<SSpacer> Left, Right;
	// Starts at a value no slot coefficient takes here, so a callback that never ran would show.
	float Heard = -1.0f;
	// clang-format off
	OpenWindow(SNew(SSplitter)
		+ SSplitter::Slot().Value(1.0f).MinSize(20.0f)[SAssignNew(Left, SSpacer)]
		+ SSplitter::Slot().Value(3.0f).MinSize(30.0f).OnSlotResized(FOnSlotResized::CreateLambda([&](float V) { Heard = V; }))[SAssignNew(Right, SSpacer)],
		FVector2D(205.0, 50.0));
	// clang-format on
	EXPECT_EQ(RectOf(Left.ToSharedRef()), FSlateRect(0, 0, 50, 50)); // 200 shared 1:3 around a 5 wide handle
	EXPECT_EQ(RectOf(Right.ToSharedRef()), FSlateRect(55, 0, 205, 50));
	// The handle covers 50 to 55, so this press grabs it. Dragging to 102.5 centres it there, from
	// 100 to 105, which leaves 100 on each side.
	Press(FVector2D(52.0, 25.0));
	MoveTo(FVector2D(102.5, 25.0));
	Release(FVector2D(102.5, 25.0));
	App().Tick(0.0f);
	EXPECT_EQ(RectOf(Left.ToSharedRef()), FSlateRect(0, 0, 100, 50));
	// The coefficients keep their sum of 4: equal halves make them 2 and 2, and the right slot
	// hears its own.
	EXPECT_FLOAT_EQ(Heard, 2.0f);
	Press(FVector2D(102.0, 25.0));
	MoveTo(FVector2D(500.0, 25.0)); // the right slot keeps its minimum
	Release(FVector2D(500.0, 25.0));
	App().Tick(0.0f);
	// The right slot stops at 30 wide: 205 - 30 = 175, with the handle just before it from 170.
	EXPECT_EQ(RectOf(Right.ToSharedRef()), FSlateRect(175, 0, 205, 50));
	Click(FVector2D(10.0, 25.0)); // not on a handle: nothing moves
	EXPECT_FALSE(App().HasAnyMouseCaptor());
}
