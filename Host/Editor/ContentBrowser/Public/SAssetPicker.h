// SAssetPicker: the assets of the registry that pass a picker configuration, one row each (class icon and name),
// sorted by name. A click selects a row (OnAssetSelected), Ctrl+click, Shift+click and Ctrl+A select several as the
// configuration's selection mode allows, a double click also reports OnAssetDoubleClicked, Enter reports the
// selection (OnAssetEnterPressed); a right-click on a selected row keeps the selection for its context menu. Made by
// IContentBrowserSingleton::CreateAssetPicker; public in this host so that tests and scripts can reach its rows.
#pragma once

#include "IContentBrowserSingleton.h"
#include "Widgets/SCompoundWidget.h"

class SVerticalBox;

class CONTENTBROWSER_API SAssetPicker : public SCompoundWidget
{
public:
	SLATE_BEGIN_ARGS(SAssetPicker) {}
	SLATE_ARGUMENT(FAssetPickerConfig, AssetPickerConfig)
	SLATE_END_ARGS()

	void Construct(const FArguments& InArgs);

	// Reads the registry again and rebuilds the rows; the selection is kept when its asset is still listed.
	void RefreshAssetView();
	// The listed assets in row order; an empty entry is the "None" row.
	const TArray<FAssetData>& GetAssets() const { return Assets; }
	TSharedRef<SWidget> GetRowWidget(int32 RowIndex) const { return Rows[RowIndex]; }
	// The selected assets in row order (the "None" row is never among them).
	TArray<FAssetData> GetSelectedAssets() const;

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
	TArray<int32> SelectedRows;	  // ascending
	int32 AnchorRow = INDEX_NONE; // the row a Shift+click selects from
};
