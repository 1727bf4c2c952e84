// STWHullList: the hull list panel shared by the Static Mesh collision editor and the level-editor mode. It owns no
// hull data: one shared FGuid item per hull id, the widgets, and the selection kept in step with the source's active
// hull. Cells read their rows from the source at every paint; every edit is one source call. Rows, cells, the header
// and drag-and-drop hold the list weakly. Game thread only.
#pragma once

#include "CoreMinimal.h"
#include "Widgets/SCompoundWidget.h"
#include "Widgets/TWHullListSource.h"
#include "Widgets/Views/SListView.h"
#include "Widgets/Views/STableRow.h"

class ITableRow;
class SHeaderRow;
class SInlineEditableTextBlock;
class STableViewBase;

class STWHullList : public SCompoundWidget
{
public:
	SLATE_BEGIN_ARGS(STWHullList) : _HideScrollBar(false) {}
	// The mode's panel hides the list's own vertical scroll bar.
	SLATE_ARGUMENT(bool, HideScrollBar)
	SLATE_END_ARGS()

	// InHullSource may be null: the list then shows no rows and does nothing.
	void Construct(const FArguments& InArgs, const TSharedPtr<ITWHullListSource>& InHullSource);

	// Re-reads the ids from the source (keeping the items of ids that remain) and re-selects the active hull.
	void RefreshItems();
	// Scrolls the hull's row into view; does not select.
	void ScrollToHull(const FGuid& HullId);
	// When the source allows editing the hull: makes it active, scrolls to it and puts its name cell into editing.
	void BeginRename(const FGuid& HullId);
	// Ids of the selected rows in list order.
	TArray<FGuid> GetSelectedHullIds() const;
	TSharedPtr<SListView<TSharedPtr<FGuid>>> GetListView() const { return ListView; }
	const TArray<TSharedPtr<FGuid>>& GetItems() const { return Items; }
	const TSharedPtr<SHeaderRow>& GetHeaderRow() const { return HeaderRow; }
	const TMap<FName, float>& GetColumnWidths() const { return ColumnWidths; }

	// The width the table needs: scroll-bar allowance, the shown columns and a splitter handle between each two.
	float GetTotalColumnWidth() const;
	// The cell of one column for one hull row.
	TSharedRef<SWidget> MakeRowColumnWidget(const FGuid& HullId, const FName& ColumnId);

	// The generic Rename chord renames the active hull; other keys go on.
	FReply OnKeyDown(const FGeometry& MyGeometry, const FKeyEvent& InKeyEvent) override;

private:
	TSharedRef<SHeaderRow> MakeHeaderRow();
	TSharedRef<ITableRow> OnGenerateRow(TSharedPtr<FGuid> Item, const TSharedRef<STableViewBase>& OwnerTable);
	void OnSelectionChanged(TSharedPtr<FGuid> Item, ESelectInfo::Type SelectInfo);
	TSharedPtr<SWidget> OnContextMenuOpening();
	void SyncSelectionFromSource();

	TSharedPtr<ITWHullListSource> HullSource;
	bool bHideScrollBar = false;
	TArray<TSharedPtr<FGuid>> Items;
	TSharedPtr<SListView<TSharedPtr<FGuid>>> ListView;
	TSharedPtr<SHeaderRow> HeaderRow;
	TMap<FName, float> ColumnWidths;
	float ScrollBarAllowance = 0.0f;
	float HeaderSplitterSize = 0.0f;
	TMap<FGuid, TWeakPtr<SInlineEditableTextBlock>> NameEditors;
	bool bSyncingSelection = false;
};

// One hull's row: the engine's multi-column row whose cells come from the list (through ColumnGenerator).
class STWHullRow : public SMultiColumnTableRow<TSharedPtr<FGuid>>
{
public:
	SLATE_BEGIN_ARGS(STWHullRow) {}
	SLATE_END_ARGS()

	void Construct(const FArguments& InArgs, const TSharedRef<STableViewBase>& InOwnerTable, const FTableRowArgs& InRowArgs,
				   TFunction<TSharedRef<SWidget>(const FName&)> InColumnGenerator);
	TSharedRef<SWidget> GenerateWidgetForColumn(const FName& ColumnId) override;

private:
	TFunction<TSharedRef<SWidget>(const FName&)> ColumnGenerator;
};
