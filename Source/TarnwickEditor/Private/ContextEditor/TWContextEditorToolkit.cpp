/*
 * Runs the life of one context editor window: it opens or focuses the editor of an asset, builds
 * the settings objects, details panels and layout, and follows undo, reimport and a change of
 * asset. The constructor takes the asset and a mesh's own Physics Asset, CreateWidgets builds the
 * rest and registers for editor events, and the destructor takes those registrations back. The
 * draft object holds the working hulls and a second record of the target, so the undo system can
 * restore both together. Whenever the state behind a background fit or generation is replaced, the
 * work is cancelled and EditSerial moves on, which marks its results as obsolete.
 */
#include "ContextEditor/TWContextEditorToolkit.h"

#include "Authoring/TWHullPaintChange.h"
#include "AssetToolsModule.h"
#include "Core/Generation/TWCollisionResult.h"
#include "Editor.h"
#include "Editor/EditorEngine.h"
#include "ContextEditor/STWContextViewport.h"
#include "Editor/TWContextAssetEditor.h"
#include "Editor/TWContextSettings.h"
#include "Editor/TWHullDetails.h"
#include "EditorReimportHandler.h"
#include "Engine/SkeletalMesh.h"
#include "GeometryCollection/GeometryCollectionObject.h"
#include "HAL/PlatformTime.h"
#include "IDetailsView.h"
#include "Jobs/TWContextGeneration.h"
#include "Modules/ModuleManager.h"
#include "PhysicsEngine/PhysicsAsset.h"
#include "PropertyEditorModule.h"
#include "Editing/TWContextEditorLogic.h"
#include "Jobs/TWSkeletalCollisionLibrary.h"
#include "TWPreviewMaterials.h"
#include "Framework/MultiBox/MultiBoxExtender.h"
#include "Materials/Material.h"
#include "Materials/MaterialInstanceDynamic.h"
#include "Misc/Timespan.h"
#include "Templates/Casts.h"
#include "UObject/GCObject.h"
#include "UObject/Package.h"
#include "UObject/UObjectGlobals.h"

#define LOCTEXT_NAMESPACE "TarnwickContextEditor"

FTWContextEditorToolkit::FTWContextEditorToolkit(UAssetEditor* InOwningAssetEditor) : TTWRegisteredToolkit(InOwningAssetEditor)
{
	if (const UTWContextAssetEditor* AssetEditor = Cast<UTWContextAssetEditor>(InOwningAssetEditor))
	{
		EditedAsset = AssetEditor->EditedAsset;
	}
	if (const USkeletalMesh* Mesh = Cast<USkeletalMesh>(EditedAsset))
	{
		// The Physics Asset assigned to the mesh is the first target. It may be null, which stands
		// for a new asset to be made later.
		TargetPhysicsAsset = Mesh->GetPhysicsAsset();
	}
}

// Also has to work when CreateWidgets never ran, so the settings objects, GEditor and the reimport
// handle are each tested before use.
FTWContextEditorToolkit::~FTWContextEditorToolkit()
{
	EndPaintStroke();
	// The cancel comes before the wait below, so that a running fit can stop early and not hold up
	// the game thread until its natural end.
	FitCancel.Cancel();
	if (GenerationJob)
	{
		GenerationJob->Token.Cancel();
	}
	// A running fit reads shared copies only, but its result must not outlive the editor that launched it.
	if (FitTask.IsValid())
	{
		FitTask.Wait();
	}
	// The settings objects belong to the garbage collector and can outlive the toolkit, so their
	// callbacks are cut here.
	if (HullDetails)
	{
		HullDetails->OnPreEditChange.Unbind();
		HullDetails->OnPostEditChange.Unbind();
	}
	if (CharacterSettings)
	{
		CharacterSettings->OnPreEditChange.Unbind();
		CharacterSettings->OnPostEditChange.Unbind();
	}
	if (GEditor)
	{
		GEditor->UnregisterForUndo(this);
	}
	if (ReimportHandle.IsValid())
	{
		FReimportManager::Instance()->OnPostReimport().Remove(ReimportHandle);
	}
}

