/*
 * Runs an editing session on the collision hulls of one static mesh component. Setup extracts a
 * source mesh, loads the stored hulls as a private copy into WorkingHulls and registers overlays,
 * input behaviors and delegates, so edits change that copy and not the asset. OnTick then closes
 * runs of panel edits, advances the background job and refreshes the overlays, while
 * OnPropertyModified turns panel changes into hull diffs. Shutdown stops the job and releases the
 * components before an accepting shutdown writes the hulls back, after a bake if that is the
 * operation. bSourceReady gates editing and accepting, and it turns false when the source, the
 * stored data or the world is unusable.
 */
#include "Mode/TWMeshAuthoringTool.h"

#include "Authoring/TWAuthoringData.h"
#include "Authoring/TWHullPaintChange.h"
#include "Authoring/TWHullSettingsCopy.h"
#include "Authoring/TWSelectionOverlay.h"
#include "BaseBehaviors/ClickDragBehavior.h"
#include "BaseBehaviors/MouseWheelBehavior.h"
#include "Core/Bake/TWBakeService.h"
#include "Core/Geometry/TWMesh.h"
#include "Core/Queries/TWTriangleTree.h"
#include "Components/DynamicMeshComponent.h"
#include "Components/StaticMeshComponent.h"
#include "Engine/StaticMesh.h"
#include "Materials/Material.h"
#include "Engine/World.h"
#include "Editing/TWBrushStamp.h"
#include "Editor.h"
#include "Editor/TransBuffer.h"
#include "Framework/Application/SlateApplication.h"
#include "InteractiveToolManager.h"
#include "Mode/TWModeHullChange.h"
#include "Editing/TWModeHullOperations.h"
#include "ScopedTransaction.h"
#include "Core/Queries/TWQualityMetrics.h"
#include "HAL/PlatformTime.h"
#include "Settings/TWSettings.h"
#include "Styling/StyleColors.h"
#include "TWPreviewMaterials.h"
#include "UObject/UObjectGlobals.h"
#include "Widgets/TWHullListSource.h"

#define LOCTEXT_NAMESPACE "TarnwickMode"

namespace
{
// [degrees] Normal tolerance of the paint remap at Setup.
constexpr double ToolSetupRemapAngleDegrees = 45.0;
} // namespace

UTWMeshAuthoringTool::UTWMeshAuthoringTool()
{
	// Hull edits are undone through the change records they emit, so the tool object itself stays
	// out of the transaction system's property snapshots.
	ClearFlags(RF_Transactional);
	// Change records are built with this shared target instead of a tool pointer, and Shutdown
	// drops the tool's reference to it.
	ChangeTarget = MakeShared<FTWModeHullChangeTarget>(this);
}

UTWMeshAuthoringTool::~UTWMeshAuthoringTool() = default;

const FTWMesh& UTWMeshAuthoringTool::GetAuthoringMesh() const
{
	return SourceMesh.GetAuthoringMesh();
}

