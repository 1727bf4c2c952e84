/*
 * Builds an asset picker and wires its double click, context menu and Add button to the engine's
 * asset tools. Opening the Add menu collects the usable factories afresh; choosing an entry runs
 * CreateNewAsset, then refreshes the picker and selects the result. The menu reaches the picker
 * only through a weak pointer, so asset creation does not depend on the picker still being there.
 */
#include "LevelEditorContentBrowser.h"

#include "AssetRegistry/IAssetRegistry.h"
#include "ContentBrowserMenuContexts.h"
#include "Factories/Factory.h"
#include "Framework/MultiBox/MultiBoxBuilder.h"
#include "IAssetTools.h"
#include "IContentBrowserSingleton.h"
#include "Misc/PackageName.h"
#include "SAssetPicker.h"
#include "Styling/AppStyle.h"
#include "Subsystems/AssetEditorSubsystem.h"
#include "ToolMenus.h"
#include "UObject/Package.h"
#include "UObject/UObjectIterator.h"
#include "Widgets/Images/SImage.h"
#include "Widgets/Input/SComboButton.h"
#include "Widgets/SBoxPanel.h"
#include "Widgets/Text/STextBlock.h"

#define LOCTEXT_NAMESPACE "ContentBrowser"

DEFINE_LOG_CATEGORY_STATIC(LogLevelEditorContentBrowser, Log, All);

