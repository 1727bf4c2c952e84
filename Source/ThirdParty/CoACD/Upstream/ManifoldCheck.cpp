#include "ManifoldCheck.h"

#include "RunContext.h"
#include "TriangleBVH.h"

#include <set>
#include <utility>
#include <vector>

namespace tw_coacd
{
bool CheckManifold(PartMesh& Part)
{
	// Every undirected edge must be used exactly twice, once in each direction.
	std::set<std::pair<int32_t, int32_t>> Edges;
	std::vector<std::pair<int32_t, int32_t>> Ordered;
	Ordered.reserve(Part.Triangles.size() * 3);
	for (const Triangle& T : Part.Triangles)
	{
		PollCancel();
		const std::pair<int32_t, int32_t> Directed[3] = {{T[0], T[1]}, {T[1], T[2]}, {T[2], T[0]}};
		Ordered.insert(Ordered.end(), std::begin(Directed), std::end(Directed));
		for (const std::pair<int32_t, int32_t>& Edge : Directed)
		{
			if (!Edges.insert(Edge).second)
			{
				return false;
			}
		}
	}
	for (const std::pair<int32_t, int32_t>& Edge : Ordered)
	{
		PollCancel();
		if (Edges.count({Edge.second, Edge.first}) == 0)
		{
			return false;
		}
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