// The property sets come first because ExtractSource and SetStatus write into Properties. An early
// return leaves a tool with only its panel: no overlays, delegates or input behaviors exist then,
// so later code has to tolerate their absence.
void UTWMeshAuthoringTool::Setup()
{
	UInteractiveTool::Setup();
	ClearFlags(RF_Transactional);
	const UTWSettings* Settings = GetDefault<UTWSettings>();

	Properties = NewObject<UTWModeToolProperties>(this);
	const TWeakObjectPtr<UTWMeshAuthoringTool> WeakTool(this);
	// The weak capture makes an action that arrives after the tool is gone do nothing.
	Properties->OnAction.BindLambda(
		[WeakTool](ETWModeToolAction Action)
		{
			if (UTWMeshAuthoringTool* Tool = WeakTool.Get())
			{
				Tool->ExecuteToolAction(Action);
			}
		});
	BrushProperties = NewObject<UTWModeBrushProperties>(this);
	PreviewProperties = NewObject<UTWModePreviewProperties>(this);
	// Set before the restore, so a value remembered from an earlier session can replace the
	// settings default.
	PreviewProperties->WalkableSlope = Settings->DefaultWalkableSlopeDegrees;
	BrushProperties->RestoreProperties(this);
	PreviewProperties->RestoreProperties(this);
	// Set after the restore, so Select and Paint override the remembered interaction while the
	// other operations keep it.
	if (Operation == ETWModeOperation::Select)
	{
		BrushProperties->Interaction = ETWSelectionInteraction::Triangle;
	}
	else if (Operation == ETWModeOperation::Paint)
	{
		BrushProperties->Interaction = ETWSelectionInteraction::Brush;
	}
	PreviewProperties->bQualityAvailable = Operation == ETWModeOperation::QA;
	if (Operation == ETWModeOperation::QA)
	{
		PreviewProperties->bShowDistanceHeatmap = true;
	}
	// A restored index would point into the overlap pairs of an earlier session, so it is reset
	// after the restore.
	PreviewProperties->OverlapPairIndex = -1;
	AddToolPropertySource(Properties);
	AddToolPropertySource(BrushProperties);
	AddToolPropertySource(PreviewProperties);

	FString Error;
	if (!IsValid(Component) || !ExtractSource(Error))
	{
		// Error is still empty when the component is invalid, because the short circuit skips the
		// extraction; the fallback text serves that case.
		bSourceReady = false;
		SetStatus(Error.IsEmpty() ? LOCTEXT("SelectMesh", "Select a Static Mesh component.") : FText::FromString(Error));
		return;
	}
	LoadWorkingHulls();
	if (!bSourceReady)
	{
		return;
	}

	if (WorkingHulls.IsEmpty())
	{
		FTWHullDef& Hull = WorkingHulls.AddDefaulted_GetRef();
		Hull.Name = TW::MakeNewHullName({});
		Hull.Color = TW::GetHullColor(0);
		Hull.Decomposition.BackendName = Settings->DefaultBackend;
		Hull.Fit.MaxVertices = Settings->MaxHullVertices;
		// In Paint and Select the user assigns the triangles, so the first hull starts empty. The
		// other operations give it the whole source surface, so there is something to fit without
		// any painting.
		if (Operation != ETWModeOperation::Paint && Operation != ETWModeOperation::Select)
		{
			Hull.AssignPaint(SourceMesh.GetTriangleSampleMap(), SourceMesh.GetSourceTriangleIds());
		}
	}
	ActiveHullId = WorkingHulls.IsEmpty() ? FGuid() : WorkingHulls[0].Id;
	if (Operation == ETWModeOperation::Auto)
	{
		// This alters only the working copy and leaves no undo record. A locked hull keeps its
		// type.
		if (FTWHullDef* Active = GetActiveHull(); Active && !Active->bLocked)
		{
			Active->Type = ETWHullType::AutoDecompose;
		}
	}
	CollisionMaterial = TW::GetCollisionPreviewBaseMaterial(false);
	UWorld* World = Component->GetWorld();
	const auto MakeOverlayComponent = [this, World]()
	{
		// The tool is the outer and RF_Transient keeps the component out of saves;
		// ReleasePreviewComponents destroys it.
		UDynamicMeshComponent* Overlay = NewObject<UDynamicMeshComponent>(this, NAME_None, RF_Transient);
		Overlay->SetWorldTransform(Component->GetComponentTransform());
		if (World)
		{
			Overlay->RegisterComponentWithWorld(World);
		}
		return Overlay;
	};
	SurfaceOverlay = MakeOverlayComponent();
	PaintOverlay = MakeShared<FTWSelectionOverlay>(SurfaceOverlay.Get());
	PaintOverlay->SetSourceMesh(SourceMesh.GetSharedAuthoringMesh());
	WalkableComponent = MakeOverlayComponent();
	WalkableOverlay = MakeShared<FTWSelectionOverlay>(WalkableComponent.Get());
	WorldCleanupHandle = FWorldDelegates::OnWorldCleanup.AddUObject(this, &UTWMeshAuthoringTool::HandleWorldCleanup);
	if (UTransBuffer* TransBuffer = GEditor ? Cast<UTransBuffer>(GEditor->Trans) : nullptr)
	{
		BeforeRedoUndoHandle = TransBuffer->OnBeforeRedoUndo().AddUObject(this, &UTWMeshAuthoringTool::HandleBeforeRedoUndo);
	}
	SyncActiveHullProperties();

	UClickDragInputBehavior* Drag = NewObject<UClickDragInputBehavior>(this);
	Drag->Initialize(this);
	// A drag with Alt held is not captured, which leaves it to the viewport's camera navigation.
	Drag->ModifierCheckFunc = [](const FInputDeviceState& Input) { return !FInputDeviceState::IsAltKeyDown(Input); };
	// The ids 1 and 2 come back in the tool's modifier callback, so they must agree with the ones
	// handled there.
	Drag->Modifiers.RegisterModifier(1, FInputDeviceState::IsShiftKeyDown);
	Drag->Modifiers.RegisterModifier(2, FInputDeviceState::IsCtrlKeyDown);
	// Without this the modifiers would keep the state they had at the press for the whole drag.
	Drag->bUpdateModifiersDuringDrag = true;
	UMouseWheelInputBehavior* Wheel = NewObject<UMouseWheelInputBehavior>(this);
	Wheel->Initialize(this);
	// The wheel is taken only with Ctrl held, so a plain wheel still moves the viewport camera.
	Wheel->ModifierCheckFunc = FInputDeviceState::IsCtrlKeyDown;
	AddInputBehavior(Drag);
	AddInputBehavior(Wheel);

	SetStatus(LOCTEXT("PaintHelp", "Paint in the viewport. Shift erases; Ctrl flood-fills; Ctrl+Wheel changes the brush radius. "
								   "Accept stores authoring; Bake writes native collision."));
	bGenerateAll = Operation != ETWModeOperation::Auto;
	bPreviewsDirty = true;
}

