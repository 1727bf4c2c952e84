// Layouts narrower than their content, as the engine handles them: a toolbar leaves out the buttons that do not fit
// behind a wrap button, a uniform toolbar wraps its buttons onto more rows, a scroll bar's thumb drags, and a tooltip
// is drawn beside the pointer after the hover delay.
#include "Framework/MultiBox/MultiBoxBuilder.h"
#include "Framework/MultiBox/SMultiBoxWidget.h"
#include "Rendering/DrawElements.h"
#include "SlateTestFixture.h"
#include "Widgets/Input/SButton.h"
#include "Widgets/Layout/SBox.h"
#include "Widgets/Layout/SScrollBox.h"
#include "Widgets/SBoxPanel.h"

namespace
{
class FOverflowTest : public FSlateTestFixture
{
protected:
	// A toolbar of six labelled buttons; each counts its clicks into Runs.
	template <typename BuilderType> TSharedRef<SMultiBoxWidget> MakeToolbar()
	{
		BuilderType Builder(nullptr, FMultiBoxCustomization::None);
		for (int32 Index = 0; Index < 6; ++Index)
			Builder.AddToolBarButton(FUIAction(FExecuteAction::CreateLambda([this, Index] { ++Runs[Index]; })), NAME_None,
									 FText::FromString(FString::Printf(TEXT("Button %d"), Index)));
		return StaticCastSharedRef<SMultiBoxWidget>(Builder.MakeWidget());
	}
	// The texts the window paints whole inside itself.
	TArray<FString> PaintedTexts(const TSharedRef<SWindow>& Window) const
	{
		App().Tick(0.0f);
		FSlateWindowElementList Elements;
		App().PaintWindow(Window, Elements);
		const FSlateRect Bounds = FSlateRect::FromPointAndExtent(Elements.GetWindowOrigin(), Elements.GetWindowSize());
		TArray<FString> Texts;
		for (const FSlateDrawElement& Element : Elements.GetDrawElements())
		{
			const FSlateRect Rect =
				FSlateRect::FromPointAndExtent(Element.GetPaintGeometry().DrawPosition, Element.GetPaintGeometry().GetDrawSize());
			const FSlateRect Clip =
				Element.GetClipIndex() == INDEX_NONE ? Bounds : Elements.GetClipRects()[Element.GetClipIndex()];
			if (Element.GetElementType() == EElementType::ET_Text && Rect.Right <= FMath::Min(Bounds.Right, Clip.Right) + 0.5f)
				Texts.Add(Element.GetText());
		}
		return Texts;
	}
	int32 Runs[6] = {};
};
} // namespace

TEST_F(FOverflowTest, AToolbarLeavesOutWhatDoesNotFitBehindAWrapButtonThatStillRunsIt)
{
	struct FCase
	{
		double Width;
		bool bClips;
	};
	for (const FCase& Case : {FCase{900.0, false}, FCase{260.0, true}})
	{
		const TSharedRef<SMultiBoxWidget> Toolbar = MakeToolbar<FToolBarBuilder>();
		const TSharedRef<SWindow> Window = OpenWindow(SNew(SBox)[Toolbar], FVector2D(Case.Width, 40.0));
		const TArray<FString> Shown = PaintedTexts(Window);
		const TArray<TSharedRef<const FMultiBlock>> Clipped = Toolbar->GetClippedBlocks();
		EXPECT_EQ(!Clipped.IsEmpty(), Case.bClips) << Case.Width;
		// Every button is either drawn whole or in the wrap button's menu, never both, never cut.
		for (int32 Index = 0; Index < 6; ++Index)
		{
			const FString Label = FString::Printf(TEXT("Button %d"), Index);
			const bool bInMenu = Clipped.ContainsByPredicate([&Label](const TSharedRef<const FMultiBlock>& Block)
															 { return Block->GetLabel().ToString() == Label; });
			EXPECT_NE(Shown.Contains(Label), bInMenu) << Case.Width << ": " << TCHAR_TO_UTF8(*Label);
		}
		FWidgetPath Path;
		EXPECT_EQ(App().FindPathToWidget(Toolbar->GetWrapButton().ToSharedRef(), Path), Case.bClips) << Case.Width;
		if (Case.bClips)
		{
			// The wrap menu holds the left-out buttons and runs them.
			const TSharedRef<SMultiBoxWidget> Menu = StaticCastSharedRef<SMultiBoxWidget>(Toolbar->MakeWrapMenu());
			ASSERT_EQ(Menu->GetMultiBox()->GetBlocks().Num(), Clipped.Num());
			EXPECT_TRUE(Menu->GetMultiBox()->GetBlocks().Last()->Execute());
			EXPECT_EQ(Runs[5], 1);
		}
		App().DestroyWindowImmediately(Window);
	}
}

