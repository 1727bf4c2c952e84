// FTWContextEditorToolkit: the skeletal and fracture context editor. It edits one Skeletal Mesh (every weighted bone is
// a region) or one Geometry Collection (every rigid piece is a region) in a standalone window with four tabs, keeps
// a working hull per region in a transactional draft, and writes collision to the assets only through Bake and
// Generate. Every operation runs on the game thread. Open editors are listed in a registry of weak references, most
// recently opened last. Its regions with the draft of working hulls, its previews, its background work and its open
// stroke are the editing-state classes it derives from; the toolkit holds the frame, tabs, commands, menus and widgets
// and the operations that join them.
#pragma once

#include "CoreMinimal.h"
#include "AssetRegistry/AssetData.h"
#include "ContextEditor/TWContextPaintOutline.h"
#include "Core/Geometry/TWTriangleNeighborTable.h"
#include "Editing/TWContextJobState.h"
#include "Editing/TWContextPreviewState.h"
#include "Editing/TWContextRegionState.h"
#include "Editing/TWContextStrokeSession.h"
#include "EditorUndoClient.h"
#include "Editing/TWTriangleSelection.h"
#include "Authoring/TWContextGenerationResult.h"
#include "Skeletal/TWBoneRule.h"
#include "TickableEditorObject.h"
#include "Toolkits/TWRegisteredToolkit.h"
#include "UObject/GCObject.h"
#include "Widgets/Views/STableRow.h"
#include "Widgets/Views/STreeView.h"

class FMenuBuilder;
enum class ETWContextCommandEnable : uint8;
class FPrimitiveDrawInterface;
class FToolBarBuilder;
class IDetailsView;
class STWContextViewport;
class UMaterialInstanceDynamic;
class SDockTab;
class UGeometryCollection;
class UMaterialInterface;
class UPhysicsAsset;
class USkeletalMesh;
class UTWCharacterGenerationSettings;
class UTWCollectionGenerationSettings;
class UTWContextDraftData;
class UTWHullDetails;
struct FPropertyAndParent;
class FTWHullPaintChange;
struct FTWContextRegion;
struct FTWHullDef;
struct FTWJointMenuEntry;

namespace TW::ContextTabs
{
extern const FName Viewport;
extern const FName Tree;
extern const FName Details;
extern const FName Generation;
} // namespace TW::ContextTabs

