/*
 * Checks where boxes, overlays, borders and size boxes put their children. The tests that open a
 * window assign widgets to shared pointers while building the tree, then hand those pointers with
 * the expected rectangles to ExpectRects. Rectangles are in screen pixels, so the window's
 * position and the application scale show up in them. The last test needs no window and runs the
 * size pass by hand.
 */
#include "SlateTestFixture.h"
#include "Widgets/Layout/SBorder.h"
#include "Widgets/Layout/SBox.h"
#include "Widgets/Layout/SSpacer.h"
#include "Widgets/SBoxPanel.h"
#include "Widgets/SOverlay.h"

namespace
{
// Name is only a label for failure messages. Widget must have been assigned by the time of the
// check, as it is turned into a shared reference.
struct FExpectedRect
{
	const TCHAR* Name;
	TSharedPtr<SWidget> Widget;
	FSlateRect Rect;
};

// The caller supplies the way to find a widget's rectangle. Each edge is checked on its own, so
// one failure message tells which side is off while the others are still compared.
void ExpectRects(const TArray<FExpectedRect>& Cases, const TFunction<FSlateRect(const TSharedRef<SWidget>&)>& RectOf)
{
	for (const FExpectedRect& Case : Cases)
	{
		const FSlateRect Actual = RectOf(Case.Widget.ToSharedRef());
		// The small tolerance absorbs rounding where space is divided by coefficients.
		EXPECT_NEAR(Actual.Left, Case.Rect.Left, 1e-3) << Case.Name;
		EXPECT_NEAR(Actual.Top, Case.Rect.Top, 1e-3) << Case.Name;
		EXPECT_NEAR(Actual.Right, Case.Rect.Right, 1e-3) << Case.Name;
		EXPECT_NEAR(Actual.Bottom, Case.Rect.Bottom, 1e-3) << Case.Name;
	}
}
} // namespace

class SlateLayout : public FSlateTestFixture
{
};

TEST_F(SlateLayout, BoxesShareSpaceByAutoSizesFillCoefficientsPaddingAndAlignment)
{
	TSharedPtr<SBox> Top, Left, Mid, Right, Bottom;
	// clang-format off
	TSharedRef<SWidget> Content = SNew(SVerticalBox)
		+ SVerticalBox::Slot().AutoHeight()[SAssignNew(Top, SBox).HeightOverride(40.0f)]
		+ SVerticalBox::Slot().FillHeight(1.0f)
		[
			SNew(SHorizontalBox)
			+ SHorizontalBox::Slot().AutoWidth().Padding(10.0f)[SAssignNew(Left, SBox).WidthOverride(100.0f).HeightOverride(20.0f)]
			+ SHorizontalBox::Slot().FillWidth(1.0f)[SAssignNew(Mid, SBox)]
			+ SHorizontalBox::Slot().FillWidth(3.0f).VAlign(VAlign_Center)[SAssignNew(Right, SBox).HeightOverride(10.0f)]
		]
		+ SVerticalBox::Slot().AutoHeight().HAlign(HAlign_Center)[SAssignNew(Bottom, SBox).WidthOverride(50.0f).HeightOverride(30.0f)];
	// clang-format on
	OpenWindow(Content, FVector2D(400.0, 300.0));

	// Of the height of 300 the auto rows take 40 and 30, so the middle row is 230 high, from 40 to
	// 270. Of the width of 400 the left slot takes 100 plus 10 padding on both sides, and the 280
	// left split 1 to 3 into 70 and 210. The left box ignores its height of 20 because its slot
	// fills: 230 less 20 padding is 210. The right one is centred: 40 + (230 - 10) / 2 = 150.
	ExpectRects({{TEXT("top"), Top, FSlateRect(0, 0, 400, 40)},
				 {TEXT("left: auto width inside 10 padding, filling the row's height"), Left, FSlateRect(10, 50, 110, 260)},
				 {TEXT("mid: one quarter of the 280 left"), Mid, FSlateRect(120, 40, 190, 270)},
				 {TEXT("right: three quarters, centred vertically"), Right, FSlateRect(190, 150, 400, 160)},
				 {TEXT("bottom: centred"), Bottom, FSlateRect(175, 270, 225, 300)}},
				[](const TSharedRef<SWidget>& W) { return RectOf(W); });
}

