/*
 * Shows the results of a recipe run in a sortable table, with buttons to export, copy and close.
 * The widget keeps the same data in three forms: Results in the order of the run, Rows in the
 * sorted order, and RowPtrs, the shared items the list view displays. A click on a header reorders
 * Rows and rebuilds RowPtrs from it; the CSV export reads Results, while the copy reads RowPtrs.
 * Column ids tie the header, the sorting and the cells together. The functions at the end open the
 * window, show an asset in the Content Browser and post notifications.
 */
#include "Batch/TWRecipeReportWindow.h"

#include "AssetRegistry/AssetRegistryModule.h"
#include "Batch/TWRecipeRunner.h"
#include "ContentBrowserModule.h"
#include "DesktopPlatformModule.h"
#include "Fonts/FontMeasure.h"
#include "Framework/Application/SlateApplication.h"
#include "Framework/MultiBox/MultiBoxBuilder.h"
#include "Framework/Notifications/NotificationManager.h"
#include "HAL/PlatformApplicationMisc.h"
#include "IContentBrowserSingleton.h"
#include "IDesktopPlatform.h"
#include "Modules/ModuleManager.h"
#include "Rendering/SlateRenderer.h"
#include "Styling/AppStyle.h"
#include "Widgets/Images/SImage.h"
#include "Widgets/Input/SButton.h"
#include "Widgets/Layout/SBorder.h"
#include "Widgets/Layout/SBox.h"
#include "Widgets/Notifications/SNotificationList.h"
#include "Widgets/SBoxPanel.h"
#include "Widgets/SWindow.h"
#include "Widgets/Text/STextBlock.h"

#define LOCTEXT_NAMESPACE "TarnwickRecipeReportWindow"

namespace
{
// The switch has no default, so a status outside the four falls through to the empty brush instead
// of a misleading icon.
const FSlateBrush* GetTWReportStatusBrush(ETWReportStatus Status)
{
	switch (Status)
	{
		case ETWReportStatus::Succeeded:
			return FAppStyle::GetBrush(TEXT("Icons.SuccessWithColor"));
		case ETWReportStatus::Warning:
			return FAppStyle::GetBrush(TEXT("Icons.WarningWithColor"));
		case ETWReportStatus::Skipped:
			return FAppStyle::GetBrush(TEXT("Icons.InfoWithColor"));
		case ETWReportStatus::Failed:
			return FAppStyle::GetBrush(TEXT("Icons.ErrorWithColor"));
	}
	return FAppStyle::GetNoBrush();
}

float TWReportHorizontalPadding(const FMargin& Margin)
{
	return float(Margin.Left + Margin.Right);
}
} // namespace

