// UTWMeshAuthoringTool: the interactive tool of the level-editor mode. One class serves the mode's six tools (its
// Operation); it authors collision hulls on one Static Mesh component without touching the asset until Accept: it
// extracts the authoring mesh once at Setup, edits a working copy of the mesh's hull definitions (every edit one
// FTWModeHullChange record on the level editor's undo stack), previews generated collision from one background job at
// a time, and on Accept writes the working hulls as the mesh's authoring data (the Bake tool also writes collision) in
// the transaction "Accept Collision Authoring". Cancel discards everything. Game thread only, except the job body.
#pragma once

#include "CoreMinimal.h"
#include "Authoring/TWHullDef.h"
#include "BaseBehaviors/BehaviorTargetInterfaces.h"
#include "Editing/TWEditorSourceMesh.h"
#include "Editing/TWHullPreviews.h"
#include "Editing/TWHullWarning.h"
#include "Editing/TWScreenPolygonDrag.h"
#include "Editing/TWToolJob.h"
#include "InteractiveTool.h"
#include "Misc/Guid.h"
#include "Mode/TWModeOperation.h"
#include "Mode/TWModeToolAction.h"
#include "Mode/TWModeToolProperties.h"
#include "TWCancellationToken.h"
#include "Tasks/Task.h"
#include "TWMeshAuthoringTool.generated.h"

class FTWHullPaintChange;
class FTWModeHullChange;
class FTWModeHullChangeTarget;
class FTWSelectionOverlay;
class UDynamicMeshComponent;
class SNotificationItem;
class UMaterialInstanceDynamic;
class UMaterialInterface;
class UStaticMeshComponent;
class UWorld;
struct FTWMesh;
struct FTWBrushSettings;
struct FTWModeHullDelta;
struct FTWPaintStrokeState;
struct FTWModeHullDiff;
struct FTransactionContext;