void FTWContextEditorToolkit::OpenOrFocus(UObject* Asset)
{
	check(IsInGameThread());
	if (!IsValid(Asset))
	{
		return;
	}
	// One asset has at most one editor listed through this path; a second request brings the
	// existing window forward.
	if (const TSharedPtr<FTWContextEditorToolkit> Open = FindOpenEditor(Asset))
	{
		Open->FocusWindow(Asset);
		return;
	}
	UTWContextAssetEditor* AssetEditor = NewObject<UTWContextAssetEditor>(GetTransientPackage());
	// The asset has to be set before Initialize, because that call creates the toolkit and the
	// toolkit's constructor reads EditedAsset.
	AssetEditor->EditedAsset = Asset;
	AssetEditor->Initialize();
}

void FTWContextEditorToolkit::OpenForSkeletalMesh(USkeletalMesh* Mesh)
{
	OpenOrFocus(Mesh);
}

void FTWContextEditorToolkit::OpenForGeometryCollection(UGeometryCollection* Collection)
{
	OpenOrFocus(Collection);
}

TSharedPtr<FTWContextEditorToolkit> FTWContextEditorToolkit::FindOpenEditor(const UObject* Asset)
{
	// Without this test, a null argument would match an open editor whose own asset is null.
	if (!Asset)
	{
		return nullptr;
	}
	for (const TSharedRef<FTWContextEditorToolkit>& Open : GetOpenEditors())
	{
		if (Open->EditedAsset == Asset)
		{
			return Open;
		}
	}
	return nullptr;
}

// The order matters: the draft and the settings come first, then the regions that depend on them,
// then the layout and toolbar, and last the registrations that let events and other code reach
// this editor.
void FTWContextEditorToolkit::CreateWidgets()
{
	check(IsInGameThread());
	CreateEditorModeManager();
	// Modify records an object for undo only when it carries RF_Transactional, so without the flag
	// on these objects their edits could not be undone.
	HullDetails = NewObject<UTWHullDetails>(GetTransientPackage(), NAME_None, RF_Transactional);
	DraftData = NewObject<UTWContextDraftData>(GetTransientPackage(), NAME_None, RF_Transactional);
	// PostUndo compares this copy with TargetPhysicsAsset to notice an undone target change, so
	// the two have to start equal.
	DraftData->PhysicsTarget = TargetPhysicsAsset;
	HullDetails->bLiveFit = false;
	HullDetails->OnPreEditChange.BindSP(this, &FTWContextEditorToolkit::HandleDetailsPreEdit);
	HullDetails->OnPostEditChange.BindSP(this, &FTWContextEditorToolkit::HandleHullDetailsChanged);
	PreviewMaterial = TW::GetCollisionPreviewBaseMaterial(false);
	BindCommands();

	FPropertyEditorModule& PropertyEditor = FModuleManager::LoadModuleChecked<FPropertyEditorModule>(TEXT("PropertyEditor"));
	FDetailsViewArgs Args;
	Args.bHideSelectionTip = true;
	DetailsView = PropertyEditor.CreateDetailView(Args);
	// The filter is set before the object, so the first fill of the panel already leaves out the
	// hidden properties.
	DetailsView->SetIsPropertyVisibleDelegate(
		FIsPropertyVisible::CreateSP(this, &FTWContextEditorToolkit::IsDetailsPropertyVisible));
	DetailsView->SetObject(HullDetails);

	UObject* GenerationSettings = nullptr;
	if (IsSkeletal())
	{
		CharacterSettings = NewObject<UTWCharacterGenerationSettings>(GetTransientPackage(), NAME_None, RF_Transactional);
		// Seeding comes before the callbacks are bound, so the starting values do not count as
		// user edits and cannot set off a region reload.
		FTWContextEditorLogic::SeedCharacterSettings(*CharacterSettings);
		CharacterSettings->OnPreEditChange.BindSP(this, &FTWContextEditorToolkit::HandleDetailsPreEdit);
		CharacterSettings->OnPostEditChange.BindSP(this, &FTWContextEditorToolkit::OnCharacterSettingChanged);
		GenerationSettings = CharacterSettings;
		// Has to run before BuildRegions, because the twist-bone choice decides which regions are
		// built.
		SyncTwistBoneSetting();
	}
	else
	{
		CollectionSettings = NewObject<UTWCollectionGenerationSettings>(GetTransientPackage(), NAME_None, RF_Transactional);
		FTWContextEditorLogic::SeedCollectionSettings(*CollectionSettings);
		GenerationSettings = CollectionSettings;
	}
	GenerationDetailsView = PropertyEditor.CreateDetailView(Args);
	GenerationDetailsView->SetObject(GenerationSettings);

	BuildRegions();

	// clang-format off
	StandaloneDefaultLayout = FTabManager::NewLayout(TEXT("Tarnwick_Context_v2"))
		->AddArea(FTabManager::NewPrimaryArea()->SetOrientation(Orient_Horizontal)
			->Split(FTabManager::NewStack()->SetSizeCoefficient(0.22f)->AddTab(TW::ContextTabs::Tree, ETabState::OpenedTab))
			->Split(FTabManager::NewStack()->SetSizeCoefficient(0.53f)->SetHideTabWell(true)
				->AddTab(TW::ContextTabs::Viewport, ETabState::OpenedTab))
			->Split(FTabManager::NewStack()->SetSizeCoefficient(0.25f)
				->AddTab(TW::ContextTabs::Details, ETabState::OpenedTab)
				->AddTab(TW::ContextTabs::Generation, ETabState::OpenedTab)
				->SetForegroundTab(TW::ContextTabs::Details)));
	// clang-format on

	const TSharedPtr<FExtender> Toolbar = MakeShared<FExtender>();
	Toolbar->AddToolBarExtension(TEXT("Asset"), EExtensionHook::After, ToolkitCommands,
								 FToolBarExtensionDelegate::CreateSP(this, &FTWContextEditorToolkit::FillToolbar));
	AddToolbarExtender(Toolbar);

	if (GEditor)
	{
		GEditor->RegisterForUndo(this);
	}
	ReimportHandle = FReimportManager::Instance()->OnPostReimport().AddSP(this, &FTWContextEditorToolkit::HandlePostReimport);
	OpenTime = FPlatformTime::Seconds();
	// Comes last, so FindOpenEditor cannot return an editor that is still half built.
	RegisterAsOpen();
}

