/*
 * Replays one hull's addition or removal as two opposite moves between the list and the record.
 * Apply of an addition and Revert of a removal insert; the other two pairings remove. bHeld tells
 * which side has the hull: an added record starts without it, so its Revert must run before Apply
 * has anything to insert.
 */
#include "Authoring/TWHullListChange.h"

#include "Authoring/TWAuthoringData.h"
#include "Templates/Casts.h"

TUniquePtr<FTWHullListChange> FTWHullListChange::MakeAdded(const FTWHullDef& Added, int32 Index)
{
	return TUniquePtr<FTWHullListChange>(new FTWHullListChange(EKind::Added, Added.Id, Index));
}

TUniquePtr<FTWHullListChange> FTWHullListChange::MakeRemoved(FTWHullDef Removed, int32 Index)
{
	// Removed.Id is copied here, before the next line moves Removed away.
	TUniquePtr<FTWHullListChange> Change(new FTWHullListChange(EKind::Removed, Removed.Id, Index));
	Change->Hull = MoveTemp(Removed);
	Change->bHeld = true;
	return Change;
}

void FTWHullListChange::Insert(TArray<FTWHullDef>& Hulls)
{
	// A repeated insert ends here, so it adds no empty hull.
	if (!bHeld)
	{
		return;
	}
	// The list may have shrunk since: index 5 in a list of 3 becomes 3, an append.
	Hulls.Insert(MoveTemp(Hull), FMath::Clamp(Index, 0, Hulls.Num()));
	Hull = FTWHullDef();
	bHeld = false;
}

void FTWHullListChange::Remove(TArray<FTWHullDef>& Hulls)
{
	// The hull is at its index unless a later record that is not undone moved it; then it is found by id, and every
	// hull with the id goes.
	const bool bAtIndex = Hulls.IsValidIndex(Index) && Hulls[Index].Id == HullId;
	const int32 At = bAtIndex ? Index : Hulls.IndexOfByPredicate([this](const FTWHullDef& Each) { return Each.Id == HullId; });
	if (At == INDEX_NONE)
	{
		return;
	}
	Hull = MoveTemp(Hulls[At]);
	bHeld = true;
	Hulls.RemoveAt(At);
	if (!bAtIndex)
	{
		Hulls.RemoveAll([this](const FTWHullDef& Each) { return Each.Id == HullId; });
	}
}

void FTWHullListChange::Apply(UObject* Object)
{
	if (UTWAuthoringData* Data = Cast<UTWAuthoringData>(Object))
	{
		if (Kind == EKind::Added)
		{
			Insert(Data->Hulls);
		}
		else
		{
			Remove(Data->Hulls);
		}
	}
}

void FTWHullListChange::Revert(UObject* Object)
{
	if (UTWAuthoringData* Data = Cast<UTWAuthoringData>(Object))
	{
		if (Kind == EKind::Added)
		{
			Remove(Data->Hulls);
		}
		else
		{
			Insert(Data->Hulls);
		}
	}
}

SIZE_T FTWHullListChange::GetSize() const
{
	SIZE_T Size = sizeof(*this);
	if (bHeld)
	{
		// The weights map is estimated by its key and value sizes per entry.
		Size += Hull.Triangles.GetAllocatedSize() + Hull.PaintSamples.GetAllocatedSize() +
				Hull.UnmappedPaintSamples.GetAllocatedSize() + Hull.ImportedShapes.GetAllocatedSize() +
				SIZE_T(Hull.PaintWeights.Num()) * (sizeof(int32) + sizeof(float));
	}
	return Size;
}
