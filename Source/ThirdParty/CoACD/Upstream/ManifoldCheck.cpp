#include "ManifoldCheck.h"

#include "RunContext.h"
#include "TriangleBVH.h"

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

namespace tw_coacd
{
namespace
{
// Every undirected edge must be used exactly twice, once in each direction (an edge from a corner to itself, once).
// The uses are bucketed by their smaller end, so each edge's uses meet in one short bucket without a search tree.
bool HasPairedEdges(const PartMesh& Part)
{
	uint32_t NumPoints = 0;
	for (const Triangle& T : Part.Triangles)
	{
		for (const int32_t Corner : T)
		{
			NumPoints = std::max(NumPoints, uint32_t(Corner) + 1u);
		}
	}
	std::vector<uint32_t> Start(size_t(NumPoints) + 1, 0u);
	for (const Triangle& T : Part.Triangles)
	{
		PollCancel();
		for (int32_t Corner = 0; Corner < 3; ++Corner)
		{
			++Start[std::min(uint32_t(T[Corner]), uint32_t(T[(Corner + 1) % 3])) + 1];
		}
	}
	for (uint32_t Point = 0; Point < NumPoints; ++Point)
	{
		Start[Point + 1] += Start[Point];
	}
	// Each use as its larger end and whether it runs from the larger end to the smaller one.
	std::vector<uint64_t> Uses(Start[NumPoints]);
	std::vector<uint32_t> Fill(Start.begin(), Start.end() - 1);
	for (const Triangle& T : Part.Triangles)
	{
		PollCancel();
		for (int32_t Corner = 0; Corner < 3; ++Corner)
		{
			const uint32_t From = uint32_t(T[Corner]), To = uint32_t(T[(Corner + 1) % 3]);
			Uses[Fill[std::min(From, To)]++] = uint64_t(std::max(From, To)) << 1 | uint64_t(From > To);
		}
	}
	for (uint32_t Point = 0; Point < NumPoints; ++Point)
	{
		PollCancel();
		const auto First = Uses.begin() + Start[Point], Last = Uses.begin() + Start[Point + 1];
		std::sort(First, Last);
		for (auto Use = First; Use != Last;)
		{
			const uint64_t Other = *Use >> 1;
			const bool bLoop = Other == Point;
			if (bLoop ? Use + 1 != Last && *(Use + 1) >> 1 == Other
					  : Use + 1 == Last || *(Use + 1) >> 1 != Other || *Use == *(Use + 1) ||
							(Use + 2 != Last && *(Use + 2) >> 1 == Other))
			{
				return false;
			}
			Use += bLoop ? 1 : 2;
		}
	}
	return true;
}
} // namespace

bool CheckManifold(PartMesh& Part)
{
	if (!HasPairedEdges(Part))
	{
		return false;
	}

	const TriangleBVH Tree = TriangleBVH::Build(Part);
	for (const Triangle& T : Part.Triangles)
	{
		PollCancel();
		if (Tree.IntersectsTriangle(T, 0))
		{
			return false;
		}
	}

	if (Part.Volume() < 0.0)
	{
		for (Triangle& T : Part.Triangles)
		{
			std::swap(T[0], T[1]);
		}
	}
	return true;
}
} // namespace tw_coacd