// Extracts into a local mesh, so a failed extraction never touches SourceMesh. SetAuthoringMesh
// can still reject the extracted mesh with an error of its own. Properties must exist, since its
// source description is filled here.
bool UTWMeshAuthoringTool::ExtractSource(FString& OutError)
{
	FTWMesh Mesh;
	FString Description;
	if (!GetDefault<UTWSettings>()->ExtractAuthoringMesh(Component->GetStaticMesh(), Mesh, OutError, &Description))
	{
		return false;
	}
	Properties->AuthoringSourceDescription = Description;
	return SourceMesh.SetAuthoringMesh(MoveTemp(Mesh), OutError);
}

// Reports failure through bSourceReady and the status text. A mesh without authoring data is no
// failure: WorkingHulls just stays empty, which tells Setup to create a first hull.
void UTWMeshAuthoringTool::LoadWorkingHulls()
{
	UTWAuthoringData* Data = TW::FindAuthoringData(Component->GetStaticMesh());
	if (!Data)
	{
		return;
	}
	if (Data->IsFromNewerSchema())
	{
		bSourceReady = false;
		SetStatus(LOCTEXT("NewerSchema", "Authoring data uses a newer plugin schema and is read-only."));
		return;
	}
	// The transient copy is remapped without a transaction: nothing of it is recorded or written before Accept.
	UTWAuthoringData* Copy = DuplicateObject<UTWAuthoringData>(Data, this);
	Copy->ClearFlags(RF_Transactional);
	FString Error;
	// The stored paint may belong to an earlier state of the mesh, so it is matched to the
	// extracted one within a distance and a normal angle before any edit builds on it.
	if (!Copy->RemapPaint(SourceMesh.GetAuthoringMesh(), Error, double(GetDefault<UTWSettings>()->RemapDistanceTolerance),
						  ToolSetupRemapAngleDegrees))
	{
		bSourceReady = false;
		SetStatus(FText::FromString(Error));
		return;
	}
	WorkingHulls = Copy->Hulls;
	for (FTWHullDef& Hull : WorkingHulls)
	{
		TW::ClearImportedShapesIfPainted(Hull);
	}
}

// QA only inspects the hulls, so it offers no Accept and its working copy is dropped at the end.
bool UTWMeshAuthoringTool::HasAccept() const
{
	return Operation != ETWModeOperation::QA;
}

// Extracts the mesh again and compares fingerprints, so a change is found without any event from
// the asset. An invalid component or a failed extraction counts as changed, which blocks Accept
// instead of storing paint for an unknown surface.
bool UTWMeshAuthoringTool::HasSourceChanged() const
{
	FTWMesh Current;
	FString Error;
	if (!IsValid(Component) || !GetDefault<UTWSettings>()->ExtractAuthoringMesh(Component->GetStaticMesh(), Current, Error))
	{
		return true;
	}
	return !(TW::MakeMeshFingerprint(Current) == SourceMesh.GetSourceFingerprint());
}