namespace LevelEditorContentBrowser
{
namespace
{
// The folder that new assets go to.
const TCHAR* const NewAssetFolder = TEXT("/Game");

// The Content Browser's menu of the selected assets: "ContentBrowser.AssetContextMenu.<Class>" of the first asset's
// class, with the selection in its context.
TSharedPtr<SWidget> MakeAssetContextMenu(const TArray<FAssetData>& SelectedAssets)
{
	UToolMenus* ToolMenus = UToolMenus::Get();
	// Returning null means no menu is shown, as for a click where no asset is selected.
	if (SelectedAssets.IsEmpty() || !SelectedAssets[0].IsValid() || !ToolMenus)
		return nullptr;
	UContentBrowserAssetContextMenuContext* Context = NewObject<UContentBrowserAssetContextMenuContext>();
	Context->SelectedAssets = SelectedAssets;
	// The first asset alone decides the menu: if it is a StaticMesh, the name is
	// "ContentBrowser.AssetContextMenu.StaticMesh", even when assets of other classes are selected
	// with it.
	const FName MenuName(
		*(FString(TEXT("ContentBrowser.AssetContextMenu.")) + SelectedAssets[0].AssetClassPath.GetAssetName().ToString()));
	return ToolMenus->GenerateWidget(MenuName, FToolMenuContext(Context));
}

// The factories that offer themselves for new assets, by display name.
TArray<UClass*> GetNewAssetFactories()
{
	TArray<UClass*> Factories;
	// Visits the classes loaded at this moment, so a factory from a module loaded later appears
	// the next time the menu is opened.
	for (TObjectIterator<UClass> It; It; ++It)
	{
		UClass* Class = *It;
		// Abstract classes are left out because CreateNewAsset has to instantiate the class it is
		// given.
		if (Class->IsChildOf(UFactory::StaticClass()) && !Class->HasAnyClassFlags(CLASS_Abstract))
		{
			const UFactory* Default = Cast<UFactory>(Class->GetDefaultObject());
			// The class default object answers these questions without creating a factory. A
			// supported class is required because CreateNewAsset reads its name.
			if (Default && Default->ShouldShowInNewMenu() && Default->GetSupportedClass())
				Factories.Add(Class);
		}
	}
	// TArray sorts pointers by the objects they point to, hence the references. The casts cannot
	// give null, since only UFactory classes were added.
	Factories.Sort([](const UClass& A, const UClass& B)
				   {
					   return Cast<UFactory>(A.GetDefaultObject())->GetDisplayName().ToString() <
							  Cast<UFactory>(B.GetDefaultObject())->GetDisplayName().ToString();
				   });
	return Factories;
}

TSharedRef<SWidget> MakeAddMenu(TWeakPtr<SAssetPicker> WeakPicker)
{
	FMenuBuilder Menu(true, nullptr);
	Menu.BeginSection(TEXT("ContentBrowserNewAdvancedAsset"), LOCTEXT("CreateAdvancedAssetHeading", "Create Advanced Asset"));
	for (UClass* FactoryClass : GetNewAssetFactories())
	{
		const UFactory* Default = Cast<UFactory>(FactoryClass->GetDefaultObject());
		Menu.AddMenuEntry(Default->GetDisplayName(),
						  FText::Format(LOCTEXT("NewAssetTip", "Creates a new {0} in {1}."), Default->GetDisplayName(),
										FText::FromString(NewAssetFolder)),
						  FSlateIcon(), FUIAction(FExecuteAction::CreateLambda(
											[FactoryClass, WeakPicker]
											{
												// The asset is created first, so it exists even if
												// the picker has closed since; only the refresh and
												// the selection are skipped then.
												UObject* Asset = CreateNewAsset(FactoryClass);
												const TSharedPtr<SAssetPicker> Picker = WeakPicker.Pin();
												if (!Asset || !Picker)
													return;
												// The list was filled before the asset existed, so
												// it is refreshed before the asset is selected in
												// it.
												Picker->RefreshAssetView();
												Picker->SetSelectedAssets({IAssetRegistry::GetChecked().GetAssetByObjectPath(
													FSoftObjectPath(Asset->GetPathName()))});
											})));
	}
	Menu.EndSection();
	return Menu.MakeWidget();
}
} // namespace

UObject* CreateNewAsset(UClass* FactoryClass)
{
	// The factory is only a helper for this call, so it lives in the transient package and is not
	// saved with the asset.
	UFactory* Factory = NewObject<UFactory>(GetTransientPackage(), FactoryClass);
	UClass* AssetClass = Factory->GetSupportedClass();
	FString PackageName;
	FString AssetName;
	IAssetTools& AssetTools = IAssetTools::Get();
	// For the class Material the base is "/Game/NewMaterial". If that name is taken, a number is
	// added, and PackageName and AssetName receive the free name.
	AssetTools.CreateUniqueAssetName(FString(NewAssetFolder) + TEXT("/New") + AssetClass->GetName(), TEXT(""), PackageName,
									 AssetName);
	UObject* Asset = AssetTools.CreateAsset(AssetName, FPackageName::GetLongPackagePath(PackageName), AssetClass, Factory);
	if (!Asset)
	{
		UE_LOG(LogLevelEditorContentBrowser, Warning, TEXT("The factory %s could not create %s."), *FactoryClass->GetName(),
			   *PackageName);
		return nullptr;
	}
	UE_LOG(LogLevelEditorContentBrowser, Display, TEXT("Created %s."), *Asset->GetPathName());
	// Here the factory decides whether its new asset opens in an editor at once; this happens
	// before the Add menu selects the asset.
	if (Factory->bEditAfterNew)
		UAssetEditorSubsystem::Get()->OpenEditorForAsset(Asset);
	return Asset;
}

TSharedRef<SAssetPicker> MakeContentBrowser()
{
	FAssetPickerConfig Config;
	Config.Filter.PackagePaths.Add(TEXT("/Game"));
	Config.Filter.bRecursivePaths = true;
	Config.InitialAssetViewType = EAssetViewType::List;
	Config.AssetShowWarningText = LOCTEXT("EmptyContent", "This folder is empty. Use Add to create an asset.");
	Config.OnAssetDoubleClicked = FOnAssetDoubleClicked::CreateLambda(
		[](const FAssetData& Asset)
		{
			// GetAsset loads the asset if needed and gives null when that fails, in which case the
			// double click does nothing.
			if (UObject* Object = Asset.GetAsset())
				UAssetEditorSubsystem::Get()->OpenEditorForAsset(Object);
		});
	Config.OnGetAssetContextMenu = FOnGetAssetContextMenu::CreateStatic(&MakeAssetContextMenu);
	const TSharedRef<SComboButton> AddButton = SNew(SComboButton).HasDownArrow(false).ButtonContent()
		[SNew(SHorizontalBox) + SHorizontalBox::Slot().AutoWidth().VAlign(VAlign_Center).Padding(0.0f, 0.0f, 4.0f, 0.0f)
									[SNew(SImage).Image(FAppStyle::GetBrush("Icons.Plus"))] +
		 SHorizontalBox::Slot().AutoWidth().VAlign(VAlign_Center)[SNew(STextBlock).Text(LOCTEXT("AddButton", "Add"))]];
	const TSharedRef<SAssetPicker> Picker = SNew(SAssetPicker).AssetPickerConfig(Config).SearchRowLeading(AddButton);
	// Set only now because the picker takes the button while it is being built. A strong capture
	// would form a cycle, picker to button to lambda to picker, and neither would be freed.
	AddButton->SetOnGetMenuContent(FOnGetContent::CreateLambda([WeakPicker = TWeakPtr<SAssetPicker>(Picker)]
																{ return MakeAddMenu(WeakPicker); }));
	return Picker;
}
} // namespace LevelEditorContentBrowser

#undef LOCTEXT_NAMESPACE
