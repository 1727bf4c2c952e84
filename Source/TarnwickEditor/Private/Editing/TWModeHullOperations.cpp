/*
 * Implements list edits, undo deltas and job planning for the mode's hulls as functions over
 * arrays. Hulls are found by id, since indices shift with reorders, merges, splits and deletes.
 * Edits that remove a hull also clear mirror links to it. The lists before and after an edit
 * become a delta that stores both orders and only the changed hulls; restoring takes the rest from
 * the current list. Diffing separates hulls to refit from those needing only new names and flags,
 * and job building turns the list into work entries.
 */
#include "Editing/TWModeHullOperations.h"

#include "Core/Geometry/TWMesh.h"
#include "Core/Queries/TWQualityMetrics.h"
#include "Editing/TWBrushStamp.h"
#include "Editing/TWHullMergeSplit.h"
#include "Editing/TWHullRules.h"
#include "Editing/TWHullVisibility.h"
#include "Editing/TWPaintedTriangles.h"
#include "UObject/Class.h"

#define LOCTEXT_NAMESPACE "TarnwickMode"

namespace
{
bool AreModeHullsEqual(const FTWHullDef& A, const FTWHullDef& B)
{
	return FTWHullDef::StaticStruct()->CompareScriptStruct(&A, &B);
}

const FTWHullDef* FindModeHull(TConstArrayView<FTWHullDef> Hulls, const FGuid& Id)
{
	const int32 Index = TW::FindHullIndex(Hulls, Id);
	return Index == INDEX_NONE ? nullptr : &Hulls[Index];
}

bool IsModeHullEmpty(const FTWHullDef& Hull)
{
	return Hull.Triangles.IsEmpty() && Hull.ImportedShapes.IsEmpty();
}

// The hulls of List that are absent from Other or differ from their version there.
TArray<FTWHullDef> CollectChangedModeHulls(TConstArrayView<FTWHullDef> List, TConstArrayView<FTWHullDef> Other)
{
	TArray<FTWHullDef> Changed;
	for (const FTWHullDef& Hull : List)
	{
		const FTWHullDef* Match = FindModeHull(Other, Hull.Id);
		if (!Match || !AreModeHullsEqual(Hull, *Match))
		{
			Changed.Add(Hull);
		}
	}
	return Changed;
}
} // namespace

bool FTWModeHullDelta::IsEmpty() const
{
	// The active ids are not compared, so a delta that changes only the active hull counts as
	// empty.
	return ChangedBefore.IsEmpty() && ChangedAfter.IsEmpty() && TW::HullIdListsEqual(OrderBefore, OrderAfter);
}

