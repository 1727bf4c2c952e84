// FTWStaticMeshEditorToolkit: the standalone collision editor of one Static Mesh. It extracts the authoring mesh it
// paints on, keeps per-hull preview caches keyed by hull id in line with the mesh's authoring data (after edits,
// undo and redo), and shows the mesh with its collision previews in its viewport, beside the hull list and the details
// panel. Always created as a shared object by UTWStaticMeshAssetEditor; menus, the console and scripting find open
// editors through OpenOrFocus, GetOpenEditors and FindOpenEditor. Everything runs on the game thread.
// The editing state sits in the classes the toolkit derives from, each with the rules that need nothing else:
// FTWHullEditingState (the mesh, the active hull and the per-hull results), FTWEditorSourceMesh (the authoring mesh
// and its queries), FTWPaintStrokeSession (the open stroke and its profiling), FTWEditorJobState (the background job,
// the live-fit schedule and the last generation) and FTWQualityCheckState (the QA results). The toolkit keeps the
// frame, tabs, commands, menus and widgets, and the operations that change that state together with them.
#pragma once

#include "CoreMinimal.h"
#include "Authoring/TWHullDef.h"
#include "Editing/TWEditorSourceMesh.h"
#include "Editing/TWHullEditingState.h"
#include "Editing/TWHullRules.h"
#include "Editing/TWQualityCheckState.h"
#include "Editor/TWSelectionInteraction.h"
#include "EditorUndoClient.h"
#include "Layout/Visibility.h"
#include "Styling/SlateColor.h"
#include "Editing/TWBrushStamp.h"
#include "StaticMeshEditor/TWEditorStats.h"
#include "StaticMeshEditor/TWHullColorEdit.h"
#include "StaticMeshEditor/TWEditorJobState.h"
#include "StaticMeshEditor/TWHullFitJob.h"
#include "StaticMeshEditor/TWPaintStrokeSession.h"
#include "TickableEditorObject.h"
#include "Toolkits/TWRegisteredToolkit.h"
#include "UObject/GCObject.h"

class FPrimitiveDrawInterface;
class FTWHullPaintChange;
enum class ETWTriangleSelectionEdit : uint8;
class FToolBarBuilder;
class FUICommandInfo;
class SWidget;
class FSceneView;
class IDetailsView;
class STWHullList;
class STWStaticMeshViewport;
class STextBlock;
class SWidget;
class UMaterial;
class UMaterialInstanceDynamic;
class UStaticMesh;
class UTWAuthoringData;
class UTWHullDetails;
struct FPropertyAndParent;
struct FTransactionContext;

// Codes of TW::CollectShapesForQuality.
enum class ETWQualityShapeSource : uint8
{
	HullShapes = 0,		// every hull contributed shapes
	SavedCollision = 1, // no usable authoring data or no hull: the mesh's saved simple collision
	HullNeedsFit = 2,	// a hull has no shapes
	NoElements = 3,		// hulls exist but gave no shapes
	NoCollision = 4,	// no hulls and no usable saved collision
};

// What an undo or redo did to the hulls' fit inputs: hulls whose previews no longer match (Stale), hulls to fit again
// (Refit) and hulls that disappeared (Removed), each in the order found.
struct FTWHullUndoDiff
{
	TArray<FGuid> Stale;
	TArray<FGuid> Refit;
	TArray<FGuid> Removed;
};