TEST_F(SlateLayout, CollapsedChildrenTakeNoSpaceHiddenOnesKeepTheirs)
{
	// If the collapsed spacer counted, After would start at 50; if the hidden one did not, it
	// would start at 0. Only the hidden one's 20 is expected.
	TSharedPtr<SSpacer> Collapsed, Hidden, After;
	// clang-format off
	OpenWindow(SNew(SHorizontalBox)
		+ SHorizontalBox::Slot().AutoWidth()[SAssignNew(Collapsed, SSpacer).Size(FVector2D(30.0, 10.0)).Visibility(EVisibility::Collapsed)]
		+ SHorizontalBox::Slot().AutoWidth()[SAssignNew(Hidden, SSpacer).Size(FVector2D(20.0, 10.0)).Visibility(EVisibility::Hidden)]
		+ SHorizontalBox::Slot().AutoWidth().VAlign(VAlign_Top)[SAssignNew(After, SSpacer).Size(FVector2D(5.0, 10.0))],
		FVector2D(100.0, 50.0));
	// clang-format on
	ExpectRects({{TEXT("after the hidden one"), After, FSlateRect(20, 0, 25, 10)}}, [](const TSharedRef<SWidget>& W) { return RectOf(W); });
	FWidgetPath Path;
	// The last argument is the visibility a widget needs to be part of the path. A collapsed
	// widget is not found even with All, while a hidden one is found with All but not with
	// Visible.
	EXPECT_FALSE(App().FindPathToWidget(Collapsed.ToSharedRef(), Path, EVisibility::All));
	EXPECT_FALSE(App().FindPathToWidget(Hidden.ToSharedRef(), Path, EVisibility::Visible));
	EXPECT_TRUE(App().FindPathToWidget(Hidden.ToSharedRef(), Path, EVisibility::All));
}

TEST_F(SlateLayout, OverlaySlotsAlignInsideTheWholeAreaAndBordersPadTheirContent)
{
	// The window opens at (50, 60), which is added to each expected edge. Inside it the corner box
	// ends 5 short of 200 and 100, so it covers 165 to 195 and 75 to 95. The border's content
	// starts at its left and top padding of 1 and 2: 78 + 1 = 79 and 42 + 2 = 44.
	TSharedPtr<SBox> Corner, Centre, Inner;
	// clang-format off
	OpenWindow(SNew(SOverlay)
		+ SOverlay::Slot().HAlign(HAlign_Right).VAlign(VAlign_Bottom).Padding(5.0f)[SAssignNew(Corner, SBox).WidthOverride(30.0f).HeightOverride(20.0f)]
		+ SOverlay::Slot().HAlign(HAlign_Center).VAlign(VAlign_Center)
		[
			SNew(SBorder).Padding(FMargin(1.0f, 2.0f, 3.0f, 4.0f))[SAssignNew(Centre, SBox).WidthOverride(40.0f).HeightOverride(10.0f)[SAssignNew(Inner, SBox)]]
		],
		FVector2D(200.0, 100.0), FVector2D(50.0, 60.0));
	// clang-format on
	ExpectRects({{TEXT("corner"), Corner, FSlateRect(50 + 165, 60 + 75, 50 + 195, 60 + 95)},
				 // the border is 44 by 16 with the padding, centred: (78, 42) inside the window
				 {TEXT("centre"), Centre, FSlateRect(50 + 79, 60 + 44, 50 + 119, 60 + 54)},
				 {TEXT("inner fills its box"), Inner, FSlateRect(50 + 79, 60 + 44, 50 + 119, 60 + 54)}},
				[](const TSharedRef<SWidget>& W) { return RectOf(W); });
}

TEST_F(SlateLayout, ApplicationScaleScalesEveryChildRectangle)
{
	// The scale is set before the window opens. Padding of 4 becomes 8 pixels and the height of 10
	// becomes 20, so the top box covers 8 to 28 and its slot ends at 36. The window's own 200 by
	// 100 is not scaled, so the rest gets 36 to 100.
	App().SetApplicationScale(2.0f);
	TSharedPtr<SBox> Top;
	TSharedPtr<SBox> Rest;
	// clang-format off
	OpenWindow(SNew(SVerticalBox)
		+ SVerticalBox::Slot().AutoHeight().Padding(4.0f)[SAssignNew(Top, SBox).HeightOverride(10.0f)]
		+ SVerticalBox::Slot().FillHeight(1.0f)[SAssignNew(Rest, SBox)],
		FVector2D(200.0, 100.0));
	// clang-format on
	ExpectRects({{TEXT("top, padded, in pixels"), Top, FSlateRect(8, 8, 192, 28)}, {TEXT("rest"), Rest, FSlateRect(0, 36, 200, 100)}},
				[](const TSharedRef<SWidget>& W) { return RectOf(W); });
}

TEST_F(SlateLayout, BoxesClampTheirContentBetweenMinimumAndMaximum)
{
	// An unset FOptionalSize means that the limit or override does not apply.
	struct FCase
	{
		FOptionalSize Min, Max, Override;
		double Expected;
	};
	// In the last case the minimum exceeds the maximum, and 7 lies below both, so the result can
	// only come from the override.
	const FCase Cases[] = {
		{FOptionalSize(), FOptionalSize(), FOptionalSize(), 25.0}, // the content's 25
		{60.0f, FOptionalSize(), FOptionalSize(), 60.0},
		{FOptionalSize(), 10.0f, FOptionalSize(), 10.0},
		{60.0f, 10.0f, 7.0f, 7.0}, // an override wins
	};
	for (const FCase& Case : Cases)
	{
		TSharedRef<SBox> Box = SNew(SBox).MinDesiredWidth(Case.Min).MaxDesiredWidth(Case.Max).WidthOverride(Case.Override)
									 [SNew(SSpacer).Size(FVector2D(25.0, 5.0))];
		// The box is in no window, so nothing else computes its desired size before it is read.
		Box->SlatePrepass();
		EXPECT_DOUBLE_EQ(Box->GetDesiredSize().X, Case.Expected);
	}
}