// Stops the work as soon as the window closes, since shared references can keep the toolkit alive
// for longer. It does not wait for the fit; the destructor does.
void FTWContextEditorToolkit::OnClose()
{
	EndPaintStroke();
	FitCancel.Cancel();
	if (GenerationJob)
	{
		GenerationJob->Token.Cancel();
	}
	TTWRegisteredToolkit::OnClose();
}

void FTWContextEditorToolkit::SetEditingObject(UObject* InObject)
{
	// Results still under way belong to the previous object. Setting the same object again leaves
	// them valid.
	if (InObject != EditedAsset)
	{
		InvalidatePendingWork();
	}
	EditedAsset = InObject;
	const USkeletalMesh* Mesh = Cast<USkeletalMesh>(InObject);
	TargetPhysicsAsset = Mesh ? Mesh->GetPhysicsAsset() : nullptr;
	if (DraftData)
	{
		DraftData->PhysicsTarget = TargetPhysicsAsset;
	}
	FBaseAssetToolkit::SetEditingObject(InObject);
	RegenerateMenusAndToolbars();
}

FName FTWContextEditorToolkit::GetToolkitFName() const
{
	return TEXT("TarnwickContext");
}

FText FTWContextEditorToolkit::GetBaseToolkitName() const
{
	return IsSkeletal() ? LOCTEXT("ToolkitNameSkeletal", "Tarnwick \u2014 Skeletal")
						: LOCTEXT("ToolkitNameCollection", "Tarnwick \u2014 Geometry Collection");
}

FText FTWContextEditorToolkit::GetToolkitName() const
{
	if (!EditedAsset)
	{
		return GetBaseToolkitName();
	}
	// A mesh named SK_Crate gives the title "SK_Crate (Tarnwick)".
	return FText::Format(NSLOCTEXT("Tarnwick", "ContextToolkitTabName", "{0} ({1})"), GetLabelForObject(EditedAsset),
						 FText::FromString(TEXT("Tarnwick")));
}

