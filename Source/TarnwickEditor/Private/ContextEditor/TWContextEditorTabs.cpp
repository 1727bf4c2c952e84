// The four tabs of the context editor: the viewport with the status line, the bone or piece tree with the target or
// recipe controls, the collision details of the selected region and the generation settings.
#include "ContextEditor/TWContextEditorToolkit.h"

#include "AssetRegistry/AssetData.h"
#include "ContextEditor/STWContextViewport.h"
#include "ContextEditor/TWContextViewportClient.h"
#include "Editor/TWContextAssetEditor.h"
#include "GeometryCollection/GeometryCollectionObject.h"
#include "IDetailsView.h"
#include "PhysicsEngine/PhysicsAsset.h"
#include "PropertyCustomizationHelpers.h"
#include "Recipes/TWCollectionCollisionRecipe.h"
#include "Styling/AppStyle.h"
#include "Widgets/Docking/SDockTab.h"
#include "Widgets/Images/SImage.h"
#include "Widgets/Input/SButton.h"
#include "Widgets/Layout/SBorder.h"
#include "Widgets/Layout/SBox.h"
#include "Widgets/SBoxPanel.h"
#include "Widgets/Text/STextBlock.h"

#include "Templates/Casts.h"
#include "UObject/UObjectGlobals.h"

#define LOCTEXT_NAMESPACE "TarnwickContextEditor"

// These ids tie three places together: the spawners registered here, their removal in
// UnregisterTabSpawners and the default layout that CreateWidgets builds. An id used in only one
// of them would leave a layout entry without a spawner.
const FName TW::ContextTabs::Viewport(TEXT("TWContextViewport"));
const FName TW::ContextTabs::Tree(TEXT("TWContextTree"));
const FName TW::ContextTabs::Details(TEXT("TWContextDetails"));
const FName TW::ContextTabs::Generation(TEXT("TWContextGeneration"));

void FTWContextEditorToolkit::RegisterTabSpawners(const TSharedRef<FTabManager>& InTabManager)
{
	FAssetEditorToolkit::RegisterTabSpawners(InTabManager);
	// The category must exist before the spawners, because its group is handed to each of them and
	// gathers the four tabs under one heading named after the toolkit.
	WorkspaceMenuCategory = InTabManager->AddLocalWorkspaceMenuCategory(GetBaseToolkitName());
	const TSharedRef<FWorkspaceItem> Group = WorkspaceMenuCategory.ToSharedRef();
	// CreateSP holds the toolkit weakly, so a registered spawner does not keep a closed editor
	// alive.
	InTabManager
		->RegisterTabSpawner(TW::ContextTabs::Viewport, FOnSpawnTab::CreateSP(this, &FTWContextEditorToolkit::SpawnViewportTab))
		.SetDisplayName(LOCTEXT("ViewportTabName", "Reference Pose Preview"))
		.SetGroup(Group);
	InTabManager->RegisterTabSpawner(TW::ContextTabs::Tree, FOnSpawnTab::CreateSP(this, &FTWContextEditorToolkit::SpawnTreeTab))
		.SetDisplayName(IsSkeletal() ? LOCTEXT("SkeletonTreeTabName", "Skeleton Tree")
									 : LOCTEXT("PieceTreeTabName", "Piece Tree"))
		.SetGroup(Group);
	InTabManager
		->RegisterTabSpawner(TW::ContextTabs::Details, FOnSpawnTab::CreateSP(this, &FTWContextEditorToolkit::SpawnDetailsTab))
		.SetDisplayName(LOCTEXT("DetailsTabName", "Collision Details"))
		.SetGroup(Group);
	InTabManager
		->RegisterTabSpawner(TW::ContextTabs::Generation,
							 FOnSpawnTab::CreateSP(this, &FTWContextEditorToolkit::SpawnGenerationTab))
		.SetDisplayName(NSLOCTEXT("Tarnwick", "GenerationTab", "Generation Settings"))
		.SetGroup(Group);
}

// A null asset also gives the piece name, because IsSkeletal is false without an asset.
// RegisterTabSpawners repeats this choice for the menu entry, so a new wording has to go into
// both.
FText FTWContextEditorToolkit::GetTreeTabName() const
{
	return IsSkeletal() ? LOCTEXT("SkeletonTreeTabName", "Skeleton Tree") : LOCTEXT("PieceTreeTabName", "Piece Tree");
}

void FTWContextEditorToolkit::UnregisterTabSpawners(const TSharedRef<FTabManager>& InTabManager)
{
	for (const FName Id :
		 {TW::ContextTabs::Viewport, TW::ContextTabs::Tree, TW::ContextTabs::Details, TW::ContextTabs::Generation})
	{
		InTabManager->UnregisterTabSpawner(Id);
	}
	FAssetEditorToolkit::UnregisterTabSpawners(InTabManager);
}