UCLASS(Transient)
class TARNWICKEDITOR_API UTWMeshAuthoringTool : public UInteractiveTool,
												public IClickDragBehaviorTarget,
												public IMouseWheelBehaviorTarget
{
	GENERATED_BODY()

public:
	UTWMeshAuthoringTool();
	~UTWMeshAuthoringTool() override;

	// UInteractiveTool
	void Setup() override;
	void Shutdown(EToolShutdownType ShutdownType) override;
	void Render(IToolsContextRenderAPI* RenderAPI) override;
	// The outline of an open box or lasso drag, in the active hull's colour.
	void DrawHUD(FCanvas* Canvas, IToolsContextRenderAPI* RenderAPI) override;
	bool HasAccept() const override;
	bool CanAccept() const override;
	void OnPropertyModified(UObject* PropertySet, FProperty* Property) override;

	// IClickDragBehaviorTarget and IMouseWheelBehaviorTarget. Modifier 1 (Shift) erases, 2 (Ctrl) flood-fills.
	void OnUpdateModifierState(int ModifierID, bool bIsOn) override;
	FInputRayHit CanBeginClickDragSequence(const FInputDeviceRay& PressPos) override;
	void OnClickPress(const FInputDeviceRay& PressPos) override;
	void OnClickDrag(const FInputDeviceRay& DragPos) override;
	void OnClickRelease(const FInputDeviceRay& ReleasePos) override;
	void OnTerminateDragSequence() override;
	FInputRayHit ShouldRespondToMouseWheel(const FInputDeviceRay& CurrentPos) override;
	void OnMouseWheelScrollUp(const FInputDeviceRay& CurrentPos) override;
	void OnMouseWheelScrollDown(const FInputDeviceRay& CurrentPos) override;

	// Target component, set by the builder.
	UPROPERTY(meta = (EditInline))
	TObjectPtr<UStaticMeshComponent> Component;

	UPROPERTY()
	ETWModeOperation Operation = ETWModeOperation::Paint;

	UPROPERTY()
	TObjectPtr<UTWModeToolProperties> Properties;

	UPROPERTY()
	TObjectPtr<UTWModeBrushProperties> BrushProperties;

	UPROPERTY()
	TObjectPtr<UTWModePreviewProperties> PreviewProperties;

	// The working copy of the hull definitions, in hull-list order.
	UPROPERTY()
	TArray<FTWHullDef> WorkingHulls;

	// The zero id when there is no active hull.
	UPROPERTY()
	FGuid ActiveHullId;

	// Transient components in the target's world: the painted triangles (or the QA heat map) on the mesh surface, and
	// the walkable-face display.
	UPROPERTY(meta = (EditInline))
	TObjectPtr<UDynamicMeshComponent> SurfaceOverlay;

	UPROPERTY(meta = (EditInline))
	TObjectPtr<UDynamicMeshComponent> WalkableComponent;

	// Base material of the hull previews.
	UPROPERTY()
	TObjectPtr<UMaterialInterface> CollisionMaterial;

	// The preview fills: one instance per hull with a fit result, made by UpdateHullMaterials and dropped with the
	// hull, and the walkable faces' instance under TW::GetWalkableMaterialKey, made when they are first drawn.
	UPROPERTY()
	TMap<FGuid, TObjectPtr<UMaterialInstanceDynamic>> HullMaterials;

	// Raised after the hulls, their previews, the active hull or the solo set changed.
	FSimpleMulticastDelegate OnHullsChanged;

	// Status and lookups.
	void SetStatus(const FText& Text);
	FTWHullDef* FindHull(const FGuid& Id);
	const FTWHullDef* FindHull(const FGuid& Id) const;
	FTWHullDef* GetActiveHull() { return FindHull(ActiveHullId); }
	const FTWHullDef* GetActiveHull() const { return FindHull(ActiveHullId); }
	void ShowLockedHullNotice(const FTWHullDef& Hull);
	// Not shutting down, the source is ready, the mesh has triangles and no stroke is open.
	bool IsEditable() const;
	bool IsShuttingDown() const { return bShuttingDown; }
	bool IsSourceReady() const { return bSourceReady; }
	// Drops the overlays and destroys their components.
	void ReleasePreviewComponents();
	bool IsJobRunning() const { return bJobRunning; }
	const FTWMesh& GetAuthoringMesh() const;
	const TSet<FGuid>& GetSoloedHullIds() const { return SoloedHullIds; }
	const TMap<FGuid, TArray<FTWShape>>& GetPreviewShapes() const { return Previews.PreviewShapes; }
	const FTWToolJobResult& GetLastJobResult() const { return Previews.LastJobResult; }
	// Each hull's preview, the last job result and the last QA result.
	const FTWHullPreviews& GetPreviews() const { return Previews; }
	// The last applied QA result is current only while no edit raised the preview generation since.
	bool IsQualityResultCurrent() const { return Previews.IsQualityCurrent(PreviewGeneration); }
	const TSharedPtr<FTWSelectionOverlay>& GetPaintOverlay() const { return PaintOverlay; }
	// Rebuilds the surface overlays' selections from the active hull or the heat map; the tick calls it at most every
	// 0.05 s while a refresh is pending.
	void RefreshSurfaceOverlays();
	// Gives every hull with a fit result its fill material, in the hull's colour at the preview's opacity.
	void UpdateHullMaterials();
	// The progress notification of the running job, shown once it has run for 0.6 s; null otherwise.
	TSharedPtr<SNotificationItem> GetJobNotification() const { return JobNotification.Pin(); }

	// Actions of the buttons and the toolkit's commands.
	bool CanExecuteToolAction(ETWModeToolAction Action) const;
	void ExecuteToolAction(ETWModeToolAction Action);
	// The toolkit's cancel: ends an open stroke, else cancels a running job; false when there was nothing to cancel.
	bool HandleCancel();

	// Hull operations of the hull list and the toolkit; each refused unless editable, one undo record when it changed
	// something.
	void SetActiveHull(const FGuid& Id);
	void SetHullHidden(const FGuid& Id, bool bHidden);
	void SetHullLocked(const FGuid& Id, bool bLocked);
	void SetHullType(TConstArrayView<FGuid> Ids, ETWHullType Type);
	void RenameHull(const FGuid& Id, const FString& NewName);
	void MoveHull(const FGuid& DraggedId, const FGuid& TargetId, bool bAfter);
	void ToggleHullSolo(const FGuid& Id);
	bool CanMergeHulls(TConstArrayView<FGuid> Ids) const;
	void MergeHulls(TConstArrayView<FGuid> Ids);
	// The warnings of a row (stale, empty, a convex above the vertex cap, a failed generation); OutText joins their
	// texts with newlines.
	ETWHullWarning GetHullWarning(const FGuid& Id, FText& OutText) const;
	// Flips one flag of the preview set (bShowCollision, bShowPaint, bShowDistanceHeatmap, bShowWalkableFaces,
	// bShowOverlapPairs by position 0..4); the three QA flags only in the QA tool.
	void TogglePreviewOption(int32 Position);
	bool GetPreviewFlag(int32 Position) const;

	// Edits and their undo records.
	void CommitHullEdit(const TArray<FTWHullDef>& Before, const FGuid& ActiveBefore, const FText& Text);
	void ApplyHullDiff(const FTWModeHullDiff& Diff);
	void EmitHullChange(FTWModeHullDelta&& Delta, const FText& Text);
	// Hands the record to the tool manager unless the tool is shutting down or no longer the active one.
	void EmitChangeRecord(TUniquePtr<FTWModeHullChange> Change, const FText& Text);
	void ApplyHullSnapshot(const FTWModeHullDelta& Delta, bool bRevert);
	// Records a paint or selection edit of one hull by what it changed: OldPaint holds the hull's paint before the
	// edit (moved out of it with FTWHullPaintChange::TakePaint); the hull with its id holds the paint after it.
	void CommitHullPaintEdit(const FTWHullDef& OldPaint, const FText& Text);
	// The same with the edit's record made already; the hull holds the paint after it.
	void CommitHullPaintChange(TUniquePtr<FTWHullPaintChange> Change, const FText& Text);
	void ApplyHullPaintChange(const FTWHullPaintChange& Change, bool bRevert);
	// Hands the triangles a paint record changed to the paint overlay while it shows the active hull's paint, each
	// shown as the record's after side (bAfter) or its before side has it.
	void MarkPaintOverlayChanged(const FTWHullPaintChange& Change, bool bAfter);
	void FlushPendingSettingsEdit();
	bool HasPendingSettingsEdit() const { return bSettingsEditPending; }
	void SyncActiveHullProperties();

	// Painting.
	void ApplyBrushAtRay(const FRay& WorldRay);
	TArray<FVector2D> GetScreenPolygon() const;
	// The authoring triangles the closed screen outline picks; none without an outline of three points or a stroke.
	TArray<int32> PickScreenPolygon() const;
	void EndPaintStroke();
	void StepBrushRadius(bool bGrow);
	void ApplySelectionEdit(ETWModeToolAction Action);
	// Keeps the view that the box and lasso picks evaluate in; Render passes every hovered or focused view. An
	// orthographic view also gives its unit view direction.
	void SetLastView(const FMatrix& ViewProjection, const FIntRect& ViewRect, const FVector& ViewOrigin, bool bPerspective = true,
					 const FVector& ViewDirection = FVector::ForwardVector);

	// Jobs.
	void MarkHullDirty(const FGuid& Id);
	void MarkPreviewsStale();
	void RequestGenerateAll();
	void CancelJob();
	// Launches, polls and applies the generation job; the tool manager's tick calls it, tests may call it directly.
	void TickJobs();
	// Blocks until the running job (if any) finished and was collected.
	void WaitForJob();

	void HandleWorldCleanup(UWorld* World, bool bSessionEnded, bool bCleanupResources);
	// Right before the editor undoes or redoes anything: a pending settings edit becomes its record first, so the
	// undo reverts that edit instead of losing it.
	void HandleBeforeRedoUndo(const FTransactionContext& Context);

protected:
	void OnTick(float DeltaTime) override;

private:
	// Setup steps.
	bool ExtractSource(FString& OutError);
	void LoadWorkingHulls();
	// Accept: false (nothing written, a warning shown) when the mesh changed or the bake write failed.
	bool AcceptWorkingHulls();
	bool HasSourceChanged() const;

	// Hull operations of the actions.
	void AddHull();
	void DuplicateActiveHull();
	void DeleteActiveHull();
	void MirrorActiveHull(int32 AxisIndex);
	void SplitActiveHull();
	void Recompute();

	// Job cycle.
	void LaunchJob();
	void ApplyJobResult(FTWToolJobResult&& Result);
	void ApplyQualityResult();
	void ShowJobNotification();
	void FinishJobNotification(const FText& Text, bool bSuccess);
	void ForgetHullPreview(const FGuid& Id);
	bool IsHullPreviewCurrent(const FTWHullDef& Hull) const;
	void RequestRedraw() const;

	// Stroke helpers.
	// Makes the open stroke's working selection and weights a copy of Hull's paint (triangles without a weight at
	// 1.0 unless bStrokeWritesChangesOnly).
	void CopyHullPaintToStroke(const FTWHullDef& Hull);
	// The brush panel's settings in the form the editing core's stamp reads.
	FTWBrushSettings GetBrushSettings() const;

	TSharedPtr<FTWModeHullChangeTarget> ChangeTarget;
	FDelegateHandle WorldCleanupHandle;
	FDelegateHandle BeforeRedoUndoHandle;

	// The authoring mesh and its look-ups, built once by Setup.
	FTWEditorSourceMesh SourceMesh;

	// State flags.
	bool bSourceReady = true;
	bool bShuttingDown = false;
	bool bStrokeActive = false;
	// Set once the tick has warned that the mesh changed under the tool.
	bool bSourceChangeReported = false;
	bool bEraseModifier = false;
	bool bFloodModifier = false;
	bool bRefitAfterStroke = false;
	bool bSettingsEditPending = false;

	// Pending settings edit.
	TArray<FTWHullDef> PendingSettingsBefore;
	FGuid PendingSettingsActiveId;

	// Open stroke.
	// The active hull at the press was in the form the release writes (FTWHullPaintChange::IsInStrokeForm) and has
	// no imported shapes, so the release writes and records only the triangles the stroke changed.
	bool bStrokeWritesChangesOnly = false;
	// The stroke's working selection, weights and counters; made at the first press. A box or lasso drag leaves the
	// selection and weights empty until its release: its working copy is the active hull's paint.
	TUniquePtr<FTWPaintStrokeState> Stroke;
	// The open box or lasso drag and the last view that Render kept for its pick.
	FTWScreenPolygonDrag ScreenDrag;

	// Previews and jobs.
	TSet<FGuid> SoloedHullIds;
	FTWHullPreviews Previews;
	uint64 PreviewGeneration = 0;
	uint64 JobGeneration = 0;
	bool bPreviewsDirty = false;
	bool bJobRunning = false;
	bool bJobCancelled = false;
	bool bGenerateAll = false;
	bool bRefitUnlockedHulls = false;
	bool bJobLaunchedInStroke = false;
	bool bJobAllHulls = false;
	FTWCancellationToken JobCancel;
	UE::Tasks::TTask<FTWToolJobResult> JobTask;
	TArray<FGuid> JobHullIds;
	TSet<FGuid> JobDecomposedHulls;
	TSharedPtr<std::atomic<double>> JobProgress;
	double NextLaunchTime = 0.0;
	double NextProgressTime = 0.0;
	double JobStartTime = 0.0;
	bool bJobNotificationShown = false;
	TWeakPtr<SNotificationItem> JobNotification;

	// Surface overlays.
	TSharedPtr<FTWSelectionOverlay> PaintOverlay;
	TSharedPtr<FTWSelectionOverlay> WalkableOverlay;
	bool bOverlayRefreshPending = true;
	bool bWalkableOverlayRefreshPending = true;
	double NextOverlayRefreshTime = 0.0;
};