FString FTWContextEditorToolkit::GetWorldCentricTabPrefix() const
{
	return TEXT("Tarnwick");
}

FLinearColor FTWContextEditorToolkit::GetWorldCentricTabColorScale() const
{
	return FLinearColor(0.15f, 0.4f, 0.3f, 1.0f);
}

// Decides whether an undo or redo concerns this editor. Objects inside the asset or inside the
// physics target count too, since a transaction may record only such an inner object. Returning
// false for unrelated transactions spares this editor the cancelled work and lost previews of
// PostUndo.
bool FTWContextEditorToolkit::MatchesContext(
	const FTransactionContext&, const TArray<TPair<UObject*, FTransactionObjectEvent>>& TransactionObjectContexts) const
{
	for (const TPair<UObject*, FTransactionObjectEvent>& Entry : TransactionObjectContexts)
	{
		const UObject* Object = Entry.Key;
		if (!Object)
		{
			continue;
		}
		if (Object == EditedAsset || Object == HullDetails || Object == DraftData || Object == CharacterSettings ||
			Object == CollectionSettings || Object->IsIn(EditedAsset))
		{
			return true;
		}
		if (IsSkeletal() && TargetPhysicsAsset && (Object == TargetPhysicsAsset || Object->IsIn(TargetPhysicsAsset)))
		{
			return true;
		}
	}
	return false;
}

void FTWContextEditorToolkit::PostUndo(bool)
{
	// Fits and previews were made from the hulls as they were before the undo, so both go before
	// anything is rebuilt.
	InvalidatePendingWork();
	PreviewShapes.Empty();
	// An undone target change brings back the earlier target together with its working hulls.
	const bool bTargetChanged = DraftData && IsSkeletal() && DraftData->PhysicsTarget.Get() != TargetPhysicsAsset;
	if (bTargetChanged)
	{
		TargetPhysicsAsset = DraftData->PhysicsTarget.Get();
	}
	// A change of target, LOD or twist-bone choice needs new regions. Otherwise the regions stay,
	// and only the baked previews, the shown hull and the viewport are renewed.
	if (bTargetChanged || NeedsRegionRebuild())
	{
		BuildRegions();
		return;
	}
	BuildBakedPreviews();
	if (TreeItemsById.Contains(SelectedRegionId))
	{
		EndPaintStroke();
		ShowRegion(SelectedRegionId);
	}
	if (Viewport)
	{
		Viewport->RefreshPreview();
	}
}

void FTWContextEditorToolkit::PostRedo(bool bSuccess)
{
	// PostUndo compares the restored state with the current one and does not depend on the
	// direction, so it serves redo as well.
	PostUndo(bSuccess);
}

// The toolkit is not a UObject, so the garbage collector learns of these members only here. A new
// UObject member has to be added to this list, or it can be collected while still in use.
void FTWContextEditorToolkit::AddReferencedObjects(FReferenceCollector& Collector)
{
	Collector.AddReferencedObject(EditedAsset);
	Collector.AddReferencedObject(HullDetails);
	Collector.AddReferencedObject(DraftData);
	Collector.AddReferencedObject(TargetPhysicsAsset);
	Collector.AddReferencedObject(CharacterSettings);
	Collector.AddReferencedObject(CollectionSettings);
	Collector.AddReferencedObject(PreviewMaterial);
	Collector.AddReferencedObject(PaintOutlineMaterial);
	// Entries are taken by reference because the collector may write to the pointer, which has no
	// effect on a copy.
	for (TPair<int32, TObjectPtr<UMaterialInstanceDynamic>>& Entry : RegionMaterials)
	{
		Collector.AddReferencedObject(Entry.Value);
	}
}

FString FTWContextEditorToolkit::GetReferencerName() const
{
	return TEXT("FTWContextEditorToolkit");
}

TStatId FTWContextEditorToolkit::GetStatId() const
{
	RETURN_QUICK_DECLARE_CYCLE_STAT(FTWContextEditorToolkit, STATGROUP_Tickables);
}

bool FTWContextEditorToolkit::IsSkeletal() const
{
	return EditedAsset && EditedAsset->IsA<USkeletalMesh>();
}

