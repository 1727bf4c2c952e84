/*
 * Flattens per-triangle neighbour lists into one array with running offsets, counting first so
 * that the second pass appends without regrowing.
 */
#include "Editing/TWTriangleNeighborTable.h"

void FTWTriangleNeighborTable::Build(const TArray<TArray<int32>>& PerTriangle)
{
	Reset();
	if (PerTriangle.IsEmpty())
	{
		return;
	}
	Starts.SetNumUninitialized(PerTriangle.Num() + 1);
	int64 Count = 0;
	for (int32 Triangle = 0; Triangle < PerTriangle.Num(); ++Triangle)
	{
		Starts[Triangle] = int32(Count);
		Count += PerTriangle[Triangle].Num();
	}
	// Far above the three neighbours a triangle of a manifold mesh has.
	check(Count <= TNumericLimits<int32>::Max());
	// Closes the last triangle's range: lists of 3, 2 and 3 give Starts 0, 3, 5, 8.
	Starts[PerTriangle.Num()] = int32(Count);
	Neighbors.Reserve(int32(Count));
	for (const TArray<int32>& List : PerTriangle)
	{
		Neighbors.Append(List);
	}
}

void FTWTriangleNeighborTable::Reset()
{
	Starts.Empty();
	Neighbors.Empty();
}