// Fills the data before any widget exists, then measures the narrow columns, builds the header and
// lays out the window. The list view is given the address of RowPtrs, so that array has to be
// changed in place and must live as long as the list.
void STWRecipeReport::Construct(const FArguments& InArgs, const TArray<FTWBatchAssetResult>& InResults)
{
	Results = InResults;
	Rows = TW::RecipeReport::MakeRows(Results);
	OwnerWindow = InArgs._OwnerWindow;
	// ListView is not created yet, so this call only fills RowPtrs for the list to start with.
	RefreshVisibleRows();
	const FText Summary =
		TW::RecipeReport::FormatSummary(TW::RecipeReport::CountResults(Results), InArgs._bDryRun, InArgs._bReplaceAll);

	const float SlotPadding = TWReportHorizontalPadding(FAppStyle::GetMargin(TEXT("StandardDialog.SlotPadding")));
	const float IconWidth = float(FAppStyle::GetBrush(TEXT("Icons.SuccessWithColor"))->GetImageSize().X);
	// Columns with short, predictable content get a width measured from a wide sample; those
	// missing from this map share the remaining space. A value wider than its sample, such as a
	// count above 99999, does not widen its column.
	TMap<uint8, float> FixedWidths;
	FixedWidths.Add(uint8(ETWReportColumn::Result),
					MeasureColumnWidth(TW::RecipeReport::GetColumnLabel(uint8(ETWReportColumn::Result)),
									   TW::RecipeReport::GetStatusText(uint8(ETWReportStatus::Succeeded)),
									   SlotPadding + IconWidth));
	FixedWidths.Add(
		uint8(ETWReportColumn::Elements),
		MeasureColumnWidth(TW::RecipeReport::GetColumnLabel(uint8(ETWReportColumn::Elements)), FText::AsNumber(99999), 0.0f));
	FixedWidths.Add(
		uint8(ETWReportColumn::Vertices),
		MeasureColumnWidth(TW::RecipeReport::GetColumnLabel(uint8(ETWReportColumn::Vertices)), FText::AsNumber(9999999), 0.0f));
	FixedWidths.Add(uint8(ETWReportColumn::Time),
					MeasureColumnWidth(TW::RecipeReport::GetColumnLabel(uint8(ETWReportColumn::Time)),
									   TW::RecipeReport::FormatSeconds(9999.999), 0.0f));

	const TSharedRef<SHeaderRow> Header = SNew(SHeaderRow);
	for (uint8 Column = 0; Column < TW::RecipeReport::ColumnCount; ++Column)
	{
		// The list view later passes this id to GenerateWidgetForColumn, which turns it back into
		// the column number.
		SHeaderRow::FColumn::FArguments Args = SHeaderRow::Column(TW::RecipeReport::GetColumnId(Column));
		// The sort mode is bound as a getter rather than a fixed value, so the arrows follow
		// SortColumn and SortMode without the header being rebuilt. CreateSP holds the widget
		// weakly, so the header does not keep it alive.
		Args.DefaultLabel(TW::RecipeReport::GetColumnLabel(Column))
			.DefaultTooltip(TW::RecipeReport::GetColumnTooltip(Column))
			.SortMode(TAttribute<EColumnSortMode::Type>::Create(
				TAttribute<EColumnSortMode::Type>::FGetter::CreateSP(this, &STWRecipeReport::GetColumnSortMode, Column)))
			.OnSort(FOnSortModeChanged::CreateSP(this, &STWRecipeReport::OnSortColumn));
		if (const float* Fixed = FixedWidths.Find(Column))
		{
			Args.FixedWidth(*Fixed);
		}
		else
		{
			// The asset name gets 30 percent of the remaining width and the details get 70, as
			// messages are much longer than names.
			Args.FillWidth(Column == uint8(ETWReportColumn::Asset) ? 0.3f : 0.7f);
		}
		// Matches the right alignment of the number cells made in GenerateWidgetForColumn.
		if (Column == uint8(ETWReportColumn::Elements) || Column == uint8(ETWReportColumn::Vertices) ||
			Column == uint8(ETWReportColumn::Time))
		{
			Args.HAlignHeader(HAlign_Right);
		}
		Header->AddColumn(Args);
	}

	const FMargin& ContentPadding = FAppStyle::GetMargin(TEXT("StandardDialog.ContentPadding"));
	const FMargin& ButtonPadding = FAppStyle::GetMargin(TEXT("StandardDialog.SlotPadding"));
	// clang-format off
	ChildSlot
	[
		SNew(SBorder).BorderImage(FAppStyle::GetBrush(TEXT("Brushes.Panel"))).Padding(ContentPadding)
		[
			SNew(SVerticalBox)
			+ SVerticalBox::Slot().AutoHeight().Padding(FMargin(0.0f, 0.0f, 0.0f, float(ContentPadding.Top)))
			[
				SNew(STextBlock).Text(Summary).AutoWrapText(true)
			]
			+ SVerticalBox::Slot().FillHeight(1.0f)
			[
				SNew(SBorder).BorderImage(FAppStyle::GetBrush(TEXT("Brushes.Recessed")))
				[
					SAssignNew(ListView, SListView<FTWRecipeReportRowPtr>)
						.ListItemsSource(&RowPtrs)
						.HeaderRow(Header)
						.SelectionMode(ESelectionMode::Single)
						.OnGenerateRow(this, &STWRecipeReport::OnGenerateRow)
						.OnMouseButtonDoubleClick(this, &STWRecipeReport::OnRowDoubleClicked)
						.OnContextMenuOpening(this, &STWRecipeReport::MakeContextMenu)
				]
			]
			+ SVerticalBox::Slot().AutoHeight().Padding(FMargin(0.0f, float(ContentPadding.Top), 0.0f, 0.0f))
			[
				SNew(SHorizontalBox)
				+ SHorizontalBox::Slot().FillWidth(1.0f)[SNullWidget::NullWidget]
				+ SHorizontalBox::Slot().AutoWidth()
				[
					SNew(SButton).Text(LOCTEXT("ExportCsv", "Export CSV..."))
						.ToolTipText(LOCTEXT("ExportCsvTip", "Write the report to a CSV file, one row per asset, in the order of the run."))
						.OnClicked(this, &STWRecipeReport::OnExportCsv)
				]
				+ SHorizontalBox::Slot().AutoWidth().Padding(ButtonPadding)
				[
					SNew(SButton).Text(LOCTEXT("CopyReport", "Copy"))
						.ToolTipText(LOCTEXT("CopyReportTip", "Copy the rows, as shown, to the clipboard as tab-separated text."))
						.OnClicked(this, &STWRecipeReport::OnCopyReport)
				]
				+ SHorizontalBox::Slot().AutoWidth().Padding(ButtonPadding)
				[
					SNew(SButton).Text(LOCTEXT("CloseReport", "Close"))
						.ButtonStyle(&FAppStyle::Get().GetWidgetStyle<FButtonStyle>(TEXT("PrimaryButton")))
						.OnClicked(this, &STWRecipeReport::OnClose)
				]
			]
		]
	];
	// clang-format on
}

