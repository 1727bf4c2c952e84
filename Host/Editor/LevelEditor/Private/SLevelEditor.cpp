/*
 * Lays out the level editor's tabs and keeps them in step with the selection and the active modes.
 * Construct makes sure there is a world, registers the tab spawners, subscribes to the two global
 * events and then restores the layout, which runs the spawners and so fills Viewport and
 * DetailsView. From then on selection changes feed the details view and mode changes rebuild the
 * tool box. The destructor unsubscribes before it takes the tabs apart, so no event reaches a
 * half-closed editor.
 */
#include "SLevelEditor.h"

#include "LevelEditorContentBrowser.h"
#include "ContentBrowserModule.h"
#include "SAssetPicker.h"
#include "EditorModeManager.h"
#include "LevelEditorViewport.h"
#include "Engine/World.h"
#include "Editor.h"
#include "Framework/Commands/GenericCommands.h"
#include "Framework/Commands/UICommandList.h"
#include "Framework/MultiBox/MultiBoxBuilder.h"
#include "Tools/UEdMode.h"
#include "Toolkits/BaseToolkit.h"
#include "Widgets/Layout/SBox.h"
#include "Widgets/SBoxPanel.h"
#include "Framework/Docking/TabManager.h"
#include "IDetailsView.h"
#include "Modules/ModuleManager.h"
#include "PropertyEditorModule.h"
#include "SLevelViewport.h"
#include "Selection.h"
#include "Templates/Casts.h"
#include "UObject/UObjectGlobals.h"
#include "Widgets/Docking/SDockTab.h"

#define LOCTEXT_NAMESPACE "LevelEditor"


// Each id links a spawner in RegisterTabSpawners to its place in the layout, so both must use the
// same one.
const FName SLevelEditor::ViewportTabId(TEXT("LevelEditorViewport"));
const FName SLevelEditor::ContentBrowserTabId(TEXT("ContentBrowserTab1"));
const FName SLevelEditor::DetailsTabId(TEXT("LevelEditorSelectionDetails"));
const FName SLevelEditor::ToolBoxTabId(TEXT("LevelEditorToolBox"));

SLevelEditor::SLevelEditor() = default;

SLevelEditor::~SLevelEditor()
{
	// Both events belong to global objects that outlive this widget.
	USelection::SelectionChangedEvent.Remove(SelectionChangedHandle);
	GLevelEditorModeTools().OnEditorModeIDChanged().Remove(ModeChangedHandle);
	// Set only if Construct created the world; a world that was already there is left to its
	// owner.
	if (LevelWorld)
	{
		// GWorld may have been pointed at another world since, and that one must not be cleared.
		if (GWorld == LevelWorld)
			GWorld = nullptr;
		LevelWorld->RemoveFromRoot();
	}
	if (TabManager)
	{
		// The spawners for the viewport, tool box and details capture this as a raw pointer, so
		// they must be unregistered before the widget is gone.
		TabManager->CloseAllAreas();
		TabManager->UnregisterAllTabSpawners();
	}
	// The viewport's client draws the scene, so it goes first.
	Viewport.Reset();
	DetailsView.Reset();
	TabManager.Reset();
	// Lets go of the docking widgets here instead of later in the base class destructor.
	ChildSlot.DetachWidget();
}

