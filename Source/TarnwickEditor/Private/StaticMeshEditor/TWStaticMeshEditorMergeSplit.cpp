// Merge and split of the Static Mesh collision editor: the hulls selected in the hull list become one hull per kind
// of content, and the active hull becomes one hull per connected region or imported shape. Each is one undo step.
#include "StaticMeshEditor/TWStaticMeshEditorToolkit.h"

#include "Authoring/TWAuthoringData.h"
#include "Authoring/TWMirrorLinks.h"
#include "Editing/TWHullMergeSplit.h"
#include "Editing/TWPaintedTriangles.h"
#include "Widgets/STWHullList.h"

// Replaces hulls in the authoring data's list while keeping their place in it, either several by
// fewer or one by several. The new hulls are computed first, and if none result the method leaves
// with a status text, so no undo step is opened for an edit that does nothing. Only then does the
// transaction open and Modify record the data, which has to happen before the list is rewritten.
// Mirror links to the replaced hulls are cleared, and live fits are requested for the new ones.
#define LOCTEXT_NAMESPACE "TarnwickEditor"

namespace
{
constexpr double MergeSplitLiveFitDelay = 0.15; // [s]
} // namespace

void FTWStaticMeshEditorToolkit::MergeSelectedHulls()
{
	// An open stroke holds paint that the hull does not have yet. Ending it first lets the merge
	// read the finished paint.
	EndPaintStroke();
	UTWAuthoringData* Data = GetAuthoringData();
	if (!Data || !HullList.IsValid() || bJobRunning)
	{
		return;
	}
	const TArray<FGuid> Selected = HullList->GetSelectedHullIds();
	if (Selected.Num() < 2)
	{
		StatusText = LOCTEXT("MergeNeedsTwo", "Select two or more hulls to merge.");
		return;
	}
	TSet<FGuid> SelectedSet;
	SelectedSet.Append(Selected);
	TArray<FTWHullDef> Input;
	// Walking the data's list instead of the selection hands the hulls to the merge in list order.
	// One locked or stale hull stops the whole merge before anything has changed.
	for (const FTWHullDef& Hull : Data->Hulls)
	{
		if (!SelectedSet.Contains(Hull.Id))
		{
			continue;
		}
		if (Hull.bLocked)
		{
			ShowLockedHullNotice(Hull);
			return;
		}
		if (Hull.bStale)
		{
			StatusText = LOCTEXT("MergeLockedOrStale", "Unlock and resolve stale hulls before merging.");
			return;
		}
		Input.Add(Hull);
	}
	FTWHullMergeResult Result = TW::MergeHullDefs(Input, TriangleSampleMap);
	if (Result.MergedHulls.IsEmpty())
	{
		StatusText = Result.bMixedContent
						 ? LOCTEXT("MergeMixedNothing", "Painted hulls and hulls with imported shapes cannot be merged into "
														"one hull. Select two or more painted hulls, or two or more imported "
														"hulls.")
						 : LOCTEXT("MergeNothing", "Nothing to merge.");
		return;
	}

	FScopedTransaction Transaction(LOCTEXT("MergeHullTransaction", "Merge Collision Hulls"));
	Data->Modify();
	for (const FGuid& Id : Result.RemovedHullIds)
	{
		InvalidateHullResults(Id);
	}
	TSet<FGuid> Removed;
	Removed.Append(Result.RemovedHullIds);
	// The position has to be found before RemoveAll. With the list A, B, C, D and the hulls B and
	// D replaced by M, the index is 1, A and C remain, and the list becomes A, M, C.
	int32 InsertIndex = Data->Hulls.IndexOfByPredicate([&Removed](const FTWHullDef& Hull) { return Removed.Contains(Hull.Id); });
	Data->Hulls.RemoveAll([&Removed](const FTWHullDef& Hull) { return Removed.Contains(Hull.Id); });
	// IndexOfByPredicate gives -1 when nothing matches; the clamp turns that into the front of the
	// list.
	InsertIndex = FMath::Clamp(InsertIndex, 0, Data->Hulls.Num());
	ActiveHullId = Result.MergedHulls[0].Id;
	TArray<FGuid> MergedIds;
	for (int32 Index = 0; Index < Result.MergedHulls.Num(); ++Index)
	{
		// The id is read before the next line moves the hull away.
		MergedIds.Add(Result.MergedHulls[Index].Id);
		Data->Hulls.Insert(MoveTemp(Result.MergedHulls[Index]), InsertIndex + Index);
	}
	TW::ClearBrokenMirrorLinks(Data->Hulls);
	// Runs once all merged hulls are in the list, because the notification searches the list for
	// mirrors to update and hulls to fit.
	for (const FGuid& Id : MergedIds)
	{
		NotifyHullPaintChanged(Id, MergeSplitLiveFitDelay);
	}
	if (Result.bMixedContent)
	{
		StatusText = LOCTEXT("MergeKeptImported", "Merged the painted hulls. Hulls with imported shapes were kept as a "
												  "separate hull, because a hull is generated either from paint or from "
												  "imported shapes.");
	}
	Data->MarkPackageDirty();
	SyncHullState(true);
}

