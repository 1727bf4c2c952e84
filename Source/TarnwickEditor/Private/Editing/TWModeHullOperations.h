// The hull-list operations of the level-editor mode's authoring tool: merge, split, mirror, delete and reorder of a
// working list of FTWHullDef, the undo delta and the diff between two lists, job entry selection and the small
// predicates the tool and its hull list share. Plain functions on arrays: they touch no engine object, open no
// transaction and show no message; a refusal is false plus a text in the namespace TarnwickMode. Game thread.
#pragma once

#include "CoreMinimal.h"
#include "Authoring/TWHullDef.h"
#include "Authoring/TWShape.h"
#include "Authoring/TWTriangleSample.h"
#include "Containers/ArrayView.h"
#include "Containers/Map.h"
#include "Containers/Set.h"
#include "Internationalization/Text.h"
#include "Misc/Guid.h"

struct FTWMesh;
struct FTWTriangleNeighborTable;

// The before and after state of one edit of the working list. Only hulls that differ (reflected equality) or exist on
// one side alone are stored; unchanged hulls are taken from the live list when the delta is replayed.
struct FTWModeHullDelta
{
	TArray<FGuid> OrderBefore;
	TArray<FGuid> OrderAfter;
	TArray<FTWHullDef> ChangedBefore;
	TArray<FTWHullDef> ChangedAfter;
	FGuid ActiveBefore;
	FGuid ActiveAfter;

	// Both sides list the same ids in the same order and no hull changed.
	bool IsEmpty() const;
};

// What changed between two lists: Refit (new hulls and fit-relevant changes), MetadataOnly (only Name,
// CollisionEnabled or bContributeToMass) and Removed, each in list order.
struct FTWModeHullDiff
{
	TArray<FGuid> Refit;
	TArray<FGuid> MetadataOnly;
	TArray<FGuid> Removed;
};

// What Escape cancels in the tool.
enum class ETWModeCancelTarget : uint8
{
	Stroke,
	Job,
	Nothing,
};

// One hull of a generation job of the tool; Hull is a working copy, never the live hull.
struct FTWModeHullJobEntry
{
	FTWHullDef Hull;
	// Decompose instead of a single-shape fit.
	bool bDecompose = false;
	// Keep the hull's current preview; nothing is computed for it.
	bool bKeepResult = false;
};

// Which hulls a job covers.
struct FTWModeHullJobOptions
{
	// 0 the active hull (an open stroke), 1 changed hulls, 2 all hulls; other values take every hull.
	uint8 Scope = 1;
	// Leave out stale hulls and hulls with neither paint nor imported shapes.
	uint8 bSkipStaleOrEmpty = 1;
	// Scope 2: recompute unlocked hulls even when their preview is current.
	uint8 bForceRefitUnlocked = 0;
	// The tool's operation is Auto.
	uint8 bAutoTool = 0;
};

