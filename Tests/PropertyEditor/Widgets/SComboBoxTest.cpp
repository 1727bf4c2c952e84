/*
 * Drives a combo box as a user would, with clicks at screen positions and a tick after each so
 * that the menu can open or close. An open menu is a window of its own, which the tests fetch from
 * the application to find its labels, its pixels or its rectangle. They check three sides of it:
 * which selection changes are reported and how, whether a picture of the parent window includes
 * the menu at the right place, and whether the menu stays inside the parent window.
 */
#include "SlateTestFixture.h"
#include "Widgets/Input/SComboBox.h"
#include "Widgets/SBoxPanel.h"
#include "Widgets/Text/STextBlock.h"

class FComboBoxTest : public FSlateTestFixture
{
};

TEST_F(FComboBoxTest, ChoosingAnOptionSelectsItClosesTheMenuAndReportsHow)
{
	// The combo box receives a pointer to this array, so the array must outlive it, and options
	// added later can reach the menu.
	TArray<TSharedPtr<FString>> Options = {MakeShared<FString>(TEXT("Alpha")), MakeShared<FString>(TEXT("Beta")),
										   MakeShared<FString>(TEXT("Gamma"))};
	TArray<FString> Changes;
	int32 Openings = 0;
	TSharedPtr<SComboBox<TSharedPtr<FString>>> Combo;
	const TSharedRef<SWidget> Content =
		SAssignNew(Combo, SComboBox<TSharedPtr<FString>>)
			.OptionsSource(&Options)
			.InitiallySelectedItem(Options[0])
			.OnComboBoxOpening_Lambda([&Openings] { ++Openings; })
			.OnGenerateWidget_Lambda([](TSharedPtr<FString> Option) -> TSharedRef<SWidget>
									 { return SNew(STextBlock).Text(FText::FromString(*Option)); })
			.OnSelectionChanged_Lambda(
				[&Changes](TSharedPtr<FString> Option, ESelectInfo::Type How)
				{
					// Everything other than a mouse click is written as direct, and a null option,
					// as after clearing, as none.
					Changes.Add((Option ? *Option : FString(TEXT("none"))) +
								(How == ESelectInfo::OnMouseClick ? TEXT(":click") : TEXT(":direct")));
				})[SNew(STextBlock)
					   .Text_Lambda(
						   [&Combo]
						   { return FText::FromString(Combo->GetSelectedItem() ? *Combo->GetSelectedItem() : TEXT("-")); })];
	// Choosing Alpha as the initial item must not count as a change: the list checked at the end
	// starts with Delta.
	OpenWindow(Content, FVector2D(200.0, 60.0));
	EXPECT_EQ(*Combo->GetSelectedItem(), TEXT("Alpha"));

	Click(CenterOf(Combo.ToSharedRef()));
	App().Tick(0.0f);
	ASSERT_TRUE(Combo->IsOpen());
	EXPECT_EQ(Openings, 1);
	// The menu lists the options as they are when it opens.
	Options.Add(MakeShared<FString>(TEXT("Delta")));
	// Delta was added while the menu was already open. The refresh and the tick after it bring it
	// into the open list, which is why four labels are expected.
	Combo->RefreshOptions();
	App().Tick(0.0f);
	ASSERT_EQ(App().GetMenuWindows().Num(), 1);
	TArray<TSharedRef<SWidget>> Labels;
	// A named TFunction is used because the lambda calls itself. It goes depth first, so the
	// labels are collected in the order of the options.
	TFunction<void(const TSharedRef<SWidget>&)> Visit = [&](const TSharedRef<SWidget>& Widget)
	{
		if (Widget->GetType() == TEXT("STextBlock"))
			Labels.Add(Widget);
		FChildren* Children = Widget->GetChildren();
		// The null test is in the loop condition, so a widget without a child list simply ends the
		// descent.
		for (int32 Index = 0; Children && Index < Children->Num(); ++Index)
			Visit(Children->GetChildAt(Index));
	};
	Visit(App().GetMenuWindows()[0]);
	// Must stop the test on a wrong count, since Labels[3] is read next.
	ASSERT_EQ(Labels.Num(), 4);
	Click(CenterOf(Labels[3]));
	App().Tick(0.0f);
	EXPECT_FALSE(Combo->IsOpen());
	EXPECT_EQ(*Combo->GetSelectedItem(), TEXT("Delta"));

	// Selecting and clearing from code both fire the callback too, marked as direct, with a null
	// option for the clear.
	Combo->SetSelectedItem(Options[1]);
	Combo->ClearSelection();
	EXPECT_EQ(Changes, TArray<FString>({TEXT("Delta:click"), TEXT("Beta:direct"), TEXT("none:direct")}));
}