// Paint and Select may be accepted without any generated collision. The other operations need a
// finished job result without errors for the current hulls. The source comparison stands last
// because it extracts the mesh, and the cheaper tests often settle the answer first.
bool UTWMeshAuthoringTool::CanAccept() const
{
	if (bShuttingDown || !bSourceReady || !IsValid(Component) || SourceMesh.GetAuthoringMesh().Triangles.IsEmpty() ||
		WorkingHulls.IsEmpty() || bStrokeActive)
	{
		return false;
	}
	if (Operation != ETWModeOperation::Paint && Operation != ETWModeOperation::Select)
	{
		const FTWCollisionResult& Result = Previews.LastJobResult.Collision;
		// Both generation counters must agree: with JobGeneration 4 and PreviewGeneration 5 the
		// result belongs to an earlier generation and is refused, even if it has shapes and no
		// error.
		if (bJobRunning || bPreviewsDirty || JobGeneration != PreviewGeneration || !Result.Error.IsEmpty() || Result.bCancelled ||
			Result.Shapes.IsEmpty() || !Previews.HullErrors.IsEmpty())
		{
			return false;
		}
	}
	// A mesh that changed under the tool would lose the session's work at Accept.
	return !HasSourceChanged();
}

// The order matters. bShuttingDown is set first, so ticks, property callbacks and change records
// triggered by the teardown return at once. The write to the asset comes after the job has ended
// and the delegates are gone.
void UTWMeshAuthoringTool::Shutdown(EToolShutdownType ShutdownType)
{
	bShuttingDown = true;
	ChangeTarget.Reset();
	// The pending run needs no record here. Its values were copied into WorkingHulls as they were
	// typed, so an Accept still stores them.
	bSettingsEditPending = false;
	PendingSettingsBefore.Empty();
	FWorldDelegates::OnWorldCleanup.Remove(WorldCleanupHandle);
	if (UTransBuffer* TransBuffer = GEditor ? Cast<UTransBuffer>(GEditor->Trans) : nullptr)
	{
		TransBuffer->OnBeforeRedoUndo().Remove(BeforeRedoUndoHandle);
	}
	JobCancel.Cancel();
	if (JobTask.IsValid())
	{
		// Cancel only asks the task to stop. Waiting ensures it has ended before data it may use
		// is destroyed.
		JobTask.Wait();
		JobTask = {};
	}
	bJobRunning = false;
	FinishJobNotification(FText(), false);
	BrushProperties->SaveProperties(this);
	PreviewProperties->SaveProperties(this);
	OnHullsChanged.Clear();
	bStrokeActive = false;
	Properties->OnAction.Unbind();
	ReleasePreviewComponents();
	// Other shutdown types discard the working hulls. With bSourceReady false they were not loaded
	// properly, for example because of a newer schema, and writing them would overwrite the stored
	// data.
	if (ShutdownType == EToolShutdownType::Accept && bSourceReady && IsValid(Component))
	{
		AcceptWorkingHulls();
	}
	UInteractiveTool::Shutdown(ShutdownType);
}

// Checks the source again, as the mesh can change after CanAccept was asked. Returns false with a
// message if it changed or if the bake failed; the stored hulls then stay as they were.
bool UTWMeshAuthoringTool::AcceptWorkingHulls()
{
	UStaticMesh* Mesh = Component->GetStaticMesh();
	UInteractiveToolManager* Manager = GetToolManager();
	if (HasSourceChanged())
	{
		if (Manager)
		{
			Manager->DisplayMessage(
				LOCTEXT("SourceChanged", "The source mesh changed while the tool was active. Reopen the tool to remap paint."),
				EToolMessageLevel::UserWarning);
		}
		return false;
	}
	// The bake and the authoring data share one transaction, so a single undo takes back both.
	FScopedTransaction Transaction(LOCTEXT("AcceptAuthoring", "Accept Collision Authoring"));
	if (Operation == ETWModeOperation::Bake)
	{
		FString Error;
		if (!FTWBakeService::BakeToStaticMesh(Mesh, Previews.LastJobResult.Collision, Properties->bReplaceAllCollision, Error))
		{
			// Nothing of a failed bake stays behind: the transaction is rolled back and no authoring data is written.
			Transaction.Cancel();
			if (Manager)
			{
				Manager->DisplayMessage(FText::FromString(Error), EToolMessageLevel::UserWarning);
			}
			return false;
		}
	}
	UTWAuthoringData* Data = TW::FindOrAddAuthoringData(Mesh);
	// Has to precede the assignments, or the transaction would record the new values as the old
	// ones.
	Data->Modify();
	Data->Hulls = WorkingHulls;
	// The hulls' paint refers to triangles of exactly this mesh state, so its fingerprint is
	// stored beside them.
	Data->SourceFingerprint = SourceMesh.GetSourceFingerprint();
	Data->bHasSourceFingerprint = true;
	Mesh->MarkPackageDirty();
	if (Operation == ETWModeOperation::Bake && Manager)
	{
		const FText Kept = FTWBakeService::GetKeptCollisionText(Mesh);
		if (!Kept.IsEmpty())
		{
			Manager->DisplayMessage(Kept, EToolMessageLevel::UserWarning);
		}
	}
	return true;
}