void FTWStaticMeshEditorToolkit::SplitActiveHull()
{
	UTWAuthoringData* Data = GetAuthoringData();
	const FTWHullDef* Active = GetEditableActiveHull(false);
	if (!Active || Active->bStale)
	{
		return;
	}
	// Active points into Data->Hulls, which the removal and the inserts below rearrange, so the
	// rest of the split works on a copy.
	const FTWHullDef Hull = *Active;
	TArray<TArray<int32>> Regions;
	// Regions stays empty for a hull that is not painted, since connected regions are found from
	// painted triangles.
	if (Hull.GetContentKind() == ETWHullContent::Painted)
	{
		Regions = TW::FindConnectedRegions(AuthoringMesh, TW::FindHullTriangleIndices(AuthoringMesh, Hull), TriangleNeighbors);
	}
	TArray<FTWHullDef> Pieces = TW::SplitHullDef(Hull, Regions, TriangleSampleMap, Data->Hulls.Num());
	if (Pieces.IsEmpty())
	{
		StatusText = Hull.GetContentKind() == ETWHullContent::Imported
						 ? LOCTEXT("SplitOneShape", "The hull has only one imported shape.")
						 : LOCTEXT("SplitOneRegion", "The active selection contains only one connected region.");
		return;
	}

	FScopedTransaction Transaction(LOCTEXT("SplitHullTransaction", "Split Collision Hull"));
	Data->Modify();
	InvalidateHullResults(Hull.Id);
	const int32 OldIndex = GetActiveHullIndex();
	Data->Hulls.RemoveAll([&Hull](const FTWHullDef& Each) { return Each.Id == Hull.Id; });
	int32 Unlinked = 0;
	// Mirrors of the split hull would otherwise point at an id that is gone. Only the link fields
	// are reset, so these hulls keep their own content.
	for (FTWHullDef& Each : Data->Hulls)
	{
		if (Each.MirrorOf == Hull.Id)
		{
			Each.MirrorOf.Invalidate();
			Each.MirrorAxis = ETWMirrorAxis::None;
			Each.MirrorUnmatchedCount = 0;
			++Unlinked;
		}
	}
	if (Unlinked > 0)
	{
		StatusText = FText::Format(LOCTEXT("SplitUnlinked", "Split broke {0} mirror {0}|plural(one=link,other=links); the "
															"mirrored hulls keep their triangles."),
								   Unlinked);
	}
	const int32 InsertIndex = FMath::Clamp(OldIndex, 0, Data->Hulls.Num());
	TArray<FGuid> PieceIds;
	// The pieces take consecutive places from the old index on: with index 2 and three pieces,
	// they land at 2, 3 and 4.
	for (int32 Index = 0; Index < Pieces.Num(); ++Index)
	{
		PieceIds.Add(Pieces[Index].Id);
		Data->Hulls.Insert(MoveTemp(Pieces[Index]), InsertIndex + Index);
	}
	Data->MarkPackageDirty();
	SyncHullState(true);
	ScheduleLiveFit(PieceIds, MergeSplitLiveFitDelay);
}

#undef LOCTEXT_NAMESPACE