// Returns 0 when Slate or its renderer is not there to measure with; columns then get only their
// padding, arrow and icon widths. The measurement uses a scale of 1.
float STWRecipeReport::MeasureTextWidth(const FText& Text)
{
	if (!FSlateApplication::IsInitialized() || !FSlateApplication::Get().GetRenderer())
	{
		return 0.0f;
	}
	return float(FSlateApplication::Get()
					 .GetRenderer()
					 ->GetFontMeasureService()
					 ->Measure(Text, FAppStyle::Get().GetFontStyle(TEXT("NormalFont")), 1.0f)
					 .X);
}

// Takes the wider of the header, which needs room for the sort arrow, and the sample cell, which
// may need Extra for an icon. For example, a label of 40 with an arrow of 8 and padding of 16
// needs 64; a sample of 60 with 24 extra and the same padding needs 100, so the column gets 100.
float STWRecipeReport::MeasureColumnWidth(const FText& Label, const FText& Sample, float Extra)
{
	const float ContentPadding = TWReportHorizontalPadding(FAppStyle::GetMargin(TEXT("StandardDialog.ContentPadding")));
	// Falls back to the default header style, so that the arrow can be measured even if the
	// application style does not define this one.
	const FHeaderRowStyle& HeaderStyle = FAppStyle::Get().HasWidgetStyle<FHeaderRowStyle>(TEXT("TableView.Header"))
											 ? FAppStyle::Get().GetWidgetStyle<FHeaderRowStyle>(TEXT("TableView.Header"))
											 : FHeaderRowStyle::GetDefault();
	const float SortArrow = float(HeaderStyle.ColumnStyle.SortPrimaryAscendingImage.GetImageSize().X);
	return FMath::Max(MeasureTextWidth(Label) + SortArrow + ContentPadding, MeasureTextWidth(Sample) + Extra + ContentPadding);
}

// Must be called after each change to Rows, since the list shows only RowPtrs. It makes new items
// each time, so pointers taken from the list earlier no longer belong to a displayed row.
void STWRecipeReport::RefreshVisibleRows()
{
	RowPtrs.Reset();
	for (const FTWRecipeReportRow& Row : Rows)
	{
		RowPtrs.Add(MakeShared<FTWRecipeReportRow>(Row));
	}
	if (ListView)
	{
		ListView->RequestListRefresh();
	}
}

TSharedRef<ITableRow> STWRecipeReport::OnGenerateRow(FTWRecipeReportRowPtr Item, const TSharedRef<STableViewBase>& OwnerTable)
{
	return SNew(STWReportRow, OwnerTable).Item(Item);
}

void STWRecipeReport::OnRowDoubleClicked(FTWRecipeReportRowPtr Item)
{
	if (Item)
	{
		TW::SyncContentBrowserToAssets(Item->AssetPath);
	}
}

// Returning null opens no menu, which is the case when no row is selected. The list allows a
// single selection, so the first item is the only one.
TSharedPtr<SWidget> STWRecipeReport::MakeContextMenu()
{
	const TArray<FTWRecipeReportRowPtr> Selected = ListView ? ListView->GetSelectedItems() : TArray<FTWRecipeReportRowPtr>();
	if (Selected.IsEmpty() || !Selected[0])
	{
		return nullptr;
	}
	// The path is copied into the menu action, which then does not depend on the row still
	// existing when the entry is clicked.
	const FString AssetPath = Selected[0]->AssetPath;
	FMenuBuilder Menu(true, nullptr);
	Menu.AddMenuEntry(LOCTEXT("ShowInContentBrowser", "Show in Content Browser"),
					  LOCTEXT("ShowInContentBrowserTip", "Select this asset in the Content Browser."),
					  FSlateIcon(FAppStyle::GetAppStyleSetName(), TEXT("SystemWideCommands.FindInContentBrowser")),
					  FUIAction(FExecuteAction::CreateLambda([AssetPath] { TW::SyncContentBrowserToAssets(AssetPath); })));
	return Menu.MakeWidget();
}

