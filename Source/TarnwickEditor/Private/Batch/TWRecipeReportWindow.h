// The results window of a recipe run started from the menus: every mesh of the run with its result in a list that
// sorts by any column, a double-click or context menu that shows the mesh in the Content Browser, Copy (the rows as
// shown, tab-separated, on the clipboard) and Export CSV (the results in run order). The window copies the results
// it shows; it needs nothing of the run once open. Game thread only.
#pragma once

#include "CoreMinimal.h"
#include "Batch/TWRecipeReport.h"
#include "Widgets/SCompoundWidget.h"
#include "Widgets/Views/SHeaderRow.h"
#include "Widgets/Views/SListView.h"
#include "Widgets/Views/STableRow.h"

class SWindow;

using FTWRecipeReportRowPtr = TSharedPtr<FTWRecipeReportRow>;

class STWRecipeReport : public SCompoundWidget
{
public:
	SLATE_BEGIN_ARGS(STWRecipeReport) : _bDryRun(false), _bReplaceAll(false) {}
	SLATE_ARGUMENT(bool, bDryRun)
	SLATE_ARGUMENT(bool, bReplaceAll)
	SLATE_ARGUMENT(TWeakPtr<SWindow>, OwnerWindow)
	SLATE_END_ARGS()

	void Construct(const FArguments& InArgs, const TArray<FTWBatchAssetResult>& InResults);

	TSharedRef<ITableRow> OnGenerateRow(FTWRecipeReportRowPtr Item, const TSharedRef<STableViewBase>& OwnerTable);
	void OnRowDoubleClicked(FTWRecipeReportRowPtr Item);
	TSharedPtr<SWidget> MakeContextMenu();
	void OnSortColumn(EColumnSortPriority::Type SortPriority, const FName& ColumnId, EColumnSortMode::Type NewSortMode);
	EColumnSortMode::Type GetColumnSortMode(uint8 Column) const;
	FReply OnExportCsv();
	FReply OnCopyReport();
	FReply OnClose();

	// The rows in display order.
	const TArray<FTWRecipeReportRowPtr>& GetRowPtrs() const { return RowPtrs; }
	TSharedPtr<SListView<FTWRecipeReportRowPtr>> GetListView() const { return ListView; }

	// The width of the text in the app style's "NormalFont" at scale 1; 0 without a Slate application.
	static float MeasureTextWidth(const FText& Text);
	// The larger of the label's width with the sort arrow and the sample's width with Extra, each with the padding.
	static float MeasureColumnWidth(const FText& Label, const FText& Sample, float Extra);

private:
	void RefreshVisibleRows();

	TArray<FTWBatchAssetResult> Results;
	TArray<FTWRecipeReportRow> Rows;
	TArray<FTWRecipeReportRowPtr> RowPtrs;
	TSharedPtr<SListView<FTWRecipeReportRowPtr>> ListView;
	TWeakPtr<SWindow> OwnerWindow;
	uint8 SortColumn = 0;
	EColumnSortMode::Type SortMode = EColumnSortMode::None;
};

class STWReportRow : public SMultiColumnTableRow<FTWRecipeReportRowPtr>
{
public:
	SLATE_BEGIN_ARGS(STWReportRow) {}
	SLATE_ARGUMENT(FTWRecipeReportRowPtr, Item)
	SLATE_END_ARGS()

	void Construct(const FArguments& InArgs, const TSharedRef<STableViewBase>& InOwnerTableView);
	virtual TSharedRef<SWidget> GenerateWidgetForColumn(const FName& ColumnName) override;

private:
	FTWRecipeReportRowPtr Item;
};

namespace TW
{
// Opens a new results window (title "Collision Recipe Results", with " (Dry Run)" for a dry run) and returns at once.
// Returns the window, null without a Slate application.
TSharedPtr<SWindow> OpenRecipeReportWindow(const TArray<FTWBatchAssetResult>& Results, bool bDryRun, bool bReplaceAll);
// Selects the asset of the object path in the Content Browser; nothing when the registry does not know it.
void SyncContentBrowserToAssets(const FString& ObjectPath);
} // namespace TW

namespace TW::RecipeReport
{
// A toast of 7 s in the success or fail state.
void ShowNotification(const FText& Text, bool bSuccess);
} // namespace TW::RecipeReport