class FTWStaticMeshEditorToolkit : public TTWRegisteredToolkit<FTWStaticMeshEditorToolkit>,
								   public FEditorUndoClient,
								   public FGCObject,
								   public FTickableEditorObject,
								   public FTWHullEditingState,
								   public FTWEditorSourceMesh,
								   public FTWPaintStrokeSession,
								   public FTWEditorJobState,
								   public FTWQualityCheckState
{
public:
	explicit FTWStaticMeshEditorToolkit(UAssetEditor* InOwningAssetEditor);
	~FTWStaticMeshEditorToolkit() override;

	// Focuses the open editor of the mesh or opens a new one; a null or garbage mesh is ignored.
	static void OpenOrFocus(UStaticMesh* InMesh);
	// The open editor whose mesh is Object, oldest first; null for null.
	static TSharedPtr<FTWStaticMeshEditorToolkit> FindOpenEditor(const UObject* Object);

	// FBaseAssetToolkit
	void CreateWidgets() override;
	void SetEditingObject(UObject* Object) override;
	// IToolkit
	void RegisterTabSpawners(const TSharedRef<FTabManager>& InTabManager) override;
	void UnregisterTabSpawners(const TSharedRef<FTabManager>& InTabManager) override;
	FName GetToolkitFName() const override;
	FText GetBaseToolkitName() const override;
	FText GetToolkitName() const override;
	FString GetWorldCentricTabPrefix() const override;
	FLinearColor GetWorldCentricTabColorScale() const override;
	// FEditorUndoClient
	bool MatchesContext(const FTransactionContext& InContext,
						const TArray<TPair<UObject*, FTransactionObjectEvent>>& TransactionObjectContexts) const override;
	void PostUndo(bool bSuccess) override;
	void PostRedo(bool bSuccess) override;
	// FGCObject
	void AddReferencedObjects(FReferenceCollector& Collector) override;
	FString GetReferencerName() const override;
	// FTickableEditorObject
	void Tick(float DeltaTime) override;
	bool IsTickable() const override { return true; }
	TStatId GetStatId() const override;

	// Builds the editor's state for the mesh (may be null); called once by CreateWidgets.
	void InitializeEditor(UStaticMesh* InMesh);
	// Maps every command of the plug-in's set into the toolkit's commands with its enable and check rules.
	void BindCommands();

	// Source mesh and stale paint.
	void ExtractSourceMesh();
	void RemapStalePaint();
	void KeepMappedTriangles();
	void SelectNextStaleHull();
	// Re-extracts the source when it may have changed; true when it did (the per-hull results are then reset).
	bool RefreshSourceIfChanged();

	// Hull state.
	void SyncHullState(bool bInvalidateQuality);
	void InvalidateHullResults(const FGuid& HullId);
	void RefreshHullDetails();
	// Hands the triangles a paint record changed to the paint overlay while it shows the active hull's paint.
	void MarkPaintOverlayChanged(const FTWHullPaintChange& Change);
	// Makes Shapes (stamped with the hull's identity) the drawable preview of the hull.
	void SetHullPreviewShapes(const FTWHullDef& Hull, TArray<FTWShape> Shapes);
	void SetActiveHullId(const FGuid& HullId);

	// Hull operations; each edit of the authoring data is one undo step. Adding, deleting, duplicating and reordering
	// hulls commit an open stroke first, so its paint stays with the hull it was painted on.
	void AddHull();
	void DeleteActiveHull();
	void DuplicateActiveHull();
	// Edits the details proxy's copy of the active hull under TransactionText; false when refused.
	bool EditActiveHull(const FText& TransactionText, TFunctionRef<void(FTWHullDef&)> Edit);
	bool ApplyDecompositionPreset(ETWQualityPreset Preset);
	// True when the active hull has the type afterwards.
	bool SetActiveHullType(ETWHullType Type);
	void SetHullsType(TConstArrayView<FGuid> HullIds, ETWHullType Type);
	void SetHullHidden(const FGuid& HullId, bool bHidden);
	void SetHullLocked(const FGuid& HullId, bool bLocked);
	void ToggleHullSolo(const FGuid& HullId);
	void RenameHull(const FGuid& HullId, const FString& NewName);
	void MoveHull(const FGuid& DraggedId, const FGuid& TargetId, bool bAfter);
	// Delta -1 moves the active hull up, +1 down.
	void MoveActiveHull(int32 Delta);
	void BreakActiveHullMirrorLink();
	void OpenHullColorPicker(const FGuid& HullId);
	void CommitHullColorEdit();
	// False, with a status text, for a hull made of imported shapes only.
	bool CanPaintHull(const FTWHullDef& Hull);
	void ShowLockedHullNotice(const FTWHullDef& Hull);
	// The hull list's selection of a row; an open stroke is committed first.
	void SetActiveHullFromList(const FGuid& HullId);
	// No job runs and no stroke is open.
	bool CanEditSelection() const { return !bJobRunning && !StrokeTransaction.IsValid(); }

	// Queries (those of the hulls themselves are FTWHullEditingState's).
	FLinearColor GetHullDisplayColor(const FTWHullDef& Hull) const;
	double GetMirrorMatchTolerance() const;
	double GetHeatmapRange() const;
	bool ShouldShowDistanceHeatmap() const;
	FText GetInteractionLabel() const;

	// Setters.
	bool SetActiveHullByIndex(int32 Index);
	void SetBrushRadius(double Radius);
	void ScaleBrushRadius(double Factor);
	void ActivateInteraction(ETWSelectionInteraction InInteraction);
	void SetPaintEnabled(bool bEnable);
	bool SetSelectionInteraction(ETWSelectionInteraction InInteraction);
	void SetShowSolidCollision(bool bShow);

	// Draws the preview collision of every shown hull that is not stale: a fill in the hull's preview material
	// (with solid collision on) and wires in its colour.
	void DrawCollisionPreview(const FSceneView* View, FPrimitiveDrawInterface* PDI);

	// Jobs and live fits.
	void ClearPendingLiveFits();
	// Schedules a live fit, DelaySeconds from now, of those hulls that exist, are current and painted; only with the
	// details' Live Fit on.
	void ScheduleLiveFit(TConstArrayView<FGuid> HullIds, double DelaySeconds);

	// Paint strokes: one press-drag-release on the active hull, written to the hull once at its end as one undo step.
	// True when a stroke is now open; refused for no or a locked, stale or imported-shape hull, without a triangle
	// tree, or with a stroke already open. bForceProfile profiles the stroke whatever tw.PaintProfile says.
	bool BeginPaintStroke(bool bForceProfile);
	// Commits the open stroke; nothing without one.
	void EndPaintStroke();
	// Rolls the open stroke back, leaving no undo entry; without one it only clears pending live fits.
	void CancelPaintStroke();
	// One stamp of the open stroke along the world ray; bForceErase erases (Shift), bFlood floods (Ctrl).
	void ApplyBrushAtRay(const FVector3d& Origin, const FVector3d& Direction, bool bForceErase, bool bFlood);
	// Box and lasso: adds (or erases) every triangle whose centroid View projects inside Polygon [viewport pixels].
	void PaintTrianglesInScreenPolygon(const FSceneView& View, TConstArrayView<FVector2D> Polygon, bool bForceErase);
	// The brush cursor under the ray, while painting is on and no stroke is open.
	void UpdateBrushHover(const FVector3d& Origin, const FVector3d& Direction);
	FTWBrushSettings GetBrushSettings() const;
	// After a paint or selection edit of the hull: drops its results and schedules a live fit of it and its mirrors.
	void NotifyHullPaintChanged(const FGuid& HullId, double LiveFitDelaySeconds);
	// The active hull's display colour; else the details' hull colour; white without details.
	FLinearColor GetActiveHullColor() const;

	// Stroke profiling and scripted strokes.
	// A whole stroke along world rays (one direction for all, or one per origin), always profiled; false with the
	// reason in OutError when refused.
	bool PaintStrokeAlongRays(TConstArrayView<FVector3d> Origins, TConstArrayView<FVector3d> Directions, bool bErase,
							  FString& OutError);

	// Whole-selection edits of the active hull, one undo step each; an open stroke is committed first. Refused while a
	// job runs, and for a locked hull (with the locked notice).
	void SelectAllTriangles();
	void InvertTriangleSelection();
	// One ring of edge neighbours more (false) or fewer (true).
	void GrowOrShrinkSelection(bool bShrink);
	void ClearPaintedTriangles();

	// Merge and split, one undo step each; an open stroke is committed first. Merge joins the hull list's selected
	// hulls into one hull per kind of content; split cuts the active hull by connected region or imported shape.
	void MergeSelectedHulls();
	void SplitActiveHull();

	// Mirrored hulls. MirrorActiveHull (axis 0 X, 1 Y, 2 Z) adds a mirror of the active hull linked to it, one undo
	// step; an open stroke is committed first. UpdateLinkedMirrors re-derives the mirrors that follow HullId, inside
	// the caller's transaction.
	void MirrorActiveHull(int32 AxisIndex);
	void UpdateLinkedMirrors(const FGuid& HullId);

	// Menus, built anew each time they open: the hull list's context menu and the selection-mode combo's menu.
	TSharedRef<SWidget> BuildHullContextMenu();
	TSharedRef<SWidget> BuildSelectionMenu();
	// Maps Select All, Invert, Grow, Shrink and Clear Painted Triangles; each is enabled while no job runs and no
	// stroke is open.
	void BindSelectionEditCommands();
	// An active hull whose mirror source exists, and no job or stroke.
	bool CanBreakActiveHullMirrorLink() const;

	// Banners, warnings and notices. The warnings are the budget warnings, the last generation's warnings and the note
	// that a bake came after the last QA run.
	TArray<FText> GetBudgetWarnings() const;
	TArray<FText> GetEditorWarnings() const;
	TSharedRef<SWidget> MakeBudgetWarningBanner();
	TSharedRef<SWidget> MakeStalePaintBanner();
	FText GetStaleBannerText() const;
	FText GetBudgetBannerText() const;
	EVisibility GetBudgetBannerVisibility() const;
	EVisibility GetStaleBannerVisibility() const;
	// Handler of FTWBakeService::OnCollisionBaked: a bake of this mesh by another tool while QA results are current.
	void OnCollisionBaked(UStaticMesh* BakedMesh);
	bool IsDetailsRefreshPending() const { return bDetailsRefreshPending; }
	// A button of the editor's selection and stale-paint actions, enabled while no job runs and no stroke is open.
	TSharedRef<SWidget> MakeSelectionButton(const FText& Label, const FText& ToolTip, TFunction<void()> Action);

	// The stats strip under the viewport and the values it binds; the statistics are computed once per frame.
	TSharedRef<SWidget> BuildStatsPanel();
	FTWEditorStats GetEditorStats() const;
	FText GetStatsHullsText() const;
	FText GetStatsElementsText() const;
	FText GetStatsVerticesText() const;
	FText GetStatsCostText() const;
	FText GetStatsBackendText() const;
	FText GetStatsWarningsText() const;
	FText GetStatsWarningsToolTip() const;
	EVisibility GetStatsWarningsVisibility() const;
	TOptional<float> GetCostMeterPercent() const;
	FSlateColor GetCostMeterColor() const;
	FText GetCostMeterToolTip() const;
	FText GetStatusTextValue() const;

	UTWHullDetails* GetHullDetails() const { return HullDetails; }
	const FText& GetStatusText() const { return StatusText; }
	double GetOpenTime() const { return OpenTime; }
	const TMap<FGuid, TObjectPtr<UMaterialInstanceDynamic>>& GetHullMaterials() const { return HullMaterials; }
	const FTWHullColorEdit& GetHullColorEdit() const { return HullColorEdit; }
	TSharedPtr<STWStaticMeshViewport> GetViewport() const { return Viewport; }
	TSharedPtr<STWHullList> GetHullList() const { return HullList; }
	TSharedPtr<IDetailsView> GetDetailsView() const { return DetailsView; }

	// Background jobs, the tick's results, previews, Bake, the toolbar and QA.
	// Starts a Fit, Fit All, Auto or live-fit job (one job per editor); refusals are silent but for nothing to fit.
	// OnlyHullIds (may be null) restricts Fit All to those hulls.
	void LaunchFit(bool bFitAll, bool bAuto, bool bOnlyHullsNeedingFit, const TSet<FGuid>* OnlyHullIds);
	// Measures the hulls' previewed shapes, or a hull-less mesh's saved collision, on a background job.
	void LaunchQualityCheck();
	// Writes the shapes of every hull into the mesh's simple collision through the bake service.
	void Bake();
	// Removes the live-fit preview kept after a stroke (unless the hull has fitted shapes).
	void DropHeldLivePreview();
	// A job runs, automatic work is pending, or a stroke is open or being played.
	bool IsBusy() const;
	// Ticks the editor until it is idle or TimeoutSeconds pass; false on timeout, with a stroke open, or for a
	// non-finite timeout. Timeouts above MaxWaitUntilIdleSeconds are clamped. Game thread.
	bool WaitUntilIdle(double TimeoutSeconds);
	static constexpr double MaxWaitUntilIdleSeconds = 3600.0;
	// Hands the viewport's paint overlay its mesh and either the active hull's paint or the QA heat map.
	void UpdateViewportPreview();
	// The toolbar section Collision, added by the toolbar extender.
	void ExtendToolbar(FToolBarBuilder& Builder);
	TSharedRef<SWidget> BuildPreviewMenu();
	FText GetSelectionModesTip() const;
	bool IsBakingInProgress() const { return bBakingInProgress; }

protected:
	void OnClose() override;

private:
	void OnHullDetailsPreEdit();
	bool IsDetailsPropertyVisible(const FPropertyAndParent& PropertyAndParent) const;
	bool IsDetailsPropertyReadOnly(const FPropertyAndParent& PropertyAndParent) const;
	void CaptureUndoSnapshot(const FTransactionContext& Context);
	void OnPostReimport(UObject* Object, bool bSuccess);
	// The PaintProfile log lines of the open stroke.
	void LogStrokeProfileBegin() const;
	void LogStrokeProfileEnd(int32 Added, int32 Removed);
	void RedrawViewport() const;
	void RefreshHullList();
	void OnHullDetailsChanged(FName PropertyName);
	// Cancels an open colour edit and closes its picker.
	void CloseHullColorPicker();

	// The active hull for an edit after an open stroke is committed and the common refusals (no hull, job, locked with
	// the locked notice; with bAskCanPaint the imported-shape hull too); null when refused.
	FTWHullDef* GetEditableActiveHull(bool bAskCanPaint);
	// Writes the edit whose record MakeChange makes for the active hull (not changing it) as one undo step, and lets
	// the hull's mirrors, live fit and details follow.
	void ApplySelectionEdit(const FText& TransactionText,
							TFunctionRef<TUniquePtr<FTWHullPaintChange>(const FTWHullDef&)> MakeChange, const FText& DoneText);
	// The same for the whole-selection edit Edit.
	void ApplySelectionEdit(const FText& TransactionText, ETWTriangleSelectionEdit Edit);

	TSharedRef<SDockTab> SpawnViewportTab(const FSpawnTabArgs& Args);
	TSharedRef<SDockTab> SpawnHullListTab(const FSpawnTabArgs& Args);
	TSharedRef<SDockTab> SpawnDetailsTab(const FSpawnTabArgs& Args);

	// The authoring mesh is set only by ExtractSourceMesh.
	using FTWEditorSourceMesh::SetAuthoringMesh;

	// Lifecycle and owned objects.
	TObjectPtr<UTWHullDetails> HullDetails;
	TObjectPtr<UMaterial> PreviewBaseMaterial;
	TObjectPtr<UMaterialInstanceDynamic> SelectedElementMaterial;
	TMap<FGuid, TObjectPtr<UMaterialInstanceDynamic>> HullMaterials;
	// The title of the transaction being undone or redone, for the status line.
	FText UndoTitle;
	mutable bool bSourceMayHaveChanged = false;
	FDelegateHandle BeforeUndoHandle;
	FDelegateHandle ReimportHandle;
	double OpenTime = 0.0;

	bool bOverlayMeshDirty = true;
	// The paint overlay shows the open stroke's selection in this colour, so the stroke's logged changes update it.
	bool bOverlayShowsStroke = false;
	FLinearColor OverlayStrokeColor = FLinearColor::White;

	// Previews and status.
	bool bPreviewDirty = true;
	double NextPreviewUpdateTime = 0.0;
	FText StatusText;
	FTWHullColorEdit HullColorEdit;
	ETWSelectionInteraction LastSelectInteraction = ETWSelectionInteraction::Triangle;

	// Job results, applied by the tick.
	void ApplyLiveFitResult(FTWEditorJobResult& Job);
	void ApplyFitResult(FTWEditorJobResult& Job);
	void ApplyQualityResult(FTWEditorJobResult& Job);
	void MapDetailsToggle(const TSharedPtr<FUICommandInfo>& Command, bool UTWHullDetails::*Flag);
	void DrawHullPreviews(const FSceneView* View, FPrimitiveDrawInterface* PDI);
	void DrawQualityOverlays(const FSceneView* View, FPrimitiveDrawInterface* PDI);

	// Bake notices and details edits: bBakingInProgress is set only while this editor's own bake writes, so its
	// OnCollisionBaked is not taken for another tool's; a lock change refreshes the details view on the next tick.
	bool bBakingInProgress = false;
	bool bDetailsRefreshPending = false;
	FDelegateHandle CollisionBakedHandle;

	// Stats: the per-frame cache.
	mutable int64 StatsCacheFrame = -1;
	mutable FTWEditorStats StatsCache;

	// Widgets of the latest spawn of their tabs; either may be absent.
	TSharedPtr<STWStaticMeshViewport> Viewport;
	TSharedPtr<STWHullList> HullList;
};