void SLevelEditor::Construct(const FArguments&, const TSharedRef<SDockTab>& OwnerTab, const TSharedPtr<SWindow>& OwnerWindow)
{
	// The level viewport shows the editor's world, the level the user fills; a new editor gets an empty one.
	if (!GWorld)
	{
		LevelWorld =
			UWorld::CreateWorld(EWorldType::Editor, MakeUniqueObjectName(nullptr, UWorld::StaticClass(), TEXT("Untitled")));
		// LevelWorld is a raw pointer in a Slate widget, which the garbage collector does not see.
		// The root set keeps the world alive until the destructor removes it.
		LevelWorld->AddToRoot();
		GWorld = LevelWorld;
	}
	TabManager = FGlobalTabmanager::Get()->NewTabManager(OwnerTab);
	// Must come before RestoreFrom, which looks up a spawner for each tab it opens.
	RegisterTabSpawners();
	// AddSP needs the widget to be owned by a shared pointer already, which holds here but not in
	// the constructor.
	SelectionChangedHandle = USelection::SelectionChangedEvent.AddSP(this, &SLevelEditor::OnSelectionChanged);
	ModeChangedHandle = GLevelEditorModeTools().OnEditorModeIDChanged().AddSP(this, &SLevelEditor::OnEditorModeIDChanged);
	// The generic commands are shared by the whole process, so they are registered only if nobody
	// has done so.
	if (!FGenericCommands::IsRegistered())
		FGenericCommands::Register();
	LevelEditorCommands = MakeShared<FUICommandList>();
	LevelEditorCommands->MapAction(FGenericCommands::Get().Undo,
								   FExecuteAction::CreateLambda([] { GEditor->UndoTransaction(); }));
	LevelEditorCommands->MapAction(FGenericCommands::Get().Redo,
								   FExecuteAction::CreateLambda([] { GEditor->RedoTransaction(); }));

	// The engine's default level editor layout: the viewport with the details on its right, the Content Browser
	// along the bottom. The right column is wide enough for a mode's panel and its hull list at 1280 x 720.
	const TSharedRef<FTabManager::FLayout> Layout =
		FTabManager::NewLayout(TEXT("LevelEditor_Layout"))
			->AddArea(FTabManager::NewPrimaryArea()
						  ->SetOrientation(Orient_Vertical)
						  ->Split(FTabManager::NewSplitter()
									  ->SetOrientation(Orient_Horizontal)
									  ->SetSizeCoefficient(0.7f)
									  ->Split(FTabManager::NewStack()->SetSizeCoefficient(0.6f)->SetHideTabWell(true)->AddTab(
										  ViewportTabId, ETabState::OpenedTab))
									  ->Split(FTabManager::NewStack()
												  ->SetSizeCoefficient(0.4f)
												  ->AddTab(ToolBoxTabId, ETabState::ClosedTab)
												  ->AddTab(DetailsTabId, ETabState::OpenedTab)))
						  ->Split(FTabManager::NewStack()->SetSizeCoefficient(0.3f)->AddTab(ContentBrowserTabId,
																							ETabState::OpenedTab)));
	// Spawns the opened tabs; the closed tool box only keeps its place beside Details. At 1280 x
	// 720 the right column gets about 0.4 * 1280 = 512 units of width and the bottom row about 0.3
	// * 720 = 216 of height.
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
									 // Viewport always refers to the most recently spawned tab's
									 // widget. The null scene makes it show GWorld.
									 Viewport = SNew(SLevelViewport, nullptr);
									 return SNew(SDockTab).Label(LOCTEXT("ViewportTab", "Viewport 1"))[Viewport.ToSharedRef()];
								 }))
		.SetDisplayName(LOCTEXT("ViewportTab", "Viewport 1"));

	TabManager
		->RegisterTabSpawner(ToolBoxTabId,
							 FOnSpawnTab::CreateLambda(
								 [this](const FSpawnTabArgs&)
								 {
									 // RefreshToolBox usually has made and filled this box before
									 // it invokes the tab; an empty one is made only if the tab is
									 // opened without it.
									 if (!ToolBoxContent)
										 ToolBoxContent = SNew(SBox);
									 return SNew(SDockTab).Label(LOCTEXT("ToolBoxTab", "Modes"))[ToolBoxContent.ToSharedRef()];
								 }))
		.SetDisplayName(LOCTEXT("ToolBoxTab", "Modes"));

	TabManager
		->RegisterTabSpawner(DetailsTabId,
							 FOnSpawnTab::CreateLambda(
								 [this](const FSpawnTabArgs&)
								 {
									 FPropertyEditorModule& PropertyEditor =
										 FModuleManager::LoadModuleChecked<FPropertyEditorModule>(TEXT("PropertyEditor"));
									 FDetailsViewArgs Args;
									 Args.NameAreaSettings = FDetailsViewArgs::ObjectsUseNameArea;
									 // Until this tab has been spawned DetailsView is null, which
									 // OnSelectionChanged checks for.
									 DetailsView = PropertyEditor.CreateDetailView(Args);
									 return SNew(SDockTab).Label(LOCTEXT("DetailsTab", "Details"))[DetailsView.ToSharedRef()];
								 }))
		.SetDisplayName(LOCTEXT("DetailsTab", "Details"));

	TabManager
		->RegisterTabSpawner(ContentBrowserTabId, FOnSpawnTab::CreateLambda(
													  [](const FSpawnTabArgs&)
													  {
														  const TSharedRef<SAssetPicker> Browser =
															  LevelEditorContentBrowser::MakeContentBrowser();
														  const TSharedRef<SDockTab> Tab =
															  SNew(SDockTab).Label(LOCTEXT("ContentBrowserTab", "Content Browser"))[Browser];
														  // Registration needs both the picker and its tab, so
														  // it happens here, where both exist.
														  FModuleManager::LoadModuleChecked<FContentBrowserModule>(TEXT("ContentBrowser"))
															  .Get()
															  .RegisterContentBrowser(Browser, Tab);
														  return Tab;
													  }))
		.SetDisplayName(LOCTEXT("ContentBrowserTab", "Content Browser"));
}

