// SAssetPicker: a search box over the assets of the registry that pass a picker configuration, one row each (class
// icon and name), sorted by name; the rows are those whose name holds the search text (ignoring case), and when none
// is left the configuration's warning text says so. A click selects a row (OnAssetSelected), Ctrl+click, Shift+click and Ctrl+A select several as the
// configuration's selection mode allows, a double click also reports OnAssetDoubleClicked, Enter reports the
// selection (OnAssetEnterPressed); a right-click on a selected row keeps the selection for its context menu. Made by
// IContentBrowserSingleton::CreateAssetPicker; public in this host so that tests and scripts can reach its rows.
#pragma once

#include "IContentBrowserSingleton.h"
#include "Widgets/SCompoundWidget.h"

class SEditableTextBox;
class SScrollBox;
class SVerticalBox;

class CONTENTBROWSER_API SAssetPicker : public SCompoundWidget
{
public:
	SLATE_BEGIN_ARGS(SAssetPicker) {}
	SLATE_ARGUMENT(FAssetPickerConfig, AssetPickerConfig)
	// Host: a widget at the start of the search row (the Content Browser's Add button).
	SLATE_ARGUMENT(TSharedPtr<SWidget>, SearchRowLeading)
	SLATE_END_ARGS()

	void Construct(const FArguments& InArgs);

	// Reads the registry again and rebuilds the rows; the selection is kept when its asset is still listed.
	void RefreshAssetView();
	// The listed assets in row order; an empty entry is the "None" row.
	const TArray<FAssetData>& GetAssets() const { return Assets; }
	TSharedRef<SWidget> GetRowWidget(int32 RowIndex) const { return Rows[RowIndex]; }
	// The selected assets in row order (the "None" row is never among them).
	TArray<FAssetData> GetSelectedAssets() const;
	// The rows are the assets whose name holds Text, ignoring case (all for an empty text), and the search box shows
	// Text; the selection is kept where its assets are still listed.
	void SetSearchText(const FText& Text);
	FText GetSearchText() const { return SearchText; }
	// Whether the rows are empty and the warning text shows in their place.
	bool IsShowingWarning() const;
	// Selects the rows of the assets that are listed, in row order; the others are ignored.
	void SetSelectedAssets(const TArray<FAssetData>& InAssets);
	// Scrolls the rows so that the first selected row is in view (nothing without a selection).
	void ScrollSelectionIntoView();

	virtual bool SupportsKeyboardFocus() const override { return true; }
	virtual FReply OnKeyDown(const FGeometry& MyGeometry, const FKeyEvent& InKeyEvent) override;

	// ---- Called by the rows ----
	// Selects only this row.
	void SelectRow(int32 RowIndex);
	// A left click on the row with these modifier keys.
	void ClickRow(int32 RowIndex, bool bControl, bool bShift);
	void DoubleClickRow(int32 RowIndex);
	// Selects the row and opens the configuration's context menu at the screen position.
	void OpenContextMenu(int32 RowIndex, const FVector2D& ScreenPosition);
	bool IsRowSelected(int32 RowIndex) const { return SelectedRows.Contains(RowIndex); }

private:
	void CollectAssets(TArray<FAssetData>& OutAssets) const;

	FAssetPickerConfig Config;
	TArray<FAssetData> Assets;
	TArray<TSharedRef<SWidget>> Rows;
	TSharedPtr<SVerticalBox> RowBox;
	TSharedPtr<SScrollBox> RowScroll;
	TSharedPtr<SEditableTextBox> SearchBox;
	FText SearchText;
	TArray<int32> SelectedRows;	  // ascending
	int32 AnchorRow = INDEX_NONE; // the row a Shift+click selects from
};