bool FTWContextEditorToolkit::IsCollection() const
{
	return EditedAsset && EditedAsset->IsA<UGeometryCollection>();
}

// Background results are taken over by Tick on this same thread, so blocking alone would never
// finish. Each pass sleeps on the running task for at most the time left, then ticks by hand. With
// a timeout of 2 seconds and a task that ends after 0.5, a following task gets about 1.5. A
// negative timeout counts as zero, yet still returns true when nothing is pending.
bool FTWContextEditorToolkit::WaitUntilIdle(double TimeoutSeconds)
{
	check(IsInGameThread());
	const double Deadline = FPlatformTime::Seconds() + FMath::Max(TimeoutSeconds, 0.0);
	while (bJobRunning)
	{
		const double Remaining = Deadline - FPlatformTime::Seconds();
		// An open stroke ends through input that this thread cannot handle while it blocks, so
		// waiting for it would be pointless.
		if (PaintTransaction || Remaining <= 0.0)
		{
			return false;
		}
		if (GenerationJob && !GenerationJob->Task.IsCompleted())
		{
			GenerationJob->Task.Wait(FTimespan::FromSeconds(Remaining));
		}
		else if (FitTask.IsValid() && !FitTask.IsCompleted())
		{
			FitTask.Wait(FTimespan::FromSeconds(Remaining));
		}
		Tick(0.0f);
	}
	return !PaintTransaction;
}

void FTWContextEditorToolkit::CreatePhysicsTarget()
{
	USkeletalMesh* Mesh = Cast<USkeletalMesh>(EditedAsset);
	if (!Mesh || bJobRunning)
	{
		return;
	}
	FString PackageName, AssetName;
	// The mesh's package path is the base name, which puts the new asset beside the mesh:
	// /Game/SK_Crate leads to /Game/SK_Crate_TWPhysics, or to a numbered name when that one is
	// taken.
	FAssetToolsModule::GetModule().Get().CreateUniqueAssetName(Mesh->GetOutermost()->GetName(), TEXT("_TWPhysics"), PackageName,
															   AssetName);
	FString Error;
	if (UPhysicsAsset* Created = UTWSkeletalCollisionLibrary::CreatePhysicsAsset(Mesh, PackageName, Error))
	{
		SetPhysicsTarget(Created);
	}
	else
	{
		StatusText = FText::FromString(Error);
	}
}

void FTWContextEditorToolkit::HandlePostReimport(UObject* InObject, bool bSuccess)
{
	// The reimport event is sent for every asset in the editor, so other assets and failed imports
	// are dropped here.
	if (InObject != EditedAsset || !bSuccess)
	{
		return;
	}
	InvalidatePendingWork();
	PreviewShapes.Empty();
	PreviewGeometry.Empty();
	if (DraftData)
	{
		// The hulls and their paint are kept but marked stale, because triangle ids painted on the
		// old mesh need not name the same triangles on the new one.
		for (TPair<int32, FTWHullDef>& Entry : DraftData->Hulls)
		{
			Entry.Value.bStale = true;
		}
	}
	BuildRegions();
	// Set after BuildRegions, so that this message replaces any status the build itself wrote.
	StatusText = LOCTEXT("SourceReimported", "Source reimported. Clear Paint or Select All before painting and fitting; "
											 "previous paint remains available for review.");
}

void FTWContextEditorToolkit::HandleDetailsPreEdit()
{
	// The details panel's transaction also records the draft, so undoing a settings change that reloads the regions
	// brings the discarded hulls back.
	if (DraftData)
	{
		// Modify has to run before the value changes, as it saves the state that an undo returns
		// to.
		DraftData->Modify();
	}
}

void FTWContextEditorToolkit::InvalidatePendingWork()
{
	FitCancel.Cancel();
	if (GenerationJob)
	{
		GenerationJob->Token.Cancel();
	}
	// Cancelling is only a request and a task may still complete, so the raised serial tells a
	// late result apart from one that fits the current state.
	++EditSerial;
}

void FTWContextEditorToolkit::RefreshDetails() const
{
	if (DetailsView)
	{
		DetailsView->ForceRefresh();
	}
}

#undef LOCTEXT_NAMESPACE