namespace TW
{
int32 GetHullVertexLimit(const FTWHullDef& Hull)
{
	return Hull.Type == ETWHullType::AutoDecompose ? Hull.Decomposition.MaxVertices : Hull.Fit.MaxVertices;
}

TArray<int32> CollectOverlapShapeIndices(TConstArrayView<FIntPoint> Pairs, int32 SelectedPair, int32 ShapeCount)
{
	TArray<int32> Indices;
	for (int32 Pair = 0; Pair < Pairs.Num(); ++Pair)
	{
		// A negative SelectedPair takes all pairs: (3, 1) and (1, 4) give 1, 3, 4, while
		// SelectedPair 1 gives 1, 4.
		if (SelectedPair >= 0 && Pair != SelectedPair)
		{
			continue;
		}
		for (const int32 Index : {Pairs[Pair].X, Pairs[Pair].Y})
		{
			if (Index >= 0 && Index < ShapeCount)
			{
				Indices.AddUnique(Index);
			}
		}
	}
	Indices.Sort();
	return Indices;
}

TArray<int32> CollectVisibleWalkableTriangles(const FTWMesh& WalkableFaces, TConstArrayView<FTWShape> Shapes,
											  TConstArrayView<FTWHullDef> Hulls)
{
	TArray<int32> Triangles;
	for (int32 Face = 0; Face < WalkableFaces.Triangles.Num(); ++Face)
	{
		// MaterialSlots holds the index of the shape each face belongs to, not a material. A face
		// without a slot counts as shape 0.
		const int32 Shape = WalkableFaces.MaterialSlots.IsValidIndex(Face) ? WalkableFaces.MaterialSlots[Face] : 0;
		if (!Shapes.IsValidIndex(Shape))
		{
			continue;
		}
		const int32 HullIndex = FindHullIndex(Hulls, Shapes[Shape].HullId);
		// A face whose hull is no longer listed stays visible; only a listed hull that is hidden
		// or stale removes it.
		if (HullIndex == INDEX_NONE || (!Hulls[HullIndex].bHidden && !Hulls[HullIndex].bStale))
		{
			Triangles.Add(Face);
		}
	}
	return Triangles;
}

bool IsHullShown(const FTWHullDef& Hull, TConstArrayView<FTWHullDef> Hulls, const TSet<FGuid>& SoloedIds)
{
	return IsHullDisplayable(Hull) && IsHullVisible(Hull, Hulls, SoloedIds);
}

bool IsHullDisplayable(const FTWHullDef& Hull)
{
	return !Hull.bHidden && !Hull.bStale;
}

bool HasHullMetadataChanged(const FTWHullDef& A, const FTWHullDef& B)
{
	// These are the fields that ApplyHullMetadataToShapes copies. One added there but not here
	// would change without being noticed as metadata.
	return A.Name != B.Name || A.CollisionEnabled != B.CollisionEnabled || A.bContributeToMass != B.bContributeToMass;
}

bool HullNeedsRefit(const FTWHullDef& A, const FTWHullDef& B)
{
	return !HasSameFitInputs(A, B);
}

bool WillHullDecompose(const FTWHullDef& Hull, const FGuid& ActiveHullId, bool bAutoTool)
{
	if (Hull.Type == ETWHullType::AutoDecompose)
	{
		return true;
	}
	// The auto tool decomposes the active hull whatever its type, unless it is locked. A locked
	// AutoDecompose hull has already returned true above.
	return bAutoTool && Hull.Id == ActiveHullId && !Hull.bLocked;
}

FGuid ResolveActiveHullId(TConstArrayView<FTWHullDef> Hulls, const FGuid& Id, int32 FallbackIndex)
{
	if (Id.IsValid() && FindHullIndex(Hulls, Id) != INDEX_NONE)
	{
		return Id;
	}
	if (Hulls.IsEmpty())
	{
		return FGuid();
	}
	// The clamp picks a neighbour when the old place is gone: after the last of three hulls is
	// deleted, index 2 becomes 1.
	return Hulls[FMath::Clamp(FallbackIndex, 0, Hulls.Num() - 1)].Id;
}

ETWModeCancelTarget ChooseCancelTarget(bool bStrokeOpen, bool bJobRunning)
{
	// An open stroke goes first, so a job running beneath it takes a second cancel.
	return bStrokeOpen ? ETWModeCancelTarget::Stroke : (bJobRunning ? ETWModeCancelTarget::Job : ETWModeCancelTarget::Nothing);
}

double ScaleBrushRadius(double Radius, bool bGrow)
{
	// The factors are reciprocal, so one step up and one down restore the radius, rounding aside,
	// unless a limit below cuts in.
	const double Scaled = Radius * (bGrow ? TW::BrushRadiusStep : 1.0 / TW::BrushRadiusStep);
	return FMath::Max(FMath::Min(Scaled, 1000000.0), 0.01);
}

double SumShapeCost(TConstArrayView<FTWShape> Shapes)
{
	double Cost = 0.0;
	for (const FTWShape& Shape : Shapes)
	{
		Cost += GetShapeCost(Shape);
	}
	return Cost;
}

void ApplyHullMetadataToShapes(TArrayView<FTWShape> Shapes, const FTWHullDef& Hull)
{
	for (FTWShape& Shape : Shapes)
	{
		if (Shape.HullId == Hull.Id)
		{
			Shape.Name = Hull.Name;
			Shape.CollisionEnabled = Hull.CollisionEnabled;
			Shape.bContributeToMass = Hull.bContributeToMass;
		}
	}
}

bool ClearImportedShapesIfPainted(FTWHullDef& Hull)
{
	// A hull without triangles keeps its imported shapes, which are then its only content.
	if (Hull.Triangles.IsEmpty() || Hull.ImportedShapes.IsEmpty())
	{
		return false;
	}
	Hull.ImportedShapes.Empty();
	return true;
}

void ClearMirrorLinksTo(TArray<FTWHullDef>& Hulls, const TSet<FGuid>& Ids)
{
	for (FTWHullDef& Hull : Hulls)
	{
		// The validity test keeps hulls that mirror nothing out of the lookup, even if Ids holds
		// an unset id.
		if (Hull.MirrorOf.IsValid() && Ids.Contains(Hull.MirrorOf))
		{
			Hull.MirrorOf = FGuid();
		}
	}
}

TArray<FGuid> GetHullIds(TConstArrayView<FTWHullDef> Hulls)
{
	TArray<FGuid> Ids;
	Ids.Reserve(Hulls.Num());
	for (const FTWHullDef& Hull : Hulls)
	{
		Ids.Add(Hull.Id);
	}
	return Ids;
}

int32 FindHullIndex(TConstArrayView<FTWHullDef> Hulls, const FGuid& Id)
{
	for (int32 Index = 0; Index < Hulls.Num(); ++Index)
	{
		if (Hulls[Index].Id == Id)
		{
			return Index;
		}
	}
	return INDEX_NONE;
}

bool HullIdListsEqual(TConstArrayView<FGuid> A, TConstArrayView<FGuid> B)
{
	if (A.Num() != B.Num())
	{
		return false;
	}
	for (int32 Index = 0; Index < A.Num(); ++Index)
	{
		if (A[Index] != B[Index])
		{
			return false;
		}
	}
	return true;
}

namespace
{
bool IsModeHullNameTaken(TConstArrayView<FTWHullDef> Hulls, const FName Name)
{
	for (const FTWHullDef& Hull : Hulls)
	{
		if (Hull.Name == Name)
		{
			return true;
		}
	}
	return false;
}
} // namespace

FName MakeNewHullName(TConstArrayView<FTWHullDef> Hulls)
{
	// With Hull_01 and Hull_03 listed, the count gives 3, which is taken, so the result is
	// Hull_04. Numbers freed below the count are not reused.
	for (int32 Number = Hulls.Num() + 1;; ++Number)
	{
		const FName Candidate(*FString::Printf(TEXT("Hull_%02d"), Number));
		if (!IsModeHullNameTaken(Hulls, Candidate))
		{
			return Candidate;
		}
	}
}

FName MakeUniqueHullName(TConstArrayView<FTWHullDef> Hulls, const FString& BaseName)
{
	const FName Base(*BaseName);
	if (!IsModeHullNameTaken(Hulls, Base))
	{
		return Base;
	}
	// The first duplicate gets 2, so a taken Rock leads to Rock_2. FName comparison ignores case,
	// so rock and Rock clash.
	for (int32 Number = 2;; ++Number)
	{
		const FName Candidate(*FString::Printf(TEXT("%s_%d"), *BaseName, Number));
		if (!IsModeHullNameTaken(Hulls, Candidate))
		{
			return Candidate;
		}
	}
}

bool MoveHullRelative(TArray<FTWHullDef>& Hulls, const FGuid& InDraggedId, const FGuid& InTargetId, bool bAfter)
{
	// Copies: the caller may pass ids that live in the list this function reorders.
	const FGuid DraggedId = InDraggedId;
	const FGuid TargetId = InTargetId;
	const int32 OldIndex = FindHullIndex(Hulls, DraggedId);
	if (DraggedId == TargetId || OldIndex == INDEX_NONE || FindHullIndex(Hulls, TargetId) == INDEX_NONE)
	{
		return false;
	}
	FTWHullDef Dragged = MoveTemp(Hulls[OldIndex]);
	Hulls.RemoveAt(OldIndex);
	// The target is looked up again because the removal may have shifted it. Dragging A after C in
	// A, B, C moves C from 2 to 1, and A goes in at 2.
	const int32 NewIndex = FindHullIndex(Hulls, TargetId) + (bAfter ? 1 : 0);
	Hulls.Insert(MoveTemp(Dragged), NewIndex);
	// Dropping a hull where it already sits, such as B after A in A, B, puts it back and returns
	// false.
	return NewIndex != OldIndex;
}

bool DeleteHullById(TArray<FTWHullDef>& Hulls, const FGuid& InId)
{
	// Copied because the id may live in the hull being removed and is needed again for the mirror
	// links.
	const FGuid Id = InId;
	const int32 Index = FindHullIndex(Hulls, Id);
	if (Index == INDEX_NONE || Hulls[Index].bLocked)
	{
		return false;
	}
	Hulls.RemoveAt(Index);
	ClearMirrorLinksTo(Hulls, TSet<FGuid>{Id});
	return true;
}

bool MergeHulls(TArray<FTWHullDef>& Hulls, TConstArrayView<FGuid> SelectedIds, const TMap<int32, FTWTriangleSample>& SampleMap,
				FGuid& OutMergedId, FText& OutError)
{
	TSet<FGuid> Selected;
	for (const FGuid& Id : SelectedIds)
	{
		Selected.Add(Id);
	}
	int32 FirstIndex = INDEX_NONE;
	int32 Count = 0;
	TSet<int32> Triangles;
	TArray<FTWShape> Shapes;
	// Walking the list instead of SelectedIds ignores repeated and unknown ids, and makes the
	// earliest hull in list order the base, not the first one selected. The loop only reads, so a
	// refusal leaves Hulls as it was.
	for (int32 Index = 0; Index < Hulls.Num(); ++Index)
	{
		const FTWHullDef& Hull = Hulls[Index];
		if (!Selected.Contains(Hull.Id))
		{
			continue;
		}
		if (Hull.bLocked || Hull.bStale)
		{
			OutError = LOCTEXT("MergeLocked", "Unlock and resolve stale hulls before merging them.");
			return false;
		}
		if (FirstIndex == INDEX_NONE)
		{
			FirstIndex = Index;
		}
		for (const int32 Triangle : Hull.Triangles)
		{
			Triangles.Add(Triangle);
		}
		// Imported shapes are gathered only from hulls without triangles; a painted hull
		// contributes its paint.
		if (Hull.Triangles.IsEmpty())
		{
			Shapes.Append(Hull.ImportedShapes);
		}
		++Count;
	}
	if (Count < 2)
	{
		OutError = LOCTEXT("MergeCount", "Select two or more hulls to merge.");
		return false;
	}

	// The merged hull keeps the first hull's id, name and settings, so mirrors of that hull stay
	// linked. Links to the other merged hulls are cleared below.
	FTWHullDef Merged = Hulls[FirstIndex];
	Merged.Type = ETWHullType::Convex;
	Merged.MirrorOf = FGuid();
	Merged.MirrorAxis = ETWMirrorAxis::None;
	Merged.MirrorUnmatchedCount = 0;
	TArray<int32> Union = Triangles.Array();
	Union.Sort();
	Merged.AssignPaint(SampleMap, Union);
	// Paint wins over shapes: merging a painted hull with an imported one keeps the triangles and
	// drops the shapes.
	Merged.ImportedShapes = Merged.Triangles.IsEmpty() ? MoveTemp(Shapes) : TArray<FTWShape>();
	for (FTWShape& Shape : Merged.ImportedShapes)
	{
		// The gathered shapes still carry the ids of their former hulls, which are about to leave
		// the list.
		Shape.HullId = Merged.Id;
		Shape.Name = Merged.Name;
	}

	TSet<FGuid> Removed;
	TArray<FTWHullDef> Result;
	Result.Reserve(Hulls.Num());
	for (int32 Index = 0; Index < Hulls.Num(); ++Index)
	{
		if (Index == FirstIndex)
		{
			Result.Add(Merged);
		}
		else if (Selected.Contains(Hulls[Index].Id))
		{
			Removed.Add(Hulls[Index].Id);
		}
		else
		{
			// Hulls is being emptied by moves from here on, so the function must not return before
			// Result replaces it.
			Result.Add(MoveTemp(Hulls[Index]));
		}
	}
	ClearMirrorLinksTo(Result, Removed);
	Hulls = MoveTemp(Result);
	OutMergedId = Merged.Id;
	return true;
}

bool SplitHull(TArray<FTWHullDef>& Hulls, const FGuid& HullId, const FTWMesh& Mesh,
			   const FTWTriangleNeighborTable& TriangleNeighbors, const TMap<int32, FTWTriangleSample>& SampleMap,
			   int32& OutPieceCount, FText& OutError)
{
	OutPieceCount = 0;
	const int32 HullIndex = FindHullIndex(Hulls, HullId);
	if (HullIndex == INDEX_NONE)
	{
		OutError = FText();
		return false;
	}
	if (Hulls[HullIndex].bLocked || Hulls[HullIndex].bStale)
	{
		OutError = LOCTEXT("SplitLocked", "Unlock the hull and resolve its stale paint before splitting it.");
		return false;
	}
	// A copy, because the element is removed below while its id and name are still needed.
	const FTWHullDef Source = Hulls[HullIndex];
	const TArray<TArray<int32>> Regions =
		FindConnectedRegions(Mesh, FindHullTriangleIndices(Mesh, Source), TriangleNeighbors);
	// The shared split counts the hulls before it; the pieces replace the source in its place.
	TArray<FTWHullDef> Pieces = SplitHullDef(Source, Regions, SampleMap, Hulls.Num());
	if (Pieces.IsEmpty())
	{
		OutError = LOCTEXT("SplitSingle", "The hull has only one connected region.");
		return false;
	}

	Hulls.RemoveAt(HullIndex);
	ClearMirrorLinksTo(Hulls, TSet<FGuid>{Source.Id});
	// The tool's pieces take names no other hull has, and their shapes take the piece's name.
	for (int32 Piece = 0; Piece < Pieces.Num(); ++Piece)
	{
		FTWHullDef& Copy = Pieces[Piece];
		// The source has left the list and earlier pieces have joined it, so each name is checked
		// against other hulls and siblings alike. Rock gives Rock_01 and Rock_02; a taken Rock_01
		// becomes Rock_01_2.
		Copy.Name = MakeUniqueHullName(Hulls, FString::Printf(TEXT("%s_%02d"), *Source.Name.ToString(), Piece + 1));
		for (FTWShape& Shape : Copy.ImportedShapes)
		{
			Shape.Name = Copy.Name;
		}
		Hulls.Insert(MoveTemp(Copy), HullIndex + Piece);
	}
	OutPieceCount = Pieces.Num();
	return true;
}

FTWModeHullDelta MakeModeHullDelta(TConstArrayView<FTWHullDef> Before, const FGuid& ActiveBefore,
								   TConstArrayView<FTWHullDef> After, const FGuid& ActiveAfter)
{
	FTWModeHullDelta Delta;
	Delta.OrderBefore = GetHullIds(Before);
	Delta.OrderAfter = GetHullIds(After);
	// Comparing both ways puts an added hull only in ChangedAfter, a removed one only in
	// ChangedBefore, and an edited one in both with its two versions.
	Delta.ChangedBefore = CollectChangedModeHulls(Before, After);
	Delta.ChangedAfter = CollectChangedModeHulls(After, Before);
	Delta.ActiveBefore = ActiveBefore;
	Delta.ActiveAfter = ActiveAfter;
	return Delta;
}

bool RestoreHullSnapshot(TArray<FTWHullDef>& Hulls, const FTWModeHullDelta& Delta, bool bBefore, FGuid& OutActiveId)
{
	const TArray<FGuid>& Order = bBefore ? Delta.OrderBefore : Delta.OrderAfter;
	const TArray<FTWHullDef>& Stored = bBefore ? Delta.ChangedBefore : Delta.ChangedAfter;
	TArray<FTWHullDef> Rebuilt;
	Rebuilt.Reserve(Order.Num());
	for (const FGuid& Id : Order)
	{
		// An id without a stored version was not changed by the edit, so the current list supplies
		// it. This holds only while that list stands at the other end of the delta.
		const FTWHullDef* Hull = FindModeHull(Stored, Id);
		if (!Hull)
		{
			Hull = FindModeHull(Hulls, Id);
		}
		if (!Hull)
		{
			// Hulls and OutActiveId are written only after each id is resolved, so a failure
			// leaves them untouched.
			return false;
		}
		Rebuilt.Add(*Hull);
	}
	Hulls = MoveTemp(Rebuilt);
	OutActiveId = ResolveActiveHullId(Hulls, bBefore ? Delta.ActiveBefore : Delta.ActiveAfter, 0);
	return true;
}

FTWModeHullDiff DiffHulls(TConstArrayView<FTWHullDef> OldHulls, TConstArrayView<FTWHullDef> NewHulls)
{
	FTWModeHullDiff Diff;
	for (const FTWHullDef& Old : OldHulls)
	{
		if (FindHullIndex(NewHulls, Old.Id) == INDEX_NONE)
		{
			Diff.Removed.Add(Old.Id);
		}
	}
	for (const FTWHullDef& New : NewHulls)
	{
		const FTWHullDef* Old = FindModeHull(OldHulls, New.Id);
		// A hull that was both renamed and repainted goes to Refit only; an unchanged one goes to
		// neither list.
		if (!Old || HullNeedsRefit(*Old, New))
		{
			Diff.Refit.Add(New.Id);
		}
		else if (HasHullMetadataChanged(*Old, New))
		{
			Diff.MetadataOnly.Add(New.Id);
		}
	}
	return Diff;
}

TArray<FTWModeHullJobEntry> BuildHullJobEntries(TConstArrayView<FTWHullDef> Hulls, const FGuid& ActiveHullId,
												const FTWModeHullJobOptions& Options, const TSet<FGuid>& CurrentIds,
												const TSet<FGuid>& DirtyIds)
{
	TArray<FTWModeHullJobEntry> Entries;
	for (const FTWHullDef& Hull : Hulls)
	{
		const bool bDirty = DirtyIds.Contains(Hull.Id);
		// A dirty mark overrides a current one, so a dirty hull is not kept as it is.
		const bool bCurrent = CurrentIds.Contains(Hull.Id) && !bDirty;
		const bool bSkip = Options.bSkipStaleOrEmpty && (Hull.bStale || IsModeHullEmpty(Hull));
		bool bKeep = false;
		switch (Options.Scope)
		{
			// Scope 0 takes the active hull alone, even when it is stale, empty or already
			// current.
			case 0:
				if (Hull.Id != ActiveHullId)
				{
					continue;
				}
				break;
			// Scope 1 takes dirty hulls, plus the active one when it has no current result.
			case 1:
				if (!(bDirty || (Hull.Id == ActiveHullId && !bCurrent)) || bSkip)
				{
					continue;
				}
				break;
			case 2:
				if (bSkip)
				{
					continue;
				}
				// Scope 2 lists current hulls too, marked to keep their result. A forced refit
				// withdraws that mark from unlocked hulls but not from current locked ones.
				bKeep = bCurrent && (Hull.bLocked || !Options.bForceRefitUnlocked);
				break;
			default:
				break;
		}
		FTWModeHullJobEntry& Entry = Entries.AddDefaulted_GetRef();
		Entry.bKeepResult = bKeep;
		// A kept result is never marked for decomposition, whatever the hull's type.
		Entry.bDecompose = !bKeep && WillHullDecompose(Hull, ActiveHullId, Options.bAutoTool != 0);
		Entry.Hull = Hull.MakeWorkingCopy();
	}
	return Entries;
}
} // namespace TW

#undef LOCTEXT_NAMESPACE
