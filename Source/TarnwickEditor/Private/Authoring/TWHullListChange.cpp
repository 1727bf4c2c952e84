#include "Authoring/TWHullListChange.h"

#include "Authoring/TWAuthoringData.h"
#include "Templates/Casts.h"

void FTWHullListChange::Insert(TArray<FTWHullDef>& Hulls) const
{
	Hulls.Insert(Hull, FMath::Clamp(Index, 0, Hulls.Num()));
}

void FTWHullListChange::Remove(TArray<FTWHullDef>& Hulls) const
{
	// The hull is at its index unless a later record that is not undone moved it; then it is found by id.
	if (Hulls.IsValidIndex(Index) && Hulls[Index].Id == Hull.Id)
	{
		Hulls.RemoveAt(Index);
		return;
	}
	const FGuid Id = Hull.Id;
	Hulls.RemoveAll([&Id](const FTWHullDef& Each) { return Each.Id == Id; });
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
	SIZE_T Size = sizeof(*this) + Hull.Triangles.GetAllocatedSize() + Hull.PaintSamples.GetAllocatedSize() +
				  Hull.UnmappedPaintSamples.GetAllocatedSize() + Hull.ImportedShapes.GetAllocatedSize();
	Size += SIZE_T(Hull.PaintWeights.Num()) * (sizeof(int32) + sizeof(float));
	return Size;
}
