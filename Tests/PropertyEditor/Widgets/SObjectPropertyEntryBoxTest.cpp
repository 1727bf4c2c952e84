/*
 * Checks the asset picker in two settings: inside a details row, where a pick is written to the
 * edited object and can be undone, and alone in a window, where picks only reach a callback. The
 * fixture makes two assets of the allowed class and one object of another class in packages of
 * their own. The first test calls the box directly; the second opens its menu with a click and
 * finds the menu's buttons by walking the widget tree.
 */
#include "DetailsTestFixture.h"
#include "PropertyCustomizationHelpers.h"
#include "Widgets/Text/STextBlock.h"

class FObjectPropertyEntryBoxTest : public FDetailsTestFixture
{
protected:
	void SetUp() override
	{
		FDetailsTestFixture::SetUp();
		for (const TCHAR* Name : {TEXT("Rock"), TEXT("Crate")})
		{
			// A package per asset gives the path the first test expects: Rock in its own package
			// is /Game/DetailsTest/Rock.Rock.
			UPackage* Package = CreatePackage(*(FString(TEXT("/Game/DetailsTest/")) + Name));
			Assets.Add(NewObject<UTWDetailsTestAsset>(Package, Name, RF_Public | RF_Standalone));
		}
		// An object of another class is never offered.
		Other = NewObject<UTWDetailsTestObject>(CreatePackage(TEXT("/Game/DetailsTest/NotAnAsset")), TEXT("NotAnAsset"),
												RF_Public | RF_Standalone);
	}
	void TearDown() override
	{
		for (UObject* Asset : Assets)
		{
			Asset->ClearFlags(RF_Standalone);
			Asset->MarkAsGarbage();
		}
		Other->ClearFlags(RF_Standalone);
		Other->MarkAsGarbage();
		// The edited object must let go of the asset before the collection below, and it belongs
		// to the base fixture, so this comes before the base TearDown.
		Object->Asset = nullptr;
		CollectGarbage(RF_NoFlags);
		FDetailsTestFixture::TearDown();
	}
	// In creation order: Rock is 0 and Crate is 1, the reverse of the order in which the box
	// offers them. These raw pointers do not keep the objects alive.
	TArray<UObject*> Assets;
	UObject* Other = nullptr;
};

TEST_F(FObjectPropertyEntryBoxTest, PicksAssetsOfTheAllowedClassIntoTheHandle)
{
	const TSharedRef<IDetailsView> View = MakeView(Object);
	Show(View);
	const TArray<FDetailsViewRowInfo> Rows = View->GetDisplayedRows();
	const FDetailsViewRowInfo* Row = FindRow(Rows, TEXT("Asset"));
	ASSERT_TRUE(Row);
	ASSERT_EQ(Row->ValueWidget->GetType(), FName(TEXT("SObjectPropertyEntryBox")));
	// The static cast checks nothing at run time, so the type name has to be asserted first.
	const TSharedRef<SObjectPropertyEntryBox> Box = StaticCastSharedRef<SObjectPropertyEntryBox>(Row->ValueWidget.ToSharedRef());
	TArray<FString> Names;
	for (const FAssetData& Asset : Box->GetAssetOptions())
	{
		Names.Add(Asset.AssetName.ToString());
	}
	EXPECT_EQ(Names, TArray<FString>({TEXT("Crate"), TEXT("Rock")}));

	// Option 1 is Rock, which the fixture holds as Assets[0].
	Box->SelectAsset(Box->GetAssetOptions()[1]);
	EXPECT_EQ(Object->Asset, Assets[0]);
	EXPECT_EQ(Box->GetCurrentObjectPath(), TEXT("/Game/DetailsTest/Rock.Rock"));
	// A single undo must take back the whole pick, and the box must then show the object's value,
	// not the one picked last.
	ASSERT_TRUE(GEditor->UndoTransaction());
	EXPECT_EQ(Object->Asset, nullptr);
	EXPECT_EQ(Box->GetCurrentObjectPath(), TEXT(""));
	// Crate is picked first because the undo left the reference null; without it the check after
	// the clear would pass with nothing cleared.
	Box->SelectAsset(Box->GetAssetOptions()[0]);
	Box->SelectAsset(FAssetData());
	EXPECT_EQ(Object->Asset, nullptr) << "Clear empties the reference";
}

TEST_F(FObjectPropertyEntryBoxTest, AStandaloneBoxReportsPicksAndShowsItsPath)
{
	TArray<FString> Picked;
	TSharedPtr<SObjectPropertyEntryBox> Box;
	// No property handle here: the path is a fixed empty string and picks arrive only in the
	// lambda. The filter returns true for assets to leave out, so Crate is hidden and Rock stays.
	OpenWindow(SAssignNew(Box, SObjectPropertyEntryBox)
				   .AllowedClass(UTWDetailsTestAsset::StaticClass())
				   .ObjectPath(FString())
				   .OnShouldFilterAsset_Lambda([](const FAssetData& Asset) { return Asset.AssetName == TEXT("Crate"); })
				   .OnObjectChanged_Lambda([&Picked](const FAssetData& Asset)
										   { Picked.Add(Asset.IsValid() ? Asset.AssetName.ToString() : TEXT("cleared")); }),
			   FVector2D(240.0, 40.0));
	EXPECT_EQ(Box->GetCurrentObjectPath(), TEXT(""));
	Click(CenterOf(Box.ToSharedRef()));
	App().Tick(0.0f);
	ASSERT_EQ(App().GetMenuWindows().Num(), 1);
	TArray<TSharedRef<SWidget>> Buttons;
	// A TFunction, because the lambda calls itself through the captured variable. A parent is
	// visited before its children and children in index order, so Clear comes before Rock in
	// Buttons.
	TFunction<void(const TSharedRef<SWidget>&)> Visit = [&](const TSharedRef<SWidget>& Widget)
	{
		if (Widget->GetType() == TEXT("SButton"))
			Buttons.Add(Widget);
		FChildren* Children = Widget->GetChildren();
		for (int32 Index = 0; Children && Index < Children->Num(); ++Index)
			Visit(Children->GetChildAt(Index));
	};
	Visit(App().GetMenuWindows()[0]);
	ASSERT_EQ(Buttons.Num(), 2) << "Clear and Rock";
	Click(CenterOf(Buttons[1]));
	App().Tick(0.0f);
	EXPECT_TRUE(App().GetMenuWindows().IsEmpty());
	// An invalid FAssetData means clear, which the callback records as "cleared" after the Rock
	// picked by click.
	Box->SelectAsset(FAssetData());
	EXPECT_EQ(Picked, TArray<FString>({TEXT("Rock"), TEXT("cleared")}));
}