void SLevelEditor::Tick(const FGeometry& AllottedGeometry, const double InCurrentTime, const float InDeltaTime)
{
	SCompoundWidget::Tick(AllottedGeometry, InCurrentTime, InDeltaTime);
	// Passes the globally current level viewport client, which need not be the one in this
	// widget's Viewport.
	GLevelEditorModeTools().Tick(GCurrentLevelEditingViewportClient, InDeltaTime);
}

FReply SLevelEditor::OnKeyDown(const FGeometry& MyGeometry, const FKeyEvent& InKeyEvent)
{
	for (UEdMode* Mode : GLevelEditorModeTools().GetActiveScriptableModes())
	{
		// Modes hold their toolkit for us as a weak pointer; a mode without a living toolkit is
		// passed over. The first toolkit that handles the key ends the search.
		const TSharedPtr<FModeToolkit> ModeToolkit = Mode ? Mode->GetToolkit().Pin() : nullptr;
		if (ModeToolkit && ModeToolkit->GetToolkitCommands()->ProcessCommandBindings(InKeyEvent))
			return FReply::Handled();
	}
	if (LevelEditorCommands && LevelEditorCommands->ProcessCommandBindings(InKeyEvent))
		return FReply::Handled();
	// A key left unhandled here bubbles up to the main window, whose commands include Save All.
	return SCompoundWidget::OnKeyDown(MyGeometry, InKeyEvent);
}

void SLevelEditor::OnEditorModeIDChanged(const FEditorModeID&, bool)
{
	// The arguments are not needed: entering and leaving a mode both rebuild the panel from the
	// modes active now.
	RefreshToolBox();
}

void SLevelEditor::RefreshToolBox()
{
	TSharedPtr<FModeToolkit> Toolkit;
	for (UEdMode* Mode : GLevelEditorModeTools().GetActiveScriptableModes())
	{
		const TSharedPtr<FModeToolkit> ModeToolkit = Mode ? Mode->GetToolkit().Pin() : nullptr;
		// The first active mode with inline content gets the panel; toolkits without any are
		// skipped.
		if (ModeToolkit && ModeToolkit->GetInlineContent())
		{
			Toolkit = ModeToolkit;
			break;
		}
	}
	if (!Toolkit)
	{
		// Looks for a live tab only, so that none is spawned just to be closed. Dropping the
		// content also releases the widgets of the mode that ended.
		if (const TSharedPtr<SDockTab> Tab = TabManager ? TabManager->FindExistingLiveTab(FTabId(ToolBoxTabId)) : nullptr)
			Tab->RequestCloseTab();
		ToolBoxContent.Reset();
		return;
	}
	const TSharedRef<SVerticalBox> Box = SNew(SVerticalBox);
	TArray<FName> Palettes;
	Toolkit->GetToolPaletteNames(Palettes);
	for (const FName& Palette : Palettes)
	{
		// Each palette becomes a toolbar of its own height, stacked in order; the inline content
		// below takes the remaining space.
		FUniformToolBarBuilder Builder(Toolkit->GetToolkitCommands(), FMultiBoxCustomization::None);
		Toolkit->BuildToolPalette(Palette, Builder);
		Box->AddSlot().AutoHeight()[Builder.MakeWidget()];
	}
	Box->AddSlot().FillHeight(1.0f)[Toolkit->GetInlineContent().ToSharedRef()];
	if (!ToolBoxContent)
		ToolBoxContent = SNew(SBox);
	// Filled before the tab is invoked, because a newly spawned tab shows this same box. If the
	// tab is already open, its content is swapped in place.
	ToolBoxContent->SetContent(Box);
	if (const TSharedPtr<SDockTab> Tab = TabManager ? TabManager->TryInvokeTab(FTabId(ToolBoxTabId)) : nullptr)
		Tab->SetLabel(Toolkit->GetBaseToolkitName());
}

void SLevelEditor::OnSelectionChanged(UObject* Selection)
{
	// Anything other than a selection set casts to null and leaves the details as they are.
	const USelection* Selected = Cast<USelection>(Selection);
	if (!DetailsView || !Selected)
		return;
	TArray<UObject*> Objects;
	for (int32 Index = 0; Index < Selected->Num(); ++Index)
		if (UObject* Object = Selected->GetSelectedObject(Index))
			Objects.Add(Object);
	// An empty selection passes an empty array, which clears the view.
	DetailsView->SetObjects(Objects);
}

#undef LOCTEXT_NAMESPACE