// The overlay components are registered in this world and must be gone before it is. Cleanup of
// any other world is ignored. The job is only cancelled here; waiting for it is left to Shutdown.
void UTWMeshAuthoringTool::HandleWorldCleanup(UWorld* World, bool, bool)
{
	if (!IsValid(SurfaceOverlay) || SurfaceOverlay->GetWorld() != World)
	{
		return;
	}
	JobCancel.Cancel();
	bJobCancelled = false;
	FinishJobNotification(FText(), false);
	ReleasePreviewComponents();
	bSourceReady = false;
	bPreviewsDirty = false;
	SetStatus(LOCTEXT("WorldClosed", "The editor world closed. Reopen the tool for the current world."));
}

// Closes an open run of panel edits before an undo or redo is applied, because ApplyHullSnapshot
// and ApplyHullPaintChange drop whatever is still pending.
void UTWMeshAuthoringTool::HandleBeforeRedoUndo(const FTransactionContext&)
{
	if (!bShuttingDown)
	{
		FlushPendingSettingsEdit();
	}
}

// The overlay objects were built on the raw component pointers, so they are released before the
// components. A second call finds only null pointers and does nothing, which matters when Shutdown
// follows a world cleanup.
void UTWMeshAuthoringTool::ReleasePreviewComponents()
{
	PaintOverlay.Reset();
	WalkableOverlay.Reset();
	for (TObjectPtr<UDynamicMeshComponent>* Overlay : {&SurfaceOverlay, &WalkableComponent})
	{
		if (IsValid(*Overlay))
		{
			(*Overlay)->DestroyComponent();
		}
		*Overlay = nullptr;
	}
}

// Rebuilds the surface overlay from the current state. The heat map takes precedence over the
// paint, and if neither applies the empty triangle list clears the overlay.
void UTWMeshAuthoringTool::RefreshSurfaceOverlays()
{
	bOverlayRefreshPending = false;
	UpdateHullMaterials();
	const UTWSettings* Settings = GetDefault<UTWSettings>();
	if (bWalkableOverlayRefreshPending)
	{
		bWalkableOverlayRefreshPending = false;
		if (WalkableOverlay)
		{
			WalkableOverlay->SetSelection({}, {}, Settings->WalkableColor);
			RequestRedraw();
		}
	}
	if (!PaintOverlay || !PreviewProperties)
	{
		return;
	}
	const FTWHullDef* Active = GetActiveHull();
	const FLinearColor Color = Active ? Active->Color : FStyleColors::Primary.GetSpecifiedColor();
	TArray<int32> Triangles;
	TArray<FLinearColor> Colors;
	const FTWQualityMetrics* Quality = Previews.LastJobResult.Quality.Get();
	// The heat map needs one distance per source vertex. With 500 vertices and 500 distances it
	// gets 500 colours over all triangles; with 499 distances the code falls through to the paint.
	if (PreviewProperties->bShowDistanceHeatmap && IsQualityResultCurrent() && Quality &&
		Quality->MeshToCollision.Num() == SourceMesh.GetAuthoringMesh().Vertices.Num())
	{
		for (int32 Triangle = 0; Triangle < SourceMesh.GetAuthoringMesh().Triangles.Num(); ++Triangle)
		{
			Triangles.Add(Triangle);
		}
		for (const double Distance : Quality->MeshToCollision)
		{
			Colors.Add(TW::GetHeatmapColor(Distance, PreviewProperties->HeatmapRange, Settings->HeatmapInsideColor,
										   Settings->HeatmapOutsideColor));
		}
	}
	else if (PreviewProperties->bShowPaint && Active && TW::IsHullShown(*Active, WorkingHulls, SoloedHullIds))
	{
		// Hulls store source triangle ids, while the overlay takes indices into the authoring
		// mesh. An id the lookup does not know is skipped.
		const auto AddTriangle = [this, &Triangles](int32 Id)
		{
			if (const int32* Index = SourceMesh.GetSourceTriangleLookup().Find(Id))
			{
				Triangles.Add(*Index);
			}
		};
		// A box or lasso drag's working copy is the hull's paint.
		if (bStrokeActive && !ScreenDrag.bScreenPolygonActive)
		{
			if (Stroke)
			{
				for (const int32 Id : Stroke->Triangles)
				{
					AddTriangle(Id);
				}
			}
		}
		else
		{
			for (const int32 Id : Active->Triangles)
			{
				AddTriangle(Id);
			}
		}
	}
	PaintOverlay->SetSelection(MoveTemp(Triangles), MoveTemp(Colors), Color);
}