namespace TW
{
// FText::AsNumber with exactly Digits fractional digits.
FText FormatFixed(double Value, int32 Digits = 1);
// Snapshot: the hulls right before the undo, or null when none was taken.
FTWHullUndoDiff DiffHullsAfterUndo(const TMap<FGuid, FTWHullDef>* Snapshot, const TMap<FGuid, FTWHullDef>& PreviewSources,
								   TConstArrayView<FTWHullDef> Hulls);
// A change of a locked stored hull's settings (its paint aside) other than its bLocked (and Id).
bool IsLockedHullEdit(const FTWHullDef& Stored, const FTWHullDef& Edited);
// The texts' strings joined with Separator.
FText JoinTexts(TConstArrayView<FText> Texts, const TCHAR* Separator);
// A text block showing Text with the tooltip.
TSharedRef<STextBlock> MakeStatText(const TAttribute<FText>& Text, const FText& ToolTip);
// Whether the property is part of a hull definition (bLocked excepted), itself or through a parent.
bool IsHullDefinitionProperty(const FProperty& Property, TConstArrayView<const FProperty*> ParentProperties);

// Removes every entry whose key is not in Ids.
template <typename ValueType> void RemoveEntriesOfMissingHulls(const TSet<FGuid>& Ids, TMap<FGuid, ValueType>& Map)
{
	bool bRemoved = false;
	for (auto It = Map.CreateIterator(); It; ++It)
	{
		if (!Ids.Contains(It.Key()))
		{
			It.RemoveCurrent();
			bRemoved = true;
		}
	}
	if (bRemoved)
	{
		Map.Compact();
	}
}
// The stamped shapes of every hull in order (TW::GetHullShapes); false, with OutShapes empty, at the first hull that
// has none.
bool GatherHullShapes(TConstArrayView<FTWHullDef> Hulls, const TMap<FGuid, TArray<FTWShape>>& PreviewShapes,
					  TArray<FTWShape>& OutShapes);
// The shapes QA measures: those of every hull, or, without hulls, the mesh's saved simple collision.
ETWQualityShapeSource CollectShapesForQuality(UStaticMesh* Mesh, const UTWAuthoringData* AuthoringData,
											  const TMap<FGuid, TArray<FTWShape>>& PreviewShapes, TArray<FTWShape>& OutShapes);
// Two unit axes spanning the plane perpendicular to the unit Normal (zero axes for a degenerate normal).
void MakePerpendicularAxes(const FVector& Normal, FVector& OutAxisA, FVector& OutAxisB);
// Pattern formatted with {0} = Value.
FText FormatTextWithString(const FText& Pattern, const FString& Value);
// "Fit" for single-shape fitting, else the backend's display name (its name when it has none).
FText GetBackendDisplayName(FName BackendName);
// Base, or Base_2, Base_3, ... : the first name no hull but ExceptId carries (names compare ignoring case).
FName MakeUniqueHullName(const FString& Base, TConstArrayView<FTWHullDef> Hulls, const FGuid& ExceptId);
// The hulls that mirror HullId, directly or through other mirrors, breadth first; HullId itself is not among them.
TArray<FGuid> CollectMirrorDescendants(TConstArrayView<FTWHullDef> Hulls, const FGuid& HullId);
// HullId and its mirror descendants that exist, are current and painted.
TArray<FGuid> CollectLiveFitHulls(TConstArrayView<FTWHullDef> Hulls, const FGuid& HullId);
// Keeps the ids some hull has; true when the set shrank.
bool RetainExistingHullIds(TSet<FGuid>& Ids, TConstArrayView<FTWHullDef> Hulls);
} // namespace TW