TEST_F(FOverflowTest, AUniformToolbarWrapsEveryButtonIntoTheWidthItIsGiven)
{
	const TSharedRef<SMultiBoxWidget> Toolbar = MakeToolbar<FUniformToolBarBuilder>();
	const TSharedRef<SWindow> Window = OpenWindow(SNew(SBox)[Toolbar], FVector2D(260.0, 200.0));
	App().Tick(0.0f);
	const TArray<FString> Shown = PaintedTexts(Window);
	for (int32 Index = 0; Index < 6; ++Index)
		EXPECT_TRUE(Shown.Contains(FString::Printf(TEXT("Button %d"), Index))) << Index;
	EXPECT_TRUE(Toolbar->GetClippedBlocks().IsEmpty());
	EXPECT_GT(RectOf(Toolbar).GetSize().Y, 40.0) << "the buttons take more than one row";
}

TEST_F(FOverflowTest, TheScrollBarThumbDragsAndPressesInTheContentDoNotScroll)
{
	int32 Clicks = 0;
	TSharedPtr<SScrollBox> Scroll;
	const TSharedRef<SWindow> Window =
		OpenWindow(SAssignNew(Scroll, SScrollBox).Orientation(Orient_Horizontal) +
					   SScrollBox::Slot()[SNew(SBox).WidthOverride(1000.0f).HeightOverride(80.0f)[SNew(SButton).OnClicked_Lambda(
						   [&Clicks]
						   {
							   ++Clicks;
							   return FReply::Handled();
						   })]],
				   FVector2D(250.0, 100.0));
	App().Tick(0.0f);
	const FSlateRect Rect = RectOf(Scroll.ToSharedRef());
	// A drag across the content clicks the button and leaves the offset alone.
	Press(FVector2D(Rect.Left + 20.0, Rect.Top + 20.0));
	MoveTo(FVector2D(Rect.Left + 120.0, Rect.Top + 20.0));
	Release(FVector2D(Rect.Left + 120.0, Rect.Top + 20.0));
	EXPECT_EQ(Clicks, 1);
	EXPECT_EQ(Scroll->GetScrollOffset(), 0.0f);
	// The thumb (250 / 1000 of the 250 wide track) dragged 50 to the right scrolls by 50 * 1000 / 250.
	const double Band = Rect.Bottom - 2.0;
	Press(FVector2D(Rect.Left + 10.0, Band));
	MoveTo(FVector2D(Rect.Left + 60.0, Band));
	EXPECT_NEAR(Scroll->GetScrollOffset(), 200.0f, 1.0f);
	// Past the end it stops at the end; the release ends the drag.
	MoveTo(FVector2D(Rect.Left + 900.0, Band));
	EXPECT_NEAR(Scroll->GetScrollOffset(), Scroll->GetScrollOffsetOfEnd(), 0.5f);
	Release(FVector2D(Rect.Left + 900.0, Band));
	MoveTo(FVector2D(Rect.Left + 10.0, Band));
	EXPECT_NEAR(Scroll->GetScrollOffset(), Scroll->GetScrollOffsetOfEnd(), 0.5f);
	// A press in the band beside the thumb moves the thumb's centre there.
	Press(FVector2D(Rect.Left + 31.25, Band));
	Release(FVector2D(Rect.Left + 31.25, Band));
	EXPECT_NEAR(Scroll->GetScrollOffset(), 0.0f, 1.0f);
}

TEST_F(FOverflowTest, ATooltipIsDrawnBesideThePointerOnlyAfterTheHoverDelay)
{
	TSharedPtr<SButton> Button;
	const TSharedRef<SWindow> Window = OpenWindow(
		SNew(SVerticalBox) + SVerticalBox::Slot().AutoHeight()[SAssignNew(Button, SButton)
																   .Text(FText::FromString(TEXT("Hover me")))
																   .ToolTipText(FText::FromString(TEXT("What the button does")))],
		FVector2D(300.0, 200.0));
	App().Tick(0.0f);
	MoveTo(CenterOf(Button.ToSharedRef()));
	EXPECT_FALSE(PaintedTexts(Window).Contains(TEXT("What the button does")));
	App().Tick(App().GetToolTipDelay() + 0.01f);
	EXPECT_TRUE(PaintedTexts(Window).Contains(TEXT("What the button does")));
	MoveTo(FVector2D(150.0, 190.0));
	EXPECT_FALSE(PaintedTexts(Window).Contains(TEXT("What the button does")));
}
