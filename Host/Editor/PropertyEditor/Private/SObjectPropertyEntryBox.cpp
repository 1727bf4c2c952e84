/*
 * Builds a button that shows the current asset's name and opens a menu of assets to pick from. The
 * displayed value is pulled on demand, from the ObjectPath attribute if one was supplied,
 * otherwise from the property handle's text form. Opening the menu queries the asset registry
 * through GetAssetOptions, and both the asset buttons and Clear end in SelectAsset, which writes
 * the handle and then notifies the owner. Construct must run first, since it stores the inputs the
 * other methods read.
 */
#include "AssetRegistry/IAssetRegistry.h"
#include "PropertyCustomizationHelpers.h"
#include "UObject/Class.h"
#include "UObject/SoftObjectPath.h"
#include "Widgets/Input/SButton.h"
#include "Widgets/Layout/SScrollBox.h"
#include "Widgets/Text/STextBlock.h"

#define LOCTEXT_NAMESPACE "PropertyEditor"

void SObjectPropertyEntryBox::Construct(const FArguments& InArgs)
{
	AllowedClass = InArgs._AllowedClass;
	PropertyHandle = InArgs._PropertyHandle;
	ObjectPath = InArgs._ObjectPath;
	// Decided once here: with an attribute supplied, the handle is no longer read for display,
	// even if the attribute yields an empty path. SelectAsset still writes to the handle.
	bHasObjectPath = ObjectPath.IsSet() || ObjectPath.IsBound();
	OnObjectChanged = InArgs._OnObjectChanged;
	OnShouldFilterAsset = InArgs._OnShouldFilterAsset;
	bAllowClear = InArgs._AllowClear;
	ChildSlot[SAssignNew(ComboButton, SComboButton)
				  .OnGetMenuContent(FOnGetContent::CreateLambda([this] { return MakeMenu(); }))
				  .ButtonContent()[SNew(STextBlock).Text_Lambda([this] { return GetCurrentAssetName(); })]];
}

FString SObjectPropertyEntryBox::GetCurrentObjectPath() const
{
	if (bHasObjectPath)
	{
		return ObjectPath.Get();
	}
	if (!PropertyHandle || !PropertyHandle->IsValidHandle())
	{
		return FString();
	}
	FString Text;
	// Differing values and failed reads also end up as an empty path, so callers can't tell them
	// from no asset.
	if (PropertyHandle->GetValueAsFormattedString(Text) != FPropertyAccess::Success || Text == TEXT("None"))
	{
		return FString();
	}
	// Class'Path' and "Path" forms both name the path.
	int32 Quote = INDEX_NONE;
	// Example: Texture2D'"/Game/A.A"' becomes "/Game/A.A"' here, the next loop strips the trailing
	// ' and ", and the last one strips the leading ", leaving /Game/A.A.
	if (Text.FindChar('\'', Quote))
	{
		Text = Text.Mid(Quote + 1);
	}
	while (!Text.IsEmpty() && (Text[Text.Len() - 1] == '\'' || Text[Text.Len() - 1] == '"'))
	{
		Text = Text.Left(Text.Len() - 1);
	}
	while (!Text.IsEmpty() && Text[0] == '"')
	{
		Text = Text.Mid(1);
	}
	return Text;
}

FText SObjectPropertyEntryBox::GetCurrentAssetName() const
{
	// Asked before the path is read, because GetCurrentObjectPath returns empty for differing
	// values and the button would then say None.
	if (PropertyHandle && !bHasObjectPath)
	{
		FString Unused;
		if (PropertyHandle->GetValueAsFormattedString(Unused) == FPropertyAccess::MultipleValues)
		{
			return LOCTEXT("MultipleValues", "Multiple Values");
		}
	}
	const FString Path = GetCurrentObjectPath();
	if (Path.IsEmpty())
	{
		return LOCTEXT("NoAsset", "None");
	}
	return FText::FromString(FSoftObjectPath(Path).GetAssetName());
}

TArray<FAssetData> SObjectPropertyEntryBox::GetAssetOptions() const
{
	TArray<FAssetData> Assets;
	IAssetRegistry* Registry = IAssetRegistry::Get();
	if (!Registry)
	{
		return Assets;
	}
	if (AllowedClass)
	{
		// The final true includes subclasses of AllowedClass.
		Registry->GetAssetsByClass(FTopLevelAssetPath(AllowedClass), Assets, true);
	}
	else
	{
		Registry->GetAllAssets(Assets);
	}
	if (OnShouldFilterAsset.IsBound())
	{
		Assets.RemoveAll([this](const FAssetData& Asset) { return OnShouldFilterAsset.Execute(Asset); });
	}
	return Assets;
}

void SObjectPropertyEntryBox::SelectAsset(const FAssetData& AssetData)
{
	if (ComboButton)
	{
		ComboButton->SetIsOpen(false);
	}
	if (PropertyHandle && PropertyHandle->IsValidHandle())
	{
		// A soft reference stores a path, so it is set from text without loading the asset. Other
		// properties need the object itself, and GetAsset loads it if necessary.
		if (CastField<FSoftObjectProperty>(PropertyHandle->GetProperty()))
		{
			PropertyHandle->SetValueFromFormattedString(AssetData.IsValid() ? AssetData.GetObjectPathString()
																			: FString(TEXT("None")));
		}
		else
		{
			PropertyHandle->SetValue(AssetData.IsValid() ? AssetData.GetAsset() : static_cast<UObject*>(nullptr));
		}
	}
	// Runs without a handle too, so a box given only ObjectPath and this delegate still reports
	// picks.
	OnObjectChanged.ExecuteIfBound(AssetData);
}

TSharedRef<SWidget> SObjectPropertyEntryBox::MakeMenu()
{
	TSharedRef<SScrollBox> List = SNew(SScrollBox);
	// The click handlers hold the box weakly, so the menu does not keep it alive, and a click
	// after it is gone does nothing.
	const TWeakPtr<SObjectPropertyEntryBox> Weak = StaticCastSharedRef<SObjectPropertyEntryBox>(AsShared());
	if (bAllowClear)
	{
		List->AddSlot()[SNew(SButton)
							.ButtonStyle(FAppStyle::Get(), "SimpleButton")
							.Text(LOCTEXT("Clear", "Clear"))
							.OnClicked_Lambda(
								[Weak]
								{
									if (const TSharedPtr<SObjectPropertyEntryBox> Box = Weak.Pin())
										Box->SelectAsset(FAssetData());
									return FReply::Handled();
								})];
	}
	// The array is a temporary that ends with the loop, so each handler captures its own copy of
	// Asset.
	for (const FAssetData& Asset : GetAssetOptions())
	{
		List->AddSlot()[SNew(SButton)
							.ButtonStyle(FAppStyle::Get(), "SimpleButton")
							.Text(FText::FromName(Asset.AssetName))
							.ToolTipText(FText::FromString(Asset.GetObjectPathString()))
							.OnClicked_Lambda(
								[Weak, Asset]
								{
									if (const TSharedPtr<SObjectPropertyEntryBox> Box = Weak.Pin())
										Box->SelectAsset(Asset);
									return FReply::Handled();
								})];
	}
	return List;
}

#undef LOCTEXT_NAMESPACE
