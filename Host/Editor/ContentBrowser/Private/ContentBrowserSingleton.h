// The host's content browser services (see IContentBrowserSingleton.h).
#pragma once

#include "IContentBrowserSingleton.h"

// Holds the sync history and weak links to the one registered browser, so requests can be recorded
// with no browser open.
class FContentBrowserSingleton : public IContentBrowserSingleton
{
public:
	virtual TSharedRef<SWidget> CreateAssetPicker(const FAssetPickerConfig& AssetPickerConfig) override;
	virtual void SyncBrowserToAssets(const TArray<FAssetData>& AssetDataList, bool bAllowLockedBrowsers,
									 bool bFocusContentBrowser, const FName& InstanceName, bool bNewSpawnBrowser) override;
	virtual void SyncBrowserToAssets(const TArray<UObject*>& AssetList, bool bAllowLockedBrowsers, bool bFocusContentBrowser,
									 const FName& InstanceName, bool bNewSpawnBrowser) override;

	// Refers to the live array: later syncs add to it and ClearSyncHistory empties it.
	virtual const TArray<FContentBrowserSyncRecord>& GetSyncHistory() const override { return SyncHistory; }
	virtual TArray<FAssetData> GetLastSyncedAssets() const override;
	virtual void ClearSyncHistory() override { SyncHistory.Reset(); }
	virtual void RegisterContentBrowser(const TSharedPtr<SAssetPicker>& Picker, const TSharedPtr<SDockTab>& ContainingTab) override;
	virtual TSharedPtr<SAssetPicker> GetContentBrowser() const override { return Browser.Pin(); }

private:
	// One record per sync, oldest first, growing until it is cleared.
	TArray<FContentBrowserSyncRecord> SyncHistory;
	// Weak, so this class does not keep a closed browser's widgets alive; Pin then gives null.
	TWeakPtr<SAssetPicker> Browser;
	TWeakPtr<SDockTab> BrowserTab;
};