TEST_F(FComboBoxTest, AWindowsPictureShowsItsOpenMenuWhereItLiesAndAClickThereChooses)
{
	TArray<TSharedPtr<FString>> Options = {MakeShared<FString>(TEXT("Brush")), MakeShared<FString>(TEXT("Box"))};
	TSharedPtr<SComboBox<TSharedPtr<FString>>> Combo;
	const TSharedRef<SWindow> Window =
		OpenWindow(SNew(SVerticalBox) +
					   SVerticalBox::Slot().AutoHeight()[SAssignNew(Combo, SComboBox<TSharedPtr<FString>>)
															 .OptionsSource(&Options)
															 .InitiallySelectedItem(Options[0])
															 .OnGenerateWidget_Lambda(
																 [](TSharedPtr<FString> Option) -> TSharedRef<SWidget> {
																	 return SNew(STextBlock).Text(FText::FromString(*Option));
																 })[SNew(STextBlock).Text(FText::FromString(TEXT("Pick")))]],
				   FVector2D(240.0, 160.0), FVector2D(30.0, 20.0));
	TArray<FColor> Closed, Open, Menu;
	FIntVector ClosedSize, OpenSize;
	// Taken before the menu opens, as the baseline for the pixels that the menu should not touch.
	ASSERT_TRUE(App().TakeScreenshot(Window, Closed, ClosedSize));
	Click(CenterOf(Combo.ToSharedRef()));
	App().Tick(0.0f);
	ASSERT_EQ(App().GetMenuWindows().Num(), 1);
	const TSharedRef<SWindow> MenuWindow = App().GetMenuWindows()[0];
	ASSERT_TRUE(App().TakeScreenshot(Window, Open, OpenSize));
	FIntPoint MenuSize;
	// Draws the menu window by itself, giving the pixels expected inside the picture of the parent
	// window.
	ASSERT_TRUE(App().DrawWindow(MenuWindow, Menu, MenuSize));
	ASSERT_EQ(OpenSize, ClosedSize);
	ASSERT_GT(MenuSize.X * MenuSize.Y, 0);
	// The menu's pixels sit at its place in the window, and the rest of the window is as before.
	const FIntPoint At(FMath::RoundToInt32(MenuWindow->GetPositionInScreen().X - 30.0),
					   FMath::RoundToInt32(MenuWindow->GetPositionInScreen().Y - 20.0));
	// Mismatches counts pixels that differ from what is expected; Changed counts menu pixels that
	// differ from the closed picture, which shows that the menu really was drawn.
	int32 MenuPixels = 0, Mismatches = 0, Changed = 0;
	for (int32 Y = 0; Y < OpenSize.Y; ++Y)
	{
		for (int32 X = 0; X < OpenSize.X; ++X)
		{
			const FColor& Pixel = Open[Y * OpenSize.X + X];
			const bool bInMenu = X >= At.X && X < At.X + MenuSize.X && Y >= At.Y && Y < At.Y + MenuSize.Y;
			if (bInMenu)
			{
				++MenuPixels;
				// Moves the position into the menu's own picture first: with the menu at (0, 25),
				// window pixel (5, 30) is column 5 of row 5 there.
				Mismatches += Pixel == Menu[(Y - At.Y) * MenuSize.X + X - At.X] ? 0 : 1;
				Changed += Pixel == Closed[Y * OpenSize.X + X] ? 0 : 1;
			}
			else if (Y > At.Y)
			{
				// Outside the menu, only rows below its top row are compared. The part above is
				// left out, where the clicked combo box may itself look different.
				Mismatches += Pixel == Closed[Y * OpenSize.X + X] ? 0 : 1;
			}
		}
	}
	EXPECT_GT(MenuPixels, 0);
	EXPECT_EQ(Mismatches, 0);
	EXPECT_GT(Changed, 0) << "the menu covers the window";
	// A picture of the menu window alone has nothing over it.
	TArray<FColor> MenuAlone;
	FIntVector MenuAloneSize;
	// A screenshot adds open menus on top of the window it is given; with none above this one, it
	// must equal the plain drawing.
	ASSERT_TRUE(App().TakeScreenshot(MenuWindow, MenuAlone, MenuAloneSize));
	EXPECT_EQ(MenuAlone, Menu);

	// With two options, three quarters of the way down is the middle of the second row, which is
	// Box.
	Click(MenuWindow->GetPositionInScreen() + FVector2D(MenuSize.X * 0.5, MenuSize.Y * 0.75));
	App().Tick(0.0f);
	EXPECT_FALSE(Combo->IsOpen());
	EXPECT_EQ(*Combo->GetSelectedItem(), TEXT("Box"));
	TArray<FColor> After;
	FIntVector AfterSize;
	ASSERT_TRUE(App().TakeScreenshot(Window, After, AfterSize));
	EXPECT_NE(After, Open) << "a closed menu leaves the picture";
}