// Handles a click on a header. An id that matches no column leaves the present sort as it is.
void STWRecipeReport::OnSortColumn(EColumnSortPriority::Type, const FName& ColumnId, EColumnSortMode::Type NewSortMode)
{
	uint8 Column = 0;
	if (!TW::RecipeReport::FindColumnById(ColumnId, Column))
	{
		return;
	}
	SortColumn = Column;
	SortMode = NewSortMode;
	if (NewSortMode == EColumnSortMode::None)
	{
		// Sorting has overwritten the order of Rows, so the order of the run is restored by
		// building them again from Results.
		Rows = TW::RecipeReport::MakeRows(Results);
	}
	else
	{
		// Sorts Rows as they stand, so rows that are equal in this column keep the order of the
		// previous sort.
		TW::RecipeReport::SortRows(Rows, Column, NewSortMode == EColumnSortMode::Ascending);
	}
	RefreshVisibleRows();
}

// Every header asks this with its own column number, and only the sorted one gets an answer other
// than None, so one arrow shows at a time.
EColumnSortMode::Type STWRecipeReport::GetColumnSortMode(uint8 Column) const
{
	return Column == SortColumn ? SortMode : EColumnSortMode::None;
}

// Asks for a file name and writes Results, so sorting the table has no effect on the file. Closing
// the dialog without a choice ends quietly; a finished or failed write is reported by a
// notification.
FReply STWRecipeReport::OnExportCsv()
{
	IDesktopPlatform* DesktopPlatform = FDesktopPlatformModule::Get();
	if (!DesktopPlatform)
	{
		return FReply::Handled();
	}
	const void* Parent =
		FSlateApplication::IsInitialized() ? FSlateApplication::Get().FindBestParentWindowHandleForDialogs(nullptr) : nullptr;
	TArray<FString> Files;
	// The test for an empty list protects the use of Files[0] below.
	if (!DesktopPlatform->SaveFileDialog(Parent, LOCTEXT("ReportDialogTitle", "Export Collision Report").ToString(), FString(),
										 TEXT("CollisionReport.csv"), TEXT("CSV Files (*.csv)|*.csv"), 0, Files) ||
		Files.IsEmpty())
	{
		return FReply::Handled();
	}
	if (FTWRecipeRunner::WriteResultsCsv(Files[0], Results))
	{
		TW::RecipeReport::ShowNotification(LOCTEXT("ReportExported", "Collision report exported."), true);
	}
	else
	{
		TW::RecipeReport::ShowNotification(LOCTEXT("ReportNotWritten", "Collision report could not be written."), false);
	}
	return FReply::Handled();
}

// Copies the rows in the order displayed, unlike the CSV export. The shared items are copied into
// plain rows first because FormatReportAsTsv takes a view of row values, not of pointers.
FReply STWRecipeReport::OnCopyReport()
{
	TArray<FTWRecipeReportRow> Shown;
	for (const FTWRecipeReportRowPtr& Row : RowPtrs)
	{
		if (Row)
		{
			Shown.Add(*Row);
		}
	}
	FPlatformApplicationMisc::ClipboardCopy(*TW::RecipeReport::FormatReportAsTsv(Shown));
	TW::RecipeReport::ShowNotification(LOCTEXT("ReportCopied", "Collision report copied to the clipboard."), true);
	return FReply::Handled();
}

FReply STWRecipeReport::OnClose()
{
	// The window owns this widget through its content, so it is held only weakly here; a strong
	// reference would keep both alive in a cycle. If the window is already gone, the click does
	// nothing.
	if (const TSharedPtr<SWindow> Window = OwnerWindow.Pin())
	{
		Window->RequestDestroyWindow();
	}
	return FReply::Handled();
}

void STWReportRow::Construct(const FArguments& InArgs, const TSharedRef<STableViewBase>& InOwnerTableView)
{
	// Item must be set before the base Construct, which generates the cells through
	// GenerateWidgetForColumn; in the other order each cell would find no item and stay empty.
	Item = InArgs._Item;
	FSuperRowType::Construct(FTableRowArgs(), InOwnerTableView);
}