// Updates only the triangles a paint change touched, for a quick response before the full refresh
// that the callers schedule through ApplyHullDiff. It does nothing unless the overlay shows the
// stored paint of this very hull; otherwise the marks would land in a heat map or another hull's
// display. bAfter selects the state to show: true after the change, false before it, as undo
// needs.
void UTWMeshAuthoringTool::MarkPaintOverlayChanged(const FTWHullPaintChange& Change, bool bAfter)
{
	const FTWHullDef* Active = GetActiveHull();
	if (!PaintOverlay || !PreviewProperties || !PreviewProperties->bShowPaint || !Active || Active->Id != Change.GetHullId() ||
		bStrokeActive || (PreviewProperties->bShowDistanceHeatmap && IsQualityResultCurrent()) ||
		!TW::IsHullShown(*Active, WorkingHulls, SoloedHullIds))
	{
		return;
	}
	TArray<int32> Shown, Hidden;
	SourceMesh.SplitChangedTriangles(Change, bAfter, Shown, Hidden);
	PaintOverlay->MarkTrianglesChanged(Hidden, false);
	PaintOverlay->MarkTrianglesChanged(Shown, true);
}

void UTWMeshAuthoringTool::SetStatus(const FText& Text)
{
	if (Properties)
	{
		Properties->Status = Text;
	}
}

// The pointer leads into WorkingHulls, so it must not be used after the array has grown, shrunk or
// been assigned.
FTWHullDef* UTWMeshAuthoringTool::FindHull(const FGuid& Id)
{
	const int32 Index = TW::FindHullIndex(WorkingHulls, Id);
	return Index == INDEX_NONE ? nullptr : &WorkingHulls[Index];
}

const FTWHullDef* UTWMeshAuthoringTool::FindHull(const FGuid& Id) const
{
	const int32 Index = TW::FindHullIndex(WorkingHulls, Id);
	return Index == INDEX_NONE ? nullptr : &WorkingHulls[Index];
}

void UTWMeshAuthoringTool::ShowLockedHullNotice(const FTWHullDef& Hull)
{
	const FText Text = TW::MakeLockedHullText(Hull.Name);
	SetStatus(Text);
	TW::ShowLockedHullNotification(Text);
}

// A running stroke blocks other edits, so the hull list cannot change beneath it. A running job
// does not block them.
bool UTWMeshAuthoringTool::IsEditable() const
{
	return !bShuttingDown && bSourceReady && !SourceMesh.GetAuthoringMesh().Triangles.IsEmpty() && !bStrokeActive;
}

void UTWMeshAuthoringTool::SyncActiveHullProperties()
{
	bOverlayRefreshPending = true;
	if (!Properties)
	{
		return;
	}
	// The panel shows and edits the hull's settings; its paint stays with the hull, so a sync of a hull of a million
	// painted triangles copies a few hundred bytes.
	if (const FTWHullDef* Active = GetActiveHull())
	{
		TW::CopyHullSettings(*Active, Properties->Hull);
	}
	else
	{
		// Without an active hull the panel falls back to defaults, so it does not go on showing a
		// deleted one.
		Properties->Hull = FTWHullDef();
	}
}

