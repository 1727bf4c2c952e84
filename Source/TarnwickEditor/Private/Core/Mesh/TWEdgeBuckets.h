// FTWEdgeBuckets: the undirected edges of a triangle list without a hash map over edges, for the passes that look at
// every use of every edge (manifold check, UV islands).
#pragma once

#include "CoreMinimal.h"

#include <algorithm>

// The edges of a triangle list grouped by their smaller end: for every end v, the edges whose smaller end is v,
// each use as (larger end, 3 * triangle + edge), sorted by larger end and then by triangle, so that the uses of one
// undirected edge are adjacent and in triangle order. Edge e of a triangle runs from its corner e to corner
// (e + 1) % 3. Counting into buckets keeps this linear in the mesh size; the buckets are sorted in place.
class FTWEdgeBuckets
{
public:
	// EndOf(Triangle, Corner) gives the vertex (or welded vertex) id, below NumEnds, at that corner.
	template <typename EndFunc> FTWEdgeBuckets(int32 NumTriangles, int32 NumEnds, EndFunc&& EndOf)
	{
		Offsets.Init(0, NumEnds + 1);
		for (int32 Triangle = 0; Triangle < NumTriangles; ++Triangle)
		{
			for (int32 Edge = 0; Edge < 3; ++Edge)
			{
				++Offsets[std::min(EndOf(Triangle, Edge), EndOf(Triangle, (Edge + 1) % 3)) + 1];
			}
		}
		for (int32 End = 0; End < NumEnds; ++End)
		{
			Offsets[End + 1] += Offsets[End];
		}
		Uses.SetNumUninitialized(Offsets[NumEnds]);
		TArray<int32> Cursor(Offsets.GetData(), NumEnds);
		for (int32 Triangle = 0; Triangle < NumTriangles; ++Triangle)
		{
			for (int32 Edge = 0; Edge < 3; ++Edge)
			{
				const int32 A = EndOf(Triangle, Edge);
				const int32 B = EndOf(Triangle, (Edge + 1) % 3);
				Uses[Cursor[std::min(A, B)]++] = TPair<int32, int32>(std::max(A, B), 3 * Triangle + Edge);
			}
		}
		// Uses were appended in triangle order, so a stable sort of each bucket by larger end keeps the triangle
		// order among the uses of one edge. Buckets hold a handful of uses around most vertices: those are
		// sorted by insertion, without the buffer std::stable_sort allocates.
		constexpr int32 InsertionSortLimit = 32;
		auto ByLargerEnd = [](const TPair<int32, int32>& L, const TPair<int32, int32>& R) { return L.Key < R.Key; };
		for (int32 End = 0; End < NumEnds; ++End)
		{
			TPair<int32, int32>* const First = Uses.GetData() + Offsets[End];
			TPair<int32, int32>* const Last = Uses.GetData() + Offsets[End + 1];
			if (Last - First > InsertionSortLimit)
			{
				std::stable_sort(First, Last, ByLargerEnd);
				continue;
			}
			for (TPair<int32, int32>* Item = First + 1; Item < Last; ++Item)
			{
				const TPair<int32, int32> Moving = *Item;
				TPair<int32, int32>* Hole = Item;
				for (; Hole > First && ByLargerEnd(Moving, Hole[-1]); --Hole)
				{
					*Hole = Hole[-1];
				}
				*Hole = Moving;
			}
		}
	}

	// Calls Visit(Smaller, Larger, First, Count) for every run of uses of one undirected edge (Smaller, Larger), in
	// order of (smaller, larger) end; First is the position of its first use in the sorted list.
	template <typename VisitFunc> void ForEachEdge(VisitFunc&& Visit) const
	{
		for (int32 Bucket = 0; Bucket + 1 < Offsets.Num(); ++Bucket)
		{
			for (int32 Start = Offsets[Bucket]; Start < Offsets[Bucket + 1];)
			{
				int32 End = Start + 1;
				while (End < Offsets[Bucket + 1] && Uses[End].Key == Uses[Start].Key)
				{
					++End;
				}
				Visit(Bucket, Uses[Start].Key, Start, End - Start);
				Start = End;
			}
		}
	}

	// The encoded use (3 * triangle + edge) at a position of the sorted list.
	int32 UseAt(int32 Position) const { return Uses[Position].Value; }

private:
	TArray<int32> Offsets;
	TArray<TPair<int32, int32>> Uses;
};
