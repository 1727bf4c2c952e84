/*
 * Creates asset pickers and carries out requests to show assets in the content browser. Each sync
 * is first recorded in SyncHistory and logged, then applied to the registered picker if that still
 * exists. The overload for objects turns them into asset data and calls the other one, so both
 * leave the same kind of record.
 */
#include "ContentBrowserSingleton.h"

#include "AssetRegistry/IAssetRegistry.h"
#include "Logging/LogMacros.h"
#include "SAssetPicker.h"
#include "UObject/Object.h"
#include "Widgets/Docking/SDockTab.h"
#include "Widgets/SWindow.h"

DEFINE_LOG_CATEGORY_STATIC(LogContentBrowser, Log, All);

TSharedRef<SWidget> FContentBrowserSingleton::CreateAssetPicker(const FAssetPickerConfig& AssetPickerConfig)
{
	return SNew(SAssetPicker).AssetPickerConfig(AssetPickerConfig);
}

void FContentBrowserSingleton::SyncBrowserToAssets(const TArray<FAssetData>& AssetDataList, bool bAllowLockedBrowsers,
												   bool bFocusContentBrowser, const FName& InstanceName, bool bNewSpawnBrowser)
{
	FContentBrowserSyncRecord& Record = SyncHistory.AddDefaulted_GetRef();
	for (const FAssetData& Asset : AssetDataList)
	{
		// Drops the invalid data that the object overload gets for objects the registry does not
		// know.
		if (Asset.IsValid())
		{
			Record.Assets.Add(Asset);
		}
	}
	Record.bAllowLockedBrowsers = bAllowLockedBrowsers;
	Record.bFocusContentBrowser = bFocusContentBrowser;
	Record.InstanceName = InstanceName;
	Record.bNewSpawnBrowser = bNewSpawnBrowser;
	TArray<FString> Paths;
	for (const FAssetData& Asset : Record.Assets)
	{
		Paths.Add(Asset.GetObjectPathString());
	}
	UE_LOG(LogContentBrowser, Display, TEXT("Content Browser synced to %s"),
		   Paths.Num() ? *FString::Join(Paths, TEXT(", ")) : TEXT("nothing"));
	const TSharedPtr<SAssetPicker> Picker = Browser.Pin();
	// With no live browser the request still counts as the last sync, since it is already
	// recorded.
	if (!Picker)
	{
		return;
	}
	// The search is cleared only if the picker's assets lack at least one of those wanted: with
	// three wanted and one missing it goes, with all three there the user's text stays.
	if (Record.Assets.ContainsByPredicate([&Picker](const FAssetData& Asset) { return !Picker->GetAssets().Contains(Asset); }))
	{
		Picker->SetSearchText(FText::GetEmpty());
	}
	// Selecting comes after the search change and before the scroll, which works on the new
	// selection.
	Picker->SetSelectedAssets(Record.Assets);
	Picker->ScrollSelectionIntoView();
	const TSharedPtr<SDockTab> Tab = BrowserTab.Pin();
	if (bFocusContentBrowser && Tab)
	{
		Tab->ActivateInParent(ETabActivationCause::SetDirectly);
		if (const TSharedPtr<SWindow> Window = Tab->GetParentWindow())
		{
			Window->BringToFront();
		}
	}
}

void FContentBrowserSingleton::RegisterContentBrowser(const TSharedPtr<SAssetPicker>& Picker,
													  const TSharedPtr<SDockTab>& ContainingTab)
{
	// Replaces any earlier browser; null pointers leave none registered.
	Browser = Picker;
	BrowserTab = ContainingTab;
}

void FContentBrowserSingleton::SyncBrowserToAssets(const TArray<UObject*>& AssetList, bool bAllowLockedBrowsers,
												   bool bFocusContentBrowser, const FName& InstanceName, bool bNewSpawnBrowser)
{
	// Objects that are not assets (in no mounted package) have no entry to select.
	TArray<FAssetData> Assets;
	for (const UObject* Object : AssetList)
	{
		// Null objects are skipped: an asset, a null and an object outside the registry end up as
		// one recorded asset.
		if (Object)
		{
			Assets.Add(IAssetRegistry::GetChecked().GetAssetByObjectPath(FSoftObjectPath(Object->GetPathName())));
		}
	}
	SyncBrowserToAssets(Assets, bAllowLockedBrowsers, bFocusContentBrowser, InstanceName, bNewSpawnBrowser);
}

TArray<FAssetData> FContentBrowserSingleton::GetLastSyncedAssets() const
{
	// Empty both when nothing was synced and when the last sync held no valid asset.
	return SyncHistory.Num() > 0 ? SyncHistory.Last().Assets : TArray<FAssetData>();
}