// The status text is bound as an attribute that Slate polls, so code that changes StatusText needs
// no call to this widget. SAssignNew stores the new viewport in the member that FrameView,
// SetViewportCamera and PostUndo use.
TSharedRef<SDockTab> FTWContextEditorToolkit::SpawnViewportTab(const FSpawnTabArgs&)
{
	// clang-format off
	return SNew(SDockTab).Label(LOCTEXT("ViewportTabName", "Reference Pose Preview"))
		[
			SNew(SVerticalBox)
			+ SVerticalBox::Slot().FillHeight(1.0f)
			[
				SAssignNew(Viewport, STWContextViewport, SharedThis(this))
			]
			+ SVerticalBox::Slot().AutoHeight()
			[
				SNew(SBorder).BorderImage(FAppStyle::GetBrush(TEXT("ToolPanel.GroupBorder")))
				[
					SNew(STextBlock).Text(this, &FTWContextEditorToolkit::GetStatusText).AutoWrapText(true)
				]
			]
		];
	// clang-format on
}

// Builds a new tree widget on every spawn and puts the controls for the asset kind below it: the
// target picker for a mesh, or the recipe picker and its two buttons for a collection.
TSharedRef<SDockTab> FTWContextEditorToolkit::SpawnTreeTab(const FSpawnTabArgs&)
{
	TSharedRef<SVerticalBox> Box = SNew(SVerticalBox);
	// The tree keeps a pointer to RootTreeItems, not a copy, so the items have to stay in that
	// member array and a change to it has to be followed by a refresh.
	Tree = SNew(FTreeView)
			   .TreeItemsSource(&RootTreeItems)
			   .SelectionMode(ESelectionMode::Single)
			   .OnGenerateRow(this, &FTWContextEditorToolkit::MakeTreeRow)
			   .OnGetChildren_Lambda([](TSharedPtr<FTWContextTreeItem> Item, TArray<TSharedPtr<FTWContextTreeItem>>& OutChildren)
									 { OutChildren = Item->Children; })
			   .OnSelectionChanged(this, &FTWContextEditorToolkit::OnRegionSelectionChanged)
			   .OnContextMenuOpening(this, &FTWContextEditorToolkit::MakeTreeContextMenu);
	Box->AddSlot().FillHeight(1.0f)[Tree.ToSharedRef()];
	// CreateWidgets builds the regions before this widget first exists, so the new tree has to be
	// brought up to date here.
	RefreshTree();
	// A new tree widget starts with nothing selected, so a reopened tab takes its selection from
	// SelectedRegionId. An id without a tree item leaves the tree unselected.
	if (const TSharedPtr<FTWContextTreeItem>* Selected = TreeItemsById.Find(SelectedRegionId))
	{
		Tree->SetSelection(*Selected, ESelectInfo::Direct);
	}

	const auto IsIdle = [this] { return !bJobRunning; };
	if (IsSkeletal())
	{
		Box->AddSlot().AutoHeight().Padding(
			4.0f)[SNew(STextBlock).Text(NSLOCTEXT("Tarnwick", "PhysicsTarget", "Target Physics Asset"))];
		// The shown path is polled from TargetPhysicsAsset and not taken from the pick, so after a
		// refused pick the box shows the kept target again.
		Box->AddSlot().AutoHeight().Padding(4.0f)[SNew(SObjectPropertyEntryBox)
													  .AllowedClass(UPhysicsAsset::StaticClass())
													  .ObjectPath(this, &FTWContextEditorToolkit::GetTargetPhysicsAssetPath)
													  .OnObjectChanged(this, &FTWContextEditorToolkit::HandlePhysicsTargetPicked)
													  .IsEnabled_Lambda(IsIdle)];
	}
	else if (IsCollection())
	{
		Box->AddSlot().AutoHeight().Padding(4.0f)[SNew(STextBlock).Text(LOCTEXT("PieceRecipe", "Reusable Piece Recipe"))];
		Box->AddSlot().AutoHeight().Padding(4.0f)[SNew(SObjectPropertyEntryBox)
													  .AllowedClass(UTWCollectionCollisionRecipe::StaticClass())
													  .ObjectPath(this, &FTWContextEditorToolkit::GetRecipePath)
													  .OnObjectChanged(this, &FTWContextEditorToolkit::HandleRecipePicked)];
		// Both callbacks are moved into the button's own lambdas because the parameters end with
		// this call. The enabled check is polled, so a button greys out or comes back as the job
		// state or the recipe changes.
		const auto RecipeButton = [](const FText& Label, TFunction<bool()> IsEnabled, TFunction<void()> Action)
		{
			return SNew(SButton)
				.Text(Label)
				.HAlign(HAlign_Center)
				.IsEnabled_Lambda(MoveTemp(IsEnabled))
				.OnClicked_Lambda(
					[Action = MoveTemp(Action)]
					{
						Action();
						return FReply::Handled();
					});
		};
		// clang-format off
		Box->AddSlot().AutoHeight().Padding(4.0f)
		[
			SNew(SHorizontalBox)
			+ SHorizontalBox::Slot().FillWidth(1.0f)
			[
				RecipeButton(LOCTEXT("ApplyRecipe", "Apply Recipe"),
							 [this] { return !bJobRunning && DraftData && DraftData->Recipe; }, [this] { GenerateAll(true); })
			]
			+ SHorizontalBox::Slot().FillWidth(1.0f)
			[
				RecipeButton(LOCTEXT("SaveRecipeAs", "Save Recipe As\u2026"), [this] { return !bJobRunning; },
							 [this] { CreateRecipe(); })
			]
		];
		// clang-format on
	}
	return SNew(SDockTab).Label(GetTreeTabName())[Box];
}

