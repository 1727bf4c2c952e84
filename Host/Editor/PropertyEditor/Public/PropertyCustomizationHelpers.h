// SObjectPropertyEntryBox: an asset picker. The button shows the current asset's name ("None" without one); its
// menu lists the assets of AllowedClass (and subclasses) that the asset registry knows, sorted by path, plus "Clear"
// when AllowClear. Picking sets the PropertyHandle's value (when given) and calls OnObjectChanged with the asset
// (an empty FAssetData for Clear). The current asset comes from ObjectPath when bound or set, else from the handle.
#pragma once

#include "AssetRegistry/AssetData.h"
#include "CoreMinimal.h"
#include "PropertyHandle.h"
#include "Widgets/Input/SComboButton.h"

DECLARE_DELEGATE_OneParam(FOnSetObject, const FAssetData&);
DECLARE_DELEGATE_RetVal_OneParam(bool, FOnShouldFilterAsset, const FAssetData&);

class PROPERTYEDITOR_API SObjectPropertyEntryBox : public SCompoundWidget
{
public:
	SLATE_BEGIN_ARGS(SObjectPropertyEntryBox) : _AllowedClass(nullptr), _AllowClear(true) {}
	// Null allows every class.
	SLATE_ARGUMENT(UClass*, AllowedClass)
	SLATE_ARGUMENT(TSharedPtr<IPropertyHandle>, PropertyHandle)
	SLATE_ATTRIBUTE(FString, ObjectPath)
	SLATE_EVENT(FOnSetObject, OnObjectChanged)
	// Returns true for assets to leave out of the list.
	SLATE_EVENT(FOnShouldFilterAsset, OnShouldFilterAsset)
	SLATE_ARGUMENT(bool, AllowClear)
	SLATE_END_ARGS()

	void Construct(const FArguments& InArgs);

	// The assets the menu lists now.
	TArray<FAssetData> GetAssetOptions() const;
	// Picks the asset as a click in the menu does (an empty FAssetData clears).
	void SelectAsset(const FAssetData& AssetData);
	// The path the box shows ("" for none).
	FString GetCurrentObjectPath() const;

private:
	TSharedRef<SWidget> MakeMenu();
	FText GetCurrentAssetName() const;

	UClass* AllowedClass = nullptr;
	TSharedPtr<IPropertyHandle> PropertyHandle;
	TAttribute<FString> ObjectPath;
	bool bHasObjectPath = false;
	FOnSetObject OnObjectChanged;
	FOnShouldFilterAsset OnShouldFilterAsset;
	bool bAllowClear = true;
	TSharedPtr<SComboButton> ComboButton;
};
