// Points bucketed into cubic cells four tolerances wide, for finding the stored points within a per-axis tolerance of
// a query without scanning them all. Two coordinates closer than the tolerance fall into the same or neighbouring cells,
// so the 27 cells around the query's hold every such point; the caller applies its own exact test to the candidates,
// which keeps its answers those of a full scan (cells that share a hash slot only add candidates).
#pragma once

#include "FlatKeyMap.h"
#include "GeometryHelpers.h"

#include <cmath>
#include <cstdint>
#include <vector>

namespace tw_coacd
{
class FPointGrid
{
public:
	explicit FPointGrid(double Tolerance) : CellSize(4.0 * Tolerance) {}

	// Stores point number Number (0, 1, 2, ... in this order) at P.
	void Add(const Vec3& P, int32_t Number)
	{
		const uint64_t Key = CellKey(CellOf(P[0]), CellOf(P[1]), CellOf(P[2]));
		const int32_t* Head = Cells.Find(Key);
		Previous.push_back(Head ? *Head : -1);
		Cells.Set(Key, Number);
	}

	// Forgets every point, keeping the buffers.
	void Clear()
	{
		Cells.Clear();
		Previous.clear();
	}

	// Calls Visit(number) for every stored point in the cells around P, each cell's newest first.
	template <typename VisitType> void ForEachNear(const Vec3& P, VisitType&& Visit) const
	{
		const int64_t X = CellOf(P[0]), Y = CellOf(P[1]), Z = CellOf(P[2]);
		for (int64_t DX = -1; DX <= 1; ++DX)
		{
			for (int64_t DY = -1; DY <= 1; ++DY)
			{
				for (int64_t DZ = -1; DZ <= 1; ++DZ)
				{
					const int32_t* Head = Cells.Find(CellKey(X + DX, Y + DY, Z + DZ));
					for (int32_t Number = Head ? *Head : -1; Number >= 0; Number = Previous[size_t(Number)])
					{
						Visit(Number);
					}
				}
			}
		}
	}

private:
	// Non-finite and far coordinates are clamped: they only crowd a cell, never lose a candidate that the caller's
	// test could accept.
	int64_t CellOf(double Coordinate) const
	{
		const double Cell = std::floor(Coordinate / CellSize);
		return Cell > -1e15 ? (Cell < 1e15 ? static_cast<int64_t>(Cell) : int64_t(1e15)) : int64_t(-1e15);
	}

	static uint64_t CellKey(int64_t X, int64_t Y, int64_t Z)
	{
		uint64_t Key = uint64_t(X) * 0x9E3779B97F4A7C15ull;
		Key = (Key ^ (Key >> 29)) + uint64_t(Y) * 0xBF58476D1CE4E5B9ull;
		Key = (Key ^ (Key >> 31)) + uint64_t(Z) * 0x94D049BB133111EBull;
		return Key ^ (Key >> 32);
	}

	double CellSize;
	FlatKeyMap<int32_t> Cells;	   // the newest point of each cell
	std::vector<int32_t> Previous; // per point: the point added to its cell before it, -1 for none
};
} // namespace tw_coacd