TSharedRef<SDockTab> FTWContextEditorToolkit::SpawnDetailsTab(const FSpawnTabArgs&)
{
	// CreateWidgets makes the view before any tab is spawned. The tab only wraps it, so closing
	// and reopening the tab keeps the same view and the object it shows.
	check(DetailsView);
	return SNew(SDockTab).Label(LOCTEXT("DetailsTabName", "Collision Details"))[DetailsView.ToSharedRef()];
}

TSharedRef<SDockTab> FTWContextEditorToolkit::SpawnGenerationTab(const FSpawnTabArgs&)
{
	check(GenerationDetailsView);
	return SNew(SDockTab).Label(
		NSLOCTEXT("Tarnwick", "GenerationTab", "Generation Settings"))[GenerationDetailsView.ToSharedRef()];
}

// Grows one box over every region's vertices, each moved by its region's transform so that all of
// them share one space.
FBox FTWContextEditorToolkit::GetAllRegionsBounds() const
{
	FBox Bounds(ForceInit);
	for (const TPair<int32, FTWContextRegion>& Entry : Regions)
	{
		for (const FVector3d& Vertex : Entry.Value.Mesh.Vertices)
		{
			Bounds += Entry.Value.Transform.TransformPosition(Vertex);
		}
	}
	// The box stays invalid only when no region has a vertex; the fallback is then a cube of 200
	// units per side around the origin, so framing has something to show. A single vertex gives a
	// valid box of zero size and does not use the fallback.
	return Bounds.IsValid ? Bounds : FBox(FVector(-100.0), FVector(100.0));
}

FBox FTWContextEditorToolkit::GetSelectionBounds() const
{
	const FTWContextRegion* Region = GetSelectedRegion();
	// Without a usable selection the view frames everything. Past this point there is at least one
	// vertex, so the box returned below is valid without a check.
	if (!Region || Region->Mesh.Vertices.IsEmpty())
	{
		return GetAllRegionsBounds();
	}
	FBox Bounds(ForceInit);
	for (const FVector3d& Vertex : Region->Mesh.Vertices)
	{
		Bounds += Region->Transform.TransformPosition(Vertex);
	}
	return Bounds;
}

// The viewport widget exists only once its tab has been spawned, so a script that calls this
// earlier gets false.
bool FTWContextEditorToolkit::FrameView(bool bSelectedOnly)
{
	if (!Viewport)
	{
		return false;
	}
	Viewport->FocusOnBox(bSelectedOnly ? GetSelectionBounds() : GetAllRegionsBounds());
	return true;
}

bool FTWContextEditorToolkit::SetViewportCamera(const FVector& Location, const FRotator& Rotation)
{
	if (!Viewport)
	{
		return false;
	}
	if (const TSharedPtr<FEditorViewportClient> Client = Viewport->GetViewportClient())
	{
		// The host's clients keep one camera for perspective and orthographic views.
		Client->SetViewLocation(Location);
		Client->SetViewRotation(Rotation);
		// A viewport that is not in realtime mode redraws only on request, so the new camera would
		// otherwise not show at once.
		Viewport->Invalidate();
	}
	return true;
}

FString FTWContextEditorToolkit::GetTargetPhysicsAssetPath() const
{
	return TargetPhysicsAsset ? TargetPhysicsAsset->GetPathName() : FString();
}

void FTWContextEditorToolkit::HandlePhysicsTargetPicked(const FAssetData& AssetData)
{
	// Clearing the picker asks for a new Physics Asset; a pick that is not a Physics Asset is refused, not treated as
	// a request for a new one, so the working hulls stay.
	if (!AssetData.IsValid())
	{
		SetPhysicsTarget(nullptr);
		return;
	}
	// GetAsset loads the asset when it is not in memory yet. A failed load and an asset of another
	// class both come out null here and take the same refusal.
	UPhysicsAsset* Picked = Cast<UPhysicsAsset>(AssetData.GetAsset());
	if (!Picked)
	{
		StatusText = LOCTEXT("PhysicsTargetWrongClass", "Choose a Physics Asset as the target; the target is unchanged.");
		return;
	}
	SetPhysicsTarget(Picked);
}

FString FTWContextEditorToolkit::GetRecipePath() const
{
	// The && binds tighter than the ?:, so the path is read only when both the draft and its
	// recipe exist.
	return DraftData && DraftData->Recipe ? DraftData->Recipe->GetPathName() : FString();
}

void FTWContextEditorToolkit::HandleRecipePicked(const FAssetData& AssetData)
{
	if (DraftData)
	{
		// A cleared picker, a failed load and an asset of another class all leave the recipe null,
		// which disables Apply Recipe through its polled check.
		DraftData->Recipe = AssetData.IsValid() ? Cast<UTWCollectionCollisionRecipe>(AssetData.GetAsset()) : nullptr;
	}
}

#undef LOCTEXT_NAMESPACE