namespace TW
{
// Decomposition.MaxVertices for an AutoDecompose hull, else Fit.MaxVertices.
int32 GetHullVertexLimit(const FTWHullDef& Hull);
// Neither hidden nor stale, and soloed when any listed hull is soloed (ids of no listed hull are ignored).
bool IsHullShown(const FTWHullDef& Hull, TConstArrayView<FTWHullDef> Hulls, const TSet<FGuid>& SoloedIds);
bool IsHullDisplayable(const FTWHullDef& Hull);
// Name, CollisionEnabled or bContributeToMass differ.
bool HasHullMetadataChanged(const FTWHullDef& A, const FTWHullDef& B);
// Type, bStale, Triangles, Fit, Decomposition or ImportedShapes differ.
bool HullNeedsRefit(const FTWHullDef& A, const FTWHullDef& B);
// The shape indices of every overlap pair (SelectedPair below 0) or of the selected pair only, each in 0 .. ShapeCount
// - 1, without duplicates, ascending.
TArray<int32> CollectOverlapShapeIndices(TConstArrayView<FIntPoint> Pairs, int32 SelectedPair, int32 ShapeCount);
// The faces of the walkable-faces mesh (shape index per face in MaterialSlots) whose shape is one of Shapes and whose
// hull is not listed, or is neither hidden nor stale; in face order.
TArray<int32> CollectVisibleWalkableTriangles(const FTWMesh& WalkableFaces, TConstArrayView<FTWShape> Shapes,
											  TConstArrayView<FTWHullDef> Hulls);
// AutoDecompose hulls, and in the Auto tool the active hull when it is unlocked.
bool WillHullDecompose(const FTWHullDef& Hull, const FGuid& ActiveHullId, bool bAutoTool);
// Id when it names a hull; else the zero id for an empty list, else the hull at FallbackIndex (clamped).
FGuid ResolveActiveHullId(TConstArrayView<FTWHullDef> Hulls, const FGuid& Id, int32 FallbackIndex);
// The open stroke first, else the running job.
ETWModeCancelTarget ChooseCancelTarget(bool bStrokeOpen, bool bJobRunning);
// Radius times TW::BrushRadiusStep (grow) or divided by it (shrink), clamped to 0.01 .. 1,000,000 cm.
double ScaleBrushRadius(double Radius, bool bGrow);
// The sum of TW::GetShapeCost over Shapes.
double SumShapeCost(TConstArrayView<FTWShape> Shapes);
// Shapes of the hull take its Name, CollisionEnabled and bContributeToMass.
void ApplyHullMetadataToShapes(TArrayView<FTWShape> Shapes, const FTWHullDef& Hull);
// Empties ImportedShapes of a hull that also has painted triangles; true when it did.
bool ClearImportedShapesIfPainted(FTWHullDef& Hull);
// Hulls whose MirrorOf is in Ids lose the link; their MirrorAxis and MirrorUnmatchedCount stay.
void ClearMirrorLinksTo(TArray<FTWHullDef>& Hulls, const TSet<FGuid>& Ids);

TArray<FGuid> GetHullIds(TConstArrayView<FTWHullDef> Hulls);
int32 FindHullIndex(TConstArrayView<FTWHullDef> Hulls, const FGuid& Id);
bool HullIdListsEqual(TConstArrayView<FGuid> A, TConstArrayView<FGuid> B);

// The first free "Hull_%02d" counting from the hull count + 1.
FName MakeNewHullName(TConstArrayView<FTWHullDef> Hulls);
// BaseName when free, else "%s_%d" with 2, 3, ... (names compare as FNames).
FName MakeUniqueHullName(TConstArrayView<FTWHullDef> Hulls, const FString& BaseName);

// Moves the dragged hull before the target (after it with bAfter); true when its index changed.
bool MoveHullRelative(TArray<FTWHullDef>& Hulls, const FGuid& DraggedId, const FGuid& TargetId, bool bAfter);
// Removes an unlocked listed hull and the mirror links to it.
bool DeleteHullById(TArray<FTWHullDef>& Hulls, const FGuid& Id);
// Merges the selected hulls into the first of them in list order; see the tool's merge action.
bool MergeHulls(TArray<FTWHullDef>& Hulls, TConstArrayView<FGuid> SelectedIds, const TMap<int32, FTWTriangleSample>& SampleMap,
				FGuid& OutMergedId, FText& OutError);
// Replaces the hull by one hull per edge-connected painted region (or per imported shape of an unpainted hull).
bool SplitHull(TArray<FTWHullDef>& Hulls, const FGuid& HullId, const FTWMesh& Mesh,
			   const FTWTriangleNeighborTable& TriangleNeighbors, const TMap<int32, FTWTriangleSample>& SampleMap,
			   int32& OutPieceCount, FText& OutError);

FTWModeHullDelta MakeModeHullDelta(TConstArrayView<FTWHullDef> Before, const FGuid& ActiveBefore,
								   TConstArrayView<FTWHullDef> After, const FGuid& ActiveAfter);
// Rebuilds Hulls to the before (bBefore) or after side of the delta; false, with Hulls unchanged, when an id is
// found neither among the delta's hulls nor in Hulls.
bool RestoreHullSnapshot(TArray<FTWHullDef>& Hulls, const FTWModeHullDelta& Delta, bool bBefore, FGuid& OutActiveId);
FTWModeHullDiff DiffHulls(TConstArrayView<FTWHullDef> OldHulls, TConstArrayView<FTWHullDef> NewHulls);

TArray<FTWModeHullJobEntry> BuildHullJobEntries(TConstArrayView<FTWHullDef> Hulls, const FGuid& ActiveHullId,
												const FTWModeHullJobOptions& Options, const TSet<FGuid>& CurrentIds,
												const TSet<FGuid>& DirtyIds);
} // namespace TW
