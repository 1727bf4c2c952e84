// FTWTriangleIdSet: membership of triangle ids for edits that test many of them. Triangle ids are mostly dense (source
// ids are triangle indices unless the source mesh numbers them otherwise), so the set is a byte per id when the ids
// fit a table not much longer than their count, and a hashed set otherwise.
#pragma once

#include "CoreMinimal.h"

class FTWTriangleIdSet
{
public:
	FTWTriangleIdSet() = default;
	// The ids of Ids, in any order, duplicates allowed. A table is used when every id is at least 0 and below
	// TableLimit (the id range the caller looks up anyway, such as the mesh's triangle count) or below four times the
	// count of Ids plus 1024.
	explicit FTWTriangleIdSet(TConstArrayView<int32> Ids, int32 TableLimit = 0)
	{
		int32 MinId = 0, MaxId = -1;
		for (int32 Index = 0; Index < Ids.Num(); ++Index)
		{
			MinId = Index == 0 ? Ids[Index] : FMath::Min(MinId, Ids[Index]);
			MaxId = Index == 0 ? Ids[Index] : FMath::Max(MaxId, Ids[Index]);
		}
		const int64 Limit = FMath::Max<int64>(TableLimit, 4 * int64(Ids.Num()) + 1024);
		bTable = MinId >= 0 && int64(MaxId) < Limit;
		if (bTable)
		{
			Table.SetNumZeroed(MaxId + 1);
			for (const int32 Id : Ids)
			{
				Table[Id] = 1;
			}
			return;
		}
		Hashed.Reserve(Ids.Num());
		for (const int32 Id : Ids)
		{
			Hashed.Add(Id);
		}
	}

	bool Contains(int32 Id) const
	{
		if (bTable)
		{
			return Id >= 0 && Id < Table.Num() && Table[Id] != 0;
		}
		return Hashed.Contains(Id);
	}

private:
	bool bTable = false;
	TArray<uint8> Table;
	TSet<int32> Hashed;
};