TEST_F(FComboBoxTest, AMenuThatWouldReachPastItsWindowOpensInsideIt)
{
	TArray<TSharedPtr<FString>> Options;
	for (const TCHAR* Name : {TEXT("One"), TEXT("Two"), TEXT("Three"), TEXT("Four"), TEXT("Five"), TEXT("Six")})
		Options.Add(MakeShared<FString>(Name));
	TSharedPtr<SComboBox<TSharedPtr<FString>>> Combo;
	// The combo sits at the window's bottom right corner, so its menu fits neither below nor to the right.
	const TSharedRef<SWindow> Window =
		OpenWindow(SNew(SVerticalBox) + SVerticalBox::Slot().FillHeight(1.0f)[SNullWidget::NullWidget] +
					   SVerticalBox::Slot().AutoHeight().HAlign(
						   HAlign_Right)[SAssignNew(Combo, SComboBox<TSharedPtr<FString>>)
											 .OptionsSource(&Options)
											 .OnGenerateWidget_Lambda(
												 [](TSharedPtr<FString> Option) -> TSharedRef<SWidget> {
													 return SNew(STextBlock).Text(FText::FromString(*Option + TEXT(" option")));
												 })[SNew(STextBlock).Text(FText::FromString(TEXT("Pick")))]],
				   FVector2D(300.0, 200.0), FVector2D(50.0, 40.0));
	Click(CenterOf(Combo.ToSharedRef()));
	App().Tick(0.0f);
	ASSERT_EQ(App().GetMenuWindows().Num(), 1);
	// Both rectangles are in screen coordinates, so they can be compared directly. The window
	// covers 50 to 350 across and 40 to 240 down.
	const FSlateRect Menu = App().GetMenuWindows()[0]->GetRectInScreen();
	const FSlateRect Area = Window->GetRectInScreen();
	// A lower limit of 60 for the height, so a menu squeezed down to fit the window would not
	// pass.
	EXPECT_GT(Menu.Bottom - Menu.Top, 6 * 10.0) << "six rows";
	EXPECT_GE(Menu.Left, Area.Left);
	EXPECT_GE(Menu.Top, Area.Top);
	EXPECT_LE(Menu.Right, Area.Right);
	EXPECT_LE(Menu.Bottom, Area.Bottom);
	// The last option is where the picture shows it, and a click there chooses it.
	Click(FVector2D(0.5 * (Menu.Left + Menu.Right), Menu.Bottom - 8.0));
	App().Tick(0.0f);
	EXPECT_FALSE(Combo->IsOpen());
	// No initial item was given, so the selection is checked for null before it is read.
	ASSERT_TRUE(Combo->GetSelectedItem().IsValid());
	EXPECT_EQ(*Combo->GetSelectedItem(), TEXT("Six"));
}