// Builds one cell. A row without an item or an unknown column gives an empty widget rather than a
// null one, as the return type requires.
TSharedRef<SWidget> STWReportRow::GenerateWidgetForColumn(const FName& ColumnName)
{
	uint8 Column = 0;
	if (!Item || !TW::RecipeReport::FindColumnById(ColumnName, Column))
	{
		return SNullWidget::NullWidget;
	}
	const FMargin& Padding = FAppStyle::GetMargin(TEXT("StandardDialog.ContentPadding"));
	// Puts the same padding and vertical centring around each cell; number columns pass
	// HAlign_Right, and the others fill the width.
	const auto Cell = [&Padding](const TSharedRef<SWidget>& Content, EHorizontalAlignment HAlign = HAlign_Fill)
	{ return SNew(SBox).Padding(Padding).VAlign(VAlign_Center).HAlign(HAlign)[Content]; };
	switch (ETWReportColumn(Column))
	{
		case ETWReportColumn::Asset:
			// Only the short name is shown; the tooltip gives the full path, which tells apart
			// assets of the same name.
			return Cell(
				SNew(STextBlock).Text(FText::FromString(Item->AssetName)).ToolTipText(FText::FromString(Item->AssetPath)));
		case ETWReportColumn::Result:
			// clang-format off
		return Cell(SNew(SHorizontalBox)
			+ SHorizontalBox::Slot().AutoWidth().VAlign(VAlign_Center)[SNew(SImage).Image(GetTWReportStatusBrush(Item->Status))]
			+ SHorizontalBox::Slot().FillWidth(1.0f).VAlign(VAlign_Center).Padding(FAppStyle::GetMargin(TEXT("StandardDialog.SlotPadding")))
			[
				SNew(STextBlock).Text(TW::RecipeReport::GetStatusText(uint8(Item->Status)))
			]);
			// clang-format on
		case ETWReportColumn::Elements:
			return Cell(SNew(STextBlock).Text(FText::AsNumber(Item->Elements)), HAlign_Right);
		case ETWReportColumn::Vertices:
			return Cell(SNew(STextBlock).Text(FText::AsNumber(Item->Vertices)), HAlign_Right);
		case ETWReportColumn::Time:
			return Cell(SNew(STextBlock).Text(TW::RecipeReport::FormatSeconds(Item->Seconds)), HAlign_Right);
		case ETWReportColumn::Details:
			return Cell(SNew(STextBlock)
							.Text(FText::FromString(Item->Details))
							.ToolTipText(FText::FromString(Item->Details))
							.AutoWrapText(true));
	}
	return SNullWidget::NullWidget;
}

// Returns null when Slate is not running, as there is no application to add a window to; a caller
// has to allow for that.
TSharedPtr<SWindow> TW::OpenRecipeReportWindow(const TArray<FTWBatchAssetResult>& Results, bool bDryRun, bool bReplaceAll)
{
	if (!FSlateApplication::IsInitialized())
	{
		return nullptr;
	}
	const TSharedRef<SWindow> Window = SNew(SWindow)
										   .Title(bDryRun ? LOCTEXT("ReportTitleDry", "Collision Recipe Results (Dry Run)")
														  : LOCTEXT("ReportTitle", "Collision Recipe Results"))
										   .ClientSize(FVector2D(1000.0, 500.0))
										   .SupportsMaximize(true)
										   .SupportsMinimize(false);
	// The content is set after the window is created because the report needs a reference to the
	// window in order to close it.
	Window->SetContent(SNew(STWRecipeReport, Results).bDryRun(bDryRun).bReplaceAll(bReplaceAll).OwnerWindow(Window));
	FSlateApplication::Get().AddWindow(Window);
	return Window;
}

// Does nothing if the asset registry has no asset at the path, as for the "None" row of a missing
// mesh or an asset deleted since the run.
void TW::SyncContentBrowserToAssets(const FString& ObjectPath)
{
	const FAssetData Asset = FAssetRegistryModule::GetModule().Get().GetAssetByObjectPath(FSoftObjectPath(ObjectPath));
	if (!Asset.IsValid())
	{
		return;
	}
	FContentBrowserModule& ContentBrowser = FModuleManager::LoadModuleChecked<FContentBrowserModule>(TEXT("ContentBrowser"));
	// The flags leave locked browsers alone, bring the Content Browser to the front and reuse an
	// open one instead of spawning another.
	ContentBrowser.Get().SyncBrowserToAssets(TArray<FAssetData>{Asset}, false, true, FName(), false);
}

void TW::RecipeReport::ShowNotification(const FText& Text, bool bSuccess)
{
	FNotificationInfo Info(Text);
	Info.ExpireDuration = 7.0f;
	// AddNotification can return null, so the success or failure state is set only on an item that
	// exists.
	if (const TSharedPtr<SNotificationItem> Item = FSlateNotificationManager::Get().AddNotification(Info))
	{
		Item->SetCompletionState(bSuccess ? SNotificationItem::CS_Success : SNotificationItem::CS_Fail);
	}
}

#undef LOCTEXT_NAMESPACE