class FTWContextEditorToolkit : public TTWRegisteredToolkit<FTWContextEditorToolkit>,
								public FEditorUndoClient,
								public FGCObject,
								public FTickableEditorObject,
								public FTWContextRegionState,
								public FTWContextPreviewState,
								public FTWContextJobState,
								public FTWContextStrokeSession
{
public:
	using FTreeView = STreeView<TSharedPtr<FTWContextTreeItem>>;

	explicit FTWContextEditorToolkit(UAssetEditor* InOwningAssetEditor);
	virtual ~FTWContextEditorToolkit() override;

	// Focuses the open editor of Asset, or opens a new one; a null or garbage asset is ignored.
	static void OpenOrFocus(UObject* Asset);
	static void OpenForSkeletalMesh(USkeletalMesh* Mesh);
	static void OpenForGeometryCollection(UGeometryCollection* Collection);
	// The first open, not closing editor of Asset; null for a null asset or when none edits it.
	static TSharedPtr<FTWContextEditorToolkit> FindOpenEditor(const UObject* Asset);

	// Asset editor.
	virtual void CreateWidgets() override;
	virtual void OnClose() override;
	// Switches the edited object: pending results become obsolete; regions are not rebuilt here.
	virtual void SetEditingObject(UObject* InObject) override;

	// Toolkit.
	virtual void RegisterTabSpawners(const TSharedRef<FTabManager>& InTabManager) override;
	virtual void UnregisterTabSpawners(const TSharedRef<FTabManager>& InTabManager) override;
	virtual FName GetToolkitFName() const override;
	virtual FText GetBaseToolkitName() const override;
	virtual FText GetToolkitName() const override;
	virtual FString GetWorldCentricTabPrefix() const override;
	virtual FLinearColor GetWorldCentricTabColorScale() const override;

	// Undo.
	virtual bool MatchesContext(const FTransactionContext& InContext,
								const TArray<TPair<UObject*, FTransactionObjectEvent>>& TransactionObjectContexts) const override;
	virtual void PostUndo(bool bSuccess) override;
	virtual void PostRedo(bool bSuccess) override;

	// Garbage collection.
	virtual void AddReferencedObjects(FReferenceCollector& Collector) override;
	virtual FString GetReferencerName() const override;

	// Editor tick.
	virtual void Tick(float DeltaTime) override;
	virtual bool IsTickable() const override { return true; }
	virtual TStatId GetStatId() const override;

	// State read by scripting and the console.
	UObject* GetEditedAsset() const { return EditedAsset; }
	bool IsSkeletal() const;
	double GetOpenTime() const { return OpenTime; }
	UPhysicsAsset* GetTargetPhysicsAsset() const { return TargetPhysicsAsset; }
	UTWContextDraftData* GetDraftData() const { return DraftData; }
	UTWHullDetails* GetHullDetails() const { return HullDetails; }
	UTWCharacterGenerationSettings* GetCharacterSettings() const { return CharacterSettings; }
	UTWCollectionGenerationSettings* GetCollectionSettings() const { return CollectionSettings; }

	// Blocks until no fit or generation is pending (false on timeout or while a stroke is open).
	bool WaitUntilIdle(double TimeoutSeconds);
	// Makes a new "_TWPhysics" Physics Asset beside the mesh and targets it; reports through the status line.
	void CreatePhysicsTarget();

	// Regions.
	void BuildRegions();
	void RefreshTree();
	// The status line with its stale and orphaned counts.
	FText GetStatusText() const;
	FText GetRegionTooltip(bool bOrphaned) const;
	// True when the character settings ask for another LOD or twist-bone choice than the regions were built with.
	bool NeedsRegionRebuild() const;
	// A changed LOD or Separate Twist Bones reloads the regions (discarding the working hulls) and tells the user.
	void OnCharacterSettingChanged(FName PropertyName);
	void ShowRegionsReloadedNotice(int32 DiscardedCount, int32 StaleCount) const;

	// Region operations.
	bool SelectRegionById(int32 RegionId);
	bool SelectRegionByName(FName Name);
	// False, with the reason in the status, when nothing changed (a job runs, no region, a locked hull).
	bool SetRegionPaint(int32 RegionId, ETWRegionPaintAction Action);
	void SetRegionHidden(int32 RegionId, bool bHidden);
	void SetRegionLocked(int32 RegionId, bool bLocked);
	void SetJointType(UTWCharacterGenerationSettings* Settings, FName BoneName, TFunction<void(FTWBoneRule&)> Edit);
	// Targets Asset (null: a new Physics Asset on generation). The current target again changes nothing; a rejected
	// asset keeps the target; a change is one undoable transaction that replaces the working hulls.
	void SetPhysicsTarget(UPhysicsAsset* Asset);

	// The tree tab's Physics Asset picker: a Physics Asset becomes the target, a cleared picker asks for a new one, any
	// other asset is refused in the status line and the target is kept.
	void HandlePhysicsTargetPicked(const FAssetData& AssetData);

	// The tree's selection handler: selects the item's region and shows its hull in the collision details.
	void OnRegionSelectionChanged(TSharedPtr<FTWContextTreeItem> Item, ESelectInfo::Type SelectInfo);
	// Commits the open paint stroke: its paint is rebuilt from the region mesh, and the region's preview goes.
	void EndPaintStroke();
	// Writes one side of a paint record of the region (bAfter: its after side) into Hull, the region's working hull in
	// this editor's draft, during an undo or redo; the collision details take the hull's settings when they show that
	// hull. Called by FTWContextHullPaintChange.
	void ReplayHullPaint(int32 RegionId, FTWHullDef& Hull, const FTWHullPaintChange& Paint, bool bAfter);

	// Painting and picking. A stroke opens on the selected region unless it is locked, stale or missing or a job
	// runs; each sample paints (erases, floods) the triangles under the world ray; a stroke is one undo step.
	bool BeginPaintStroke();
	void PaintAlongRay(const FVector& Origin, const FVector& Direction, bool bErase, bool bFlood);
	// Selects the tree row of the region whose hit is nearest to the ray's origin; nothing when no region is hit.
	void PickRegionAlongRay(const FVector& Origin, const FVector& Direction);
	// The source ids become the selected region's paint, in one undoable edit; refused for a locked or stale region.
	void ApplyTriangleSelection(const TArray<int32>& SourceTriangleIds);
	// The status line for the selected region: its name and its painted triangle count now.
	void RefreshSelectedRegionStatus();
	// Inverts the selected region's paint within the region, or grows or shrinks it by one ring (Select All is
	// SetRegionPaint's).
	void ModifySelection(ETWTriangleSelectionEdit Edit);
	// Cancels the pending fit and the generation job.
	void CancelJobs();
	void SetStatusText(const FText& Text) { StatusText = Text; }

	// Fit: the selected region's painted triangles become its preview through a worker task and the tick.
	void FitSelected();

	// Bake: the selected region's preview written to the Physics Asset target (created when there is none) or to the
	// collection's piece, with its authoring; reports through the status line. False when nothing was baked.
	bool BakeSelected();
	// The collision the assets store, as every region's preview geometry (previewed shapes are kept).
	void BuildBakedPreviews();
	// Generate Character or Generate All Pieces (bUseRecipe: with the chosen collection recipe) as one job; the tick
	// previews and writes its result.
	void GenerateAll(bool bUseRecipe);
	// Turns Separate Twist Bones on when the target stores a hull on a bone whose weight folds into another.
	void SyncTwistBoneSetting();
	// The selected bone's previewed or baked collision mirrored onto its left or right partner's preview.
	void CopyFitToMirroredBone();
	// A new "_CollisionRecipe" beside the collection from the generation settings and every piece's hull settings; it
	// becomes the chosen recipe.
	void CreateRecipe();

	// The bone or piece tree: its row generator, its context menu (null when the selection is not a region) and the
	// Joint Type and Hinge That Opens submenus of a bone.
	TSharedRef<ITableRow> MakeTreeRow(TSharedPtr<FTWContextTreeItem> Item, const TSharedRef<STableViewBase>& OwnerTable);
	TSharedPtr<SWidget> MakeTreeContextMenu();
	void BuildJointTypeMenu(FMenuBuilder& Menu, FName Bone);
	void BuildHingeDirectionMenu(FMenuBuilder& Menu, FName Bone);

	// The collision details: the property filter, and the hook after an edit of the hull details proxy (a Hull edit
	// goes back to the selected region and discards its preview and every pending result).
	bool IsDetailsPropertyVisible(const FPropertyAndParent& PropertyAndParent) const;
	void HandleHullDetailsChanged(FName MemberPropertyName);

	// Viewport: bounds in component space, framing, the camera, the toolbar and the Show menu.
	FBox GetAllRegionsBounds() const;
	FBox GetSelectionBounds() const;
	// False without a viewport.
	bool FrameView(bool bSelectedOnly);
	bool SetViewportCamera(const FVector& Location, const FRotator& Rotation);
	const TSharedPtr<STWContextViewport>& GetViewport() const { return Viewport; }
	void FillToolbar(FToolBarBuilder& Builder);
	TSharedRef<SWidget> MakeShowMenu();
	// The selected region's painted outline and every shown region's previewed collision.
	void DrawRegionOverlays(FPrimitiveDrawInterface* PDI);
	// The region's solid preview material instance (created on first use), or null without a base material.
	UMaterialInstanceDynamic* GetPreviewMaterial(int32 RegionId);

private:
	void HandlePostReimport(UObject* InObject, bool bSuccess);
	// The generation branch of the tick: progress, then the finished job's result.
	void TickGeneration();
	void AddJointMenuEntries(FMenuBuilder& Menu, FName Bone, const TArray<FTWJointMenuEntry>& Entries);
	void HandleDetailsPreEdit();
	// Cancels the pending fit and the generation job and makes their results obsolete.
	void InvalidatePendingWork();
	// False when the build stopped early (the status line says why).
	bool BuildSkeletalRegions(TArray<int32>& OutParentIds);
	bool BuildPieceRegions(TArray<int32>& OutParentIds);
	FTWHullDef MakeDefaultHull(FName Name, ETWHullType Type) const;
	// Sets one flag of a region's working hull in its own transaction (nothing when unchanged or without a hull) and
	// keeps the collision details in step.
	void SetRegionFlag(int32 RegionId, bool FTWHullDef::*Flag, bool bValue, const FText& TransactionName);
	void RefreshDetails() const;
	bool IsCollection() const;
	void BindCommands();
	bool IsCommandEnabled(ETWContextCommandEnable Rule) const;
	// No job pending and no stroke open.
	bool IsIdle() const;
	// The record MakeChange makes of an edit of the selected region's paint becomes that paint, in one undoable
	// transaction; refused, with the reason in the status, for a locked or stale region or while a job runs.
	void
	ApplySelectionChange(TFunctionRef<TUniquePtr<FTWHullPaintChange>(const FTWHullDef&, const FTWContextRegion&)> MakeChange);
	// Selects the region and shows it: its hull's settings in the collision details (which never hold a hull's paint, so
	// an edit of a dense region's paint copies none of it there), the status line and the viewport.
	void ShowRegion(int32 RegionId);
	// The edge neighbours of the region's mesh, built on first use.
	const FTWTriangleNeighborTable& GetRegionNeighbors(int32 RegionId);
	// Flips one view switch of the paint and view settings and redraws.
	void ToggleViewSetting(bool UTWHullDetails::*Flag);

	FText GetTreeTabName() const;
	TSharedRef<SDockTab> SpawnViewportTab(const FSpawnTabArgs& Args);
	TSharedRef<SDockTab> SpawnTreeTab(const FSpawnTabArgs& Args);
	TSharedRef<SDockTab> SpawnDetailsTab(const FSpawnTabArgs& Args);
	TSharedRef<SDockTab> SpawnGenerationTab(const FSpawnTabArgs& Args);
	FString GetTargetPhysicsAssetPath() const;
	FString GetRecipePath() const;
	void HandleRecipePicked(const FAssetData& AssetData);

	TObjectPtr<UObject> EditedAsset;
	TObjectPtr<UTWHullDetails> HullDetails;
	TObjectPtr<UTWCharacterGenerationSettings> CharacterSettings;
	TObjectPtr<UTWCollectionGenerationSettings> CollectionSettings;
	TObjectPtr<UPhysicsAsset> TargetPhysicsAsset;
	// The solid collision-preview base material of the region previews.
	TObjectPtr<UMaterialInterface> PreviewMaterial;
	// The outline's unlit colour, made on first draw; null without the engine's wireframe material.
	TObjectPtr<UMaterialInstanceDynamic> PaintOutlineMaterial;
	FTWContextPaintOutline PaintOutline;
	// The edge neighbours of each region's mesh that a Grow or Shrink has needed, until the regions are rebuilt.
	TMap<int32, FTWTriangleNeighborTable> RegionNeighbors;
	TSharedPtr<IDetailsView> GenerationDetailsView;
	TMap<int32, TObjectPtr<UMaterialInstanceDynamic>> RegionMaterials;
	TSharedPtr<FTreeView> Tree;
	TSharedPtr<STWContextViewport> Viewport;
	FText StatusText;
	FDelegateHandle ReimportHandle;
	double OpenTime = 0.0;
};
