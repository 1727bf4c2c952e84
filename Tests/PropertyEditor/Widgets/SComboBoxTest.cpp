#include "SlateTestFixture.h"
#include "Widgets/Input/SComboBox.h"
#include "Widgets/Text/STextBlock.h"

class FComboBoxTest : public FSlateTestFixture
{
};

TEST_F(FComboBoxTest, ChoosingAnOptionSelectsItClosesTheMenuAndReportsHow)
{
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
					Changes.Add((Option ? *Option : FString(TEXT("none"))) +
								(How == ESelectInfo::OnMouseClick ? TEXT(":click") : TEXT(":direct")));
				})[SNew(STextBlock)
					   .Text_Lambda(
						   [&Combo]
						   { return FText::FromString(Combo->GetSelectedItem() ? *Combo->GetSelectedItem() : TEXT("-")); })];
	OpenWindow(Content, FVector2D(200.0, 60.0));
	EXPECT_EQ(*Combo->GetSelectedItem(), TEXT("Alpha"));

	Click(CenterOf(Combo.ToSharedRef()));
	App().Tick(0.0f);
	ASSERT_TRUE(Combo->IsOpen());
	EXPECT_EQ(Openings, 1);
	// The menu lists the options as they are when it opens.
	Options.Add(MakeShared<FString>(TEXT("Delta")));
	Combo->RefreshOptions();
	App().Tick(0.0f);
	ASSERT_EQ(App().GetMenuWindows().Num(), 1);
	TArray<TSharedRef<SWidget>> Labels;
	TFunction<void(const TSharedRef<SWidget>&)> Visit = [&](const TSharedRef<SWidget>& Widget)
	{
		if (Widget->GetType() == TEXT("STextBlock"))
			Labels.Add(Widget);
		FChildren* Children = Widget->GetChildren();
		for (int32 Index = 0; Children && Index < Children->Num(); ++Index)
			Visit(Children->GetChildAt(Index));
	};
	Visit(App().GetMenuWindows()[0]);
	ASSERT_EQ(Labels.Num(), 4);
	Click(CenterOf(Labels[3]));
	App().Tick(0.0f);
	EXPECT_FALSE(Combo->IsOpen());
	EXPECT_EQ(*Combo->GetSelectedItem(), TEXT("Delta"));

	Combo->SetSelectedItem(Options[1]);
	Combo->ClearSelection();
	EXPECT_EQ(Changes, TArray<FString>({TEXT("Delta:click"), TEXT("Beta:direct"), TEXT("none:direct")}));
}
