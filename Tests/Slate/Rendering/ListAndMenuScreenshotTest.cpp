/*
 * Builds a list with a header and a menu by hand, shows them side by side in one window, and
 * compares the software renderer's picture with a stored reference. List and menu are only drawn,
 * not clicked, so the handlers are empty and the check states are constant. The records and the
 * grid flag are locals that the widgets read while painting, so they have to outlive the
 * screenshot.
 */
#include "Framework/MultiBox/MultiBoxBuilder.h"
#include "SlateReferenceImage.h"
#include "SlateTestFixture.h"
#include "Widgets/Layout/SBox.h"
#include "Widgets/SBoxPanel.h"
#include "Widgets/Views/ListViewTestRows.h"

namespace
{
class FListAndMenuScreenshotTest : public FSlateTestFixture
{
};
} // namespace

TEST_F(FListAndMenuScreenshotTest, AListWithItsHeaderAndAMenuMatchTheirReferencePicture)
{
	TArray<FTestRecordPtr> Records = MakeTestRecords(40);
	// The Name column fills what the 40 and 50 unit columns leave over. Its sort mode only affects
	// how the header looks: the handler does nothing and the records keep their order.
	TSharedRef<SHeaderRow> Header = SNew(SHeaderRow) + SHeaderRow::Column(TEXT("Id")).DefaultLabel(FText::FromString(TEXT("Id"))).FixedWidth(40.0f) +
									SHeaderRow::Column(TEXT("Name"))
										.DefaultLabel(FText::FromString(TEXT("Name")))
										.FillWidth(1.0f)
										.SortMode(EColumnSortMode::Ascending)
										.OnSort_Lambda([](EColumnSortPriority::Type, const FName&, EColumnSortMode::Type) {}) +
									SHeaderRow::Column(TEXT("Size")).DefaultLabel(FText::FromString(TEXT("Size"))).ManualWidth(50.0f).HAlignCell(HAlign_Right);
	TSharedRef<SListView<FTestRecordPtr>> List =
		SNew(SListView<FTestRecordPtr>)
			.ListItemsSource(&Records)
			.HeaderRow(Header)
			.OnGenerateRow_Lambda([](FTestRecordPtr Item, const TSharedRef<STableViewBase>& Owner)
								  { return TSharedRef<ITableRow>(SNew(STestRecordRow, Owner).Record(Item)); });
	List->SetSelection(Records[2]);

	// Captured by reference below, so it must stay in scope while the menu is painted.
	bool bGrid = true;
	FMenuBuilder Menu(true, nullptr);
	Menu.BeginSection(TEXT("View"), FText::FromString(TEXT("View")));
	Menu.AddMenuEntry(FText::FromString(TEXT("Show Grid")), FText(), FSlateIcon(),
					  FUIAction(FExecuteAction(), FCanExecuteAction(), FIsActionChecked::CreateLambda([&bGrid]() { return bGrid; })), NAME_None,
					  EUserInterfaceActionType::ToggleButton);
	// The two radio entries return fixed answers, so the picture holds one chosen and one unchosen
	// mark.
	Menu.AddMenuEntry(FText::FromString(TEXT("Lit")), FText(), FSlateIcon(), FUIAction(FExecuteAction(), FCanExecuteAction(), FIsActionChecked::CreateLambda([]() { return true; })),
					  NAME_None, EUserInterfaceActionType::RadioButton);
	Menu.AddMenuEntry(FText::FromString(TEXT("Wireframe")), FText(), FSlateIcon(),
					  FUIAction(FExecuteAction(), FCanExecuteAction(), FIsActionChecked::CreateLambda([]() { return false; })), NAME_None,
					  EUserInterfaceActionType::RadioButton);
	Menu.EndSection();
	Menu.BeginSection(TEXT("Edit"));
	// CanExecute returns false, which puts the disabled look into the picture, here together with
	// an icon.
	Menu.AddMenuEntry(FText::FromString(TEXT("Delete")), FText(), FSlateIcon(FAppStyle::GetAppStyleSetName(), TEXT("Icons.Delete")),
					  FUIAction(FExecuteAction::CreateLambda([]() {}), FCanExecuteAction::CreateLambda([]() { return false; })));
	Menu.AddSubMenu(FText::FromString(TEXT("Export")), FText(), FNewMenuDelegate::CreateLambda([](FMenuBuilder&) {}));
	Menu.EndSection();

	// clang-format off
	TSharedRef<SWidget> Content = SNew(SHorizontalBox)
		+ SHorizontalBox::Slot().FillWidth(1.0f)[List]
		+ SHorizontalBox::Slot().AutoWidth().VAlign(VAlign_Top).Padding(6.0f, 0.0f, 0.0f, 0.0f)[Menu.MakeWidget()];
	// clang-format on
	TSharedRef<SWindow> Window = OpenWindow(Content, FVector2D(360.0, 160.0));
	// OpenWindow has already ticked once; this second pass comes before the capture, so widgets
	// that settle after their first layout are drawn settled.
	App().Tick(0.0f);
	TArray<FColor> Pixels;
	FIntVector Size;
	ASSERT_TRUE(App().TakeScreenshot(Window, Pixels, Size));
	TW::ExpectMatchesReference(TEXT("ListAndMenu"), Pixels, Size);
}
