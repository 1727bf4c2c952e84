#include "SLevelEditor.h"

#include "ContentBrowserMenuContexts.h"
#include "ContentBrowserModule.h"
#include "Framework/Docking/TabManager.h"
#include "IDetailsView.h"
#include "Modules/ModuleManager.h"
#include "PreviewScene.h"
#include "PropertyEditorModule.h"
#include "SLevelViewport.h"
#include "Selection.h"
#include "Subsystems/AssetEditorSubsystem.h"
#include "Templates/Casts.h"
#include "ToolMenus.h"
#include "UObject/UObjectGlobals.h"
#include "Widgets/Docking/SDockTab.h"

#define LOCTEXT_NAMESPACE "LevelEditor"

namespace
{
// The Content Browser's menu of the selected assets: "ContentBrowser.AssetContextMenu.<Class>" of the first asset's
// class, with the selection in its context.
TSharedPtr<SWidget> MakeLevelEditorAssetContextMenu(const TArray<FAssetData>& SelectedAssets)
{
	UToolMenus* ToolMenus = UToolMenus::Get();
	if (SelectedAssets.IsEmpty() || !SelectedAssets[0].IsValid() || !ToolMenus)
		return nullptr;
	UContentBrowserAssetContextMenuContext* Context = NewObject<UContentBrowserAssetContextMenuContext>();
	Context->SelectedAssets = SelectedAssets;
	const FName MenuName(
		*(FString(TEXT("ContentBrowser.AssetContextMenu.")) + SelectedAssets[0].AssetClassPath.GetAssetName().ToString()));
	return ToolMenus->GenerateWidget(MenuName, FToolMenuContext(Context));
}
} // namespace

const FName SLevelEditor::ViewportTabId(TEXT("LevelEditorViewport"));
const FName SLevelEditor::ContentBrowserTabId(TEXT("ContentBrowserTab1"));
const FName SLevelEditor::DetailsTabId(TEXT("LevelEditorSelectionDetails"));

SLevelEditor::SLevelEditor() = default;

SLevelEditor::~SLevelEditor()
{
	USelection::SelectionChangedEvent.Remove(SelectionChangedHandle);
	if (TabManager)
	{
		TabManager->CloseAllAreas();
		TabManager->UnregisterAllTabSpawners();
	}
	// The viewport's client draws the scene, so it goes first.
	Viewport.Reset();
	DetailsView.Reset();
	TabManager.Reset();
	ChildSlot.DetachWidget();
	Scene.Reset();
}

void SLevelEditor::Construct(const FArguments&, const TSharedRef<SDockTab>& OwnerTab, const TSharedPtr<SWindow>& OwnerWindow)
{
	Scene = MakeUnique<FPreviewScene>(FPreviewScene::ConstructionValues().SetTransactional(false));
	TabManager = FGlobalTabmanager::Get()->NewTabManager(OwnerTab);
	RegisterTabSpawners();
	SelectionChangedHandle = USelection::SelectionChangedEvent.AddSP(this, &SLevelEditor::OnSelectionChanged);

	// The engine's default level editor layout: the viewport with the details on its right, the Content Browser
	// along the bottom.
	const TSharedRef<FTabManager::FLayout> Layout =
		FTabManager::NewLayout(TEXT("LevelEditor_Layout"))
			->AddArea(FTabManager::NewPrimaryArea()
						  ->SetOrientation(Orient_Vertical)
						  ->Split(FTabManager::NewSplitter()
									  ->SetOrientation(Orient_Horizontal)
									  ->SetSizeCoefficient(0.7f)
									  ->Split(FTabManager::NewStack()->SetSizeCoefficient(0.75f)->SetHideTabWell(true)->AddTab(
										  ViewportTabId, ETabState::OpenedTab))
									  ->Split(FTabManager::NewStack()->SetSizeCoefficient(0.25f)->AddTab(DetailsTabId,
																										 ETabState::OpenedTab)))
						  ->Split(FTabManager::NewStack()->SetSizeCoefficient(0.3f)->AddTab(ContentBrowserTabId,
																							ETabState::OpenedTab)));
	const TSharedPtr<SWidget> Content = TabManager->RestoreFrom(Layout, OwnerWindow);
	ChildSlot[Content.ToSharedRef()];
}

void SLevelEditor::RegisterTabSpawners()
{
	TabManager
		->RegisterTabSpawner(ViewportTabId,
							 FOnSpawnTab::CreateLambda(
								 [this](const FSpawnTabArgs&)
								 {
									 Viewport = SNew(SLevelViewport, Scene.Get());
									 return SNew(SDockTab).Label(LOCTEXT("ViewportTab", "Viewport 1"))[Viewport.ToSharedRef()];
								 }))
		.SetDisplayName(LOCTEXT("ViewportTab", "Viewport 1"));

	TabManager
		->RegisterTabSpawner(DetailsTabId,
							 FOnSpawnTab::CreateLambda(
								 [this](const FSpawnTabArgs&)
								 {
									 FPropertyEditorModule& PropertyEditor =
										 FModuleManager::LoadModuleChecked<FPropertyEditorModule>(TEXT("PropertyEditor"));
									 FDetailsViewArgs Args;
									 Args.NameAreaSettings = FDetailsViewArgs::ObjectsUseNameArea;
									 DetailsView = PropertyEditor.CreateDetailView(Args);
									 return SNew(SDockTab).Label(LOCTEXT("DetailsTab", "Details"))[DetailsView.ToSharedRef()];
								 }))
		.SetDisplayName(LOCTEXT("DetailsTab", "Details"));

	TabManager
		->RegisterTabSpawner(ContentBrowserTabId,
							 FOnSpawnTab::CreateLambda(
								 [](const FSpawnTabArgs&)
								 {
									 FAssetPickerConfig Config;
									 Config.Filter.PackagePaths.Add(TEXT("/Game"));
									 Config.Filter.bRecursivePaths = true;
									 Config.InitialAssetViewType = EAssetViewType::List;
									 Config.OnAssetDoubleClicked = FOnAssetDoubleClicked::CreateLambda(
										 [](const FAssetData& Asset)
										 {
											 if (UObject* Object = Asset.GetAsset())
												 UAssetEditorSubsystem::Get()->OpenEditorForAsset(Object);
										 });
									 Config.OnGetAssetContextMenu =
										 FOnGetAssetContextMenu::CreateStatic(&MakeLevelEditorAssetContextMenu);
									 FContentBrowserModule& ContentBrowser =
										 FModuleManager::LoadModuleChecked<FContentBrowserModule>(TEXT("ContentBrowser"));
									 return SNew(SDockTab).Label(LOCTEXT(
										 "ContentBrowserTab", "Content Browser"))[ContentBrowser.Get().CreateAssetPicker(Config)];
								 }))
		.SetDisplayName(LOCTEXT("ContentBrowserTab", "Content Browser"));
}

void SLevelEditor::OnSelectionChanged(UObject* Selection)
{
	const USelection* Selected = Cast<USelection>(Selection);
	if (!DetailsView || !Selected)
		return;
	TArray<UObject*> Objects;
	for (int32 Index = 0; Index < Selected->Num(); ++Index)
		if (UObject* Object = Selected->GetSelectedObject(Index))
			Objects.Add(Object);
	DetailsView->SetObjects(Objects);
}

#undef LOCTEXT_NAMESPACE