void UTWMeshAuthoringTool::OnTick(float)
{
	if (bShuttingDown)
	{
		return;
	}
	// A run of panel edits (a drag of a spin box) becomes one record once the interaction is over.
	if (!FSlateApplication::IsInitialized() || !FSlateApplication::Get().HasAnyMouseCaptor())
	{
		FlushPendingSettingsEdit();
	}
	TickJobs();
	// Accept is greyed while the mesh differs from the one the tool started on; the warning says why, once.
	if (bSourceReady && !bSourceChangeReported && HasSourceChanged())
	{
		bSourceChangeReported = true;
		const FText Warning =
			LOCTEXT("SourceChanged", "The source mesh changed while the tool was active. Reopen the tool to remap paint.");
		SetStatus(Warning);
		if (UInteractiveToolManager* Manager = GetToolManager())
		{
			Manager->DisplayMessage(Warning, EToolMessageLevel::UserWarning);
		}
	}
	const double Now = FPlatformTime::Seconds();
	// Allows one rebuild per 0.05 seconds, about 20 a second. A request made 0.02 seconds after a
	// rebuild stays pending and is served by the first tick at least 0.03 seconds later.
	if ((bOverlayRefreshPending || bWalkableOverlayRefreshPending) && Now >= NextOverlayRefreshTime)
	{
		NextOverlayRefreshTime = Now + 0.05;
		RefreshSurfaceOverlays();
	}
	for (const TSharedPtr<FTWSelectionOverlay>& Overlay : {PaintOverlay, WalkableOverlay})
	{
		if (Overlay && Overlay->Tick())
		{
			RequestRedraw();
		}
	}
}

void UTWMeshAuthoringTool::RequestRedraw() const
{
	if (bShuttingDown)
	{
		return;
	}
	if (UInteractiveToolManager* Manager = GetToolManager())
	{
		Manager->PostInvalidation();
	}
}

// Preview options lead to a redraw. Hull settings are copied to the active hull at once, so the
// preview follows, while their undo record waits for FlushPendingSettingsEdit.
void UTWMeshAuthoringTool::OnPropertyModified(UObject* PropertySet, FProperty* Property)
{
	if (bShuttingDown)
	{
		return;
	}
	if (PropertySet == PreviewProperties)
	{
		// The overlays read the preview set (paint, heat map and its range, walkable faces) when they are rebuilt.
		bOverlayRefreshPending = true;
		bWalkableOverlayRefreshPending = true;
		// The slope is an input of the QA measurement, so changing it outdates the result; the
		// other options only affect what is drawn.
		if (Operation == ETWModeOperation::QA && Property && Property->GetFName() == FName(TEXT("WalkableSlope")))
		{
			MarkPreviewsStale();
		}
		RequestRedraw();
		return;
	}
	// Lets through the Hull member and the fields inside it, whose owner struct is not the
	// property set's class. The set's other own members are not hull settings. A null property is
	// treated as a hull edit.
	if (PropertySet != Properties || (Property && Property->GetOwnerStruct() == UTWModeToolProperties::StaticClass() &&
									  Property->GetFName() != FName(TEXT("Hull"))))
	{
		return;
	}
	FTWHullDef* Active = GetActiveHull();
	if (!Active)
	{
		return;
	}
	// Both flags are tested so that unlocking works. If the panel still says locked, the edit is
	// reverted in the panel; if the edit just cleared bLocked there, it goes through.
	if (Active->bLocked && Properties->Hull.bLocked)
	{
		TW::CopyHullSettings(*Active, Properties->Hull);
		ShowLockedHullNotice(*Active);
		return;
	}
	// Only the first edit of a run takes this snapshot. A spin box dragged from 10 through 15 to
	// 20 thus yields one record from 10 to 20.
	if (!bSettingsEditPending)
	{
		bSettingsEditPending = true;
		PendingSettingsBefore = WorkingHulls;
		PendingSettingsActiveId = ActiveHullId;
	}
	// This second copy covers just the latest step, so the diff names only what that step changed;
	// PendingSettingsBefore spans the whole run.
	const TArray<FTWHullDef> Before = WorkingHulls;
	const FGuid Id = Active->Id;
	TW::CopyHullSettings(Properties->Hull, *Active);
	// Whatever id the panel holds, the hull keeps its own, since previews, errors and undo records
	// find it by that id.
	Active->Id = Id;
	ApplyHullDiff(TW::DiffHulls(Before, WorkingHulls));
}

#undef LOCTEXT_NAMESPACE
