// IContentBrowserSingleton: what other editors ask of the content browser. A sync selects the assets in the Content
// Browser the level editor registered (its tab and window brought to the front when asked), and is recorded (and logged) so that
// a test or script can see what was asked; asset pickers are real widgets.
#pragma once

#include "AssetRegistry/ARFilter.h"
#include "ContentBrowserDelegates.h"
#include "CoreMinimal.h"
#include "Framework/Views/ITypedTableView.h"
#include "Misc/Attribute.h"

class SAssetPicker;
class SDockTab;
class SWidget;
class UObject;

namespace EAssetViewType
{
enum Type
{
	List,
	Tile,
	Column,
	MAX
};
} // namespace EAssetViewType

struct FAssetPickerConfig
{
	// Which assets the picker lists (the assets of the registry that pass it, sorted by name).
	FARFilter Filter;
	FOnAssetSelected OnAssetSelected;
	FOnAssetDoubleClicked OnAssetDoubleClicked;
	FOnAssetEnterPressed OnAssetEnterPressed;
	FOnShouldFilterAsset OnShouldFilterAsset;
	// A right-click on a row selects it and opens this menu.
	FOnGetAssetContextMenu OnGetAssetContextMenu;
	// Selected when the picker opens, when listed.
	FAssetData InitialAssetSelection;
	EAssetViewType::Type InitialAssetViewType = EAssetViewType::Tile;
	// Adds a "None" row that selects an empty asset.
	bool bAllowNullSelection = false;
	// Shown in place of the rows when no asset passes the filter and the search text; empty: "No assets found.".
	TAttribute<FText> AssetShowWarningText;
	// Multi: Ctrl+click adds or removes a row, Shift+click selects the rows from the last clicked one, Ctrl+A selects
	// every asset; otherwise a click selects one row.
	ESelectionMode::Type SelectionMode = ESelectionMode::Multi;
};

// Host: one sync of the browser, as asked.
struct FContentBrowserSyncRecord
{
	TArray<FAssetData> Assets;
	bool bAllowLockedBrowsers = false;
	bool bFocusContentBrowser = true;
	FName InstanceName;
	bool bNewSpawnBrowser = false;
};

class IContentBrowserSingleton
{
public:
	virtual ~IContentBrowserSingleton() = default;

	virtual TSharedRef<SWidget> CreateAssetPicker(const FAssetPickerConfig& AssetPickerConfig) = 0;
	// Selects the assets in the registered browser (invalid entries are dropped): a search text that hides one of
	// them is cleared, the view scrolls to the first, and with bFocusContentBrowser the browser's tab comes to the
	// front of its stack and its window becomes the active one.
	virtual void SyncBrowserToAssets(const TArray<FAssetData>& AssetDataList, bool bAllowLockedBrowsers = false,
									 bool bFocusContentBrowser = true, const FName& InstanceName = FName(),
									 bool bNewSpawnBrowser = false) = 0;
	virtual void SyncBrowserToAssets(const TArray<UObject*>& AssetList, bool bAllowLockedBrowsers = false,
									 bool bFocusContentBrowser = true, const FName& InstanceName = FName(),
									 bool bNewSpawnBrowser = false) = 0;

	// ---- Host ----
	// Every sync so far, oldest first.
	virtual const TArray<FContentBrowserSyncRecord>& GetSyncHistory() const = 0;
	// The assets of the last sync; empty before any.
	virtual TArray<FAssetData> GetLastSyncedAssets() const = 0;
	virtual void ClearSyncHistory() = 0;
	// The Content Browser that syncs select in (held weakly, with the tab that holds it; either may be null). A later
	// call replaces it.
	virtual void RegisterContentBrowser(const TSharedPtr<SAssetPicker>& Picker, const TSharedPtr<SDockTab>& ContainingTab) = 0;
	// The registered browser; null when none is registered or it is gone.
	virtual TSharedPtr<SAssetPicker> GetContentBrowser() const = 0;
};
