// The context object of the Content Browser's asset context menus ("ContentBrowser.AssetContextMenu.<Class>"): the
// selected assets and whether they may be changed.
#pragma once

#include "AssetRegistry/AssetData.h"
#include "Templates/Casts.h"
#include "UObject/Object.h"
#include "ContentBrowserMenuContexts.generated.h"

UCLASS()
class CONTENTBROWSER_API UContentBrowserAssetContextMenuContext : public UObject
{
	GENERATED_BODY()

public:
	TArray<FAssetData> SelectedAssets;
	// False when a selected asset is read-only (a cooked or engine asset); menus then offer no edits.
	bool bCanBeModified = true;

	// The selected assets of class T (or a subclass), loaded; assets that cannot be loaded are skipped.
	template <typename T> TArray<T*> LoadSelectedObjects() const
	{
		TArray<T*> Objects;
		for (const FAssetData& Asset : SelectedAssets)
		{
			if (T* Object = Cast<T>(Asset.GetAsset()))
			{
				Objects.Add(Object);
			}
		}
		return Objects;
	}
};
