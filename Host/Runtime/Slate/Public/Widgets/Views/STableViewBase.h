// What list, tile and tree views share: the header row above the items, the virtualised items panel (only the rows
// of the lines in view exist; they are made again when the view scrolls, resizes or is refreshed, on the view's
// next tick), the scroll offset in lines with its scroll bar, the mouse wheel, clicks on empty space and the
// context menu.
#pragma once

#include "Framework/Views/ITypedTableView.h"
#include "Widgets/SCompoundWidget.h"

class SHeaderRow;
class SListPanel;

DECLARE_DELEGATE_RetVal(TSharedPtr<SWidget>, FOnContextMenuOpening);

class SLATE_API STableViewBase : public SCompoundWidget
{
public:
	virtual ~STableViewBase() override;

	const ETableViewMode::Type TableViewMode;

	// Null when the view shows no header.
	TSharedPtr<SHeaderRow> GetHeaderRow() const { return HeaderRow; }

	// Asks for the rows to be made again from the items on the next tick; rows of items still in view are kept.
	virtual void RequestListRefresh();
	// Drops every row, so every visible row is made again on the next tick.
	virtual void RebuildList() = 0;
	bool IsPendingRefresh() const { return bItemsNeedRefresh; }

	// [lines] The first line in view, fractional while a line is partly scrolled out.
	float GetScrollOffset() const { return float(ScrollOffset); }
	void SetScrollOffset(const float InScrollOffset);
	void ScrollToTop() { SetScrollOffset(0.0f); }
	void ScrollToBottom() { SetScrollOffset(GetMaxScrollOffset()); }
	// [lines] The largest offset, from the view's height and the height of the lines generated last.
	float GetMaxScrollOffset() const;
	// How many lines fit in the view, as last laid out (at least 1).
	float GetNumLinesInView() const;
	// Rows that exist now (only those in view).
	int32 GetNumGeneratedChildren() const;

	virtual bool SupportsKeyboardFocus() const override { return true; }
	virtual FReply OnMouseWheel(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent) override;
	virtual FReply OnMouseButtonDown(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent) override;
	virtual FReply OnMouseButtonUp(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent) override;

	// Called by the items panel each tick with its geometry: scrolls pending items into view and regenerates the
	// rows when anything changed.
	void OnItemsPanelTick(const FGeometry& PanelGeometry);

	// The scroll bar's thumb as fractions of the track: start and length; length 1 when everything is in view.
	FVector2D GetScrollBarThumb() const;

protected:
	explicit STableViewBase(ETableViewMode::Type InTableViewMode) : TableViewMode(InTableViewMode) {}

	// Builds the header, the items panel and the scroll bar. ItemWidth and ItemHeight [slate units] give tiles
	// their size (0: rows take their desired height).
	void ConstructChildren(const TSharedPtr<SHeaderRow>& InHeaderRow, EVisibility InScrollBarVisibility,
						   const FOnContextMenuOpening& InOnContextMenuOpening, bool bInClearSelectionOnClick,
						   float InItemWidth, float InItemHeight);

	virtual int32 GetNumItemsBeingObserved() const = 0;
	virtual int32 GetNumItemsPerLine() const { return 1; }
	// Fills the items panel with the rows of the lines in view, from the line of the scroll offset on; returns the
	// height of the first line made [slate units] (0 when none).
	virtual float ReGenerateItems(const FGeometry& PanelGeometry) = 0;
	// Moves the scroll offset so that an item asked to come into view is in view.
	virtual void ApplyPendingScrollIntoView() {}
	// A left click on no row.
	virtual void OnEmptySpaceClicked() = 0;

	int32 GetNumLines() const;
	// Moves the scroll offset the least so that the whole line is in view.
	void ScrollLineIntoView(int32 Line);

	TSharedPtr<SHeaderRow> HeaderRow;
	TSharedPtr<SListPanel> ItemsPanel;
	double ScrollOffset = 0.0;
	// [slate units] Height of a line as last generated; 0 before the first generation.
	float LineHeight = 0.0f;
	FVector2D ViewSize = FVector2D(0.0, 0.0);
	bool bItemsNeedRefresh = true;
	double GeneratedScrollOffset = -1.0;
	FVector2D GeneratedViewSize = FVector2D(-1.0, -1.0);
	float ItemWidth = 0.0f;
	float ItemHeight = 0.0f;
	FOnContextMenuOpening OnContextMenuOpening;
	bool bClearSelectionOnClick = true;
	EVisibility ScrollBarVisibility = EVisibility::Visible;

private:
	FDelegateHandle ColumnsChangedHandle;
};
