#include "CapSelection.h"

#include "FlatKeyMap.h"
#include "PointGrid.h"
#include "RunContext.h"

#include <deque>

namespace tw_coacd
{
namespace
{
constexpr float CoplanarTolerance = 1e-5f;
constexpr int32_t NoTriangle = -1;

// A directed pair of section point numbers as one hash key. Only look-ups and insertions touch the sets and maps
// below, never their iteration order, so hashing selects exactly what ordered containers would.
uint64_t EdgeKey(int32_t First, int32_t Second)
{
	return (uint64_t(uint32_t(First)) << 32) | uint32_t(Second);
}

using FEdgeSet = FlatKeyMap<uint8_t>;

// Key (p, q): the triangle that holds the directed edge (p, q) first, the one that holds (q, p) second.
using FAdjacency = FlatKeyMap<std::pair<int32_t, int32_t>>;

// The corner of the triangle that is neither A nor B: 2, 1 or 0.
int32_t ThirdCorner(const Triangle& Tri, int32_t A, int32_t B)
{
	if (Tri[2] != A && Tri[2] != B)
	{
		return 2;
	}
	if (Tri[1] != A && Tri[1] != B)
	{
		return 1;
	}
	return 0;
}

// The two edges of the triangle at its third corner in its own winding; reversed for a seed found on the far side.
std::pair<SectionEdge, SectionEdge> EdgesAtCorner(const Triangle& T, int32_t Corner, bool bReversed)
{
	const int32_t X = T[0], Y = T[1], Z = T[2];
	switch (Corner)
	{
		case 2:
			return bReversed ? std::pair(SectionEdge{Z, Y}, SectionEdge{X, Z}) : std::pair(SectionEdge{Y, Z}, SectionEdge{Z, X});
		case 1:
			return bReversed ? std::pair(SectionEdge{Z, Y}, SectionEdge{Y, X}) : std::pair(SectionEdge{Y, Z}, SectionEdge{X, Y});
		default:
			return bReversed ? std::pair(SectionEdge{Y, X}, SectionEdge{X, Z}) : std::pair(SectionEdge{X, Y}, SectionEdge{Z, X});
	}
}

FAdjacency BuildAdjacency(const std::vector<Triangle>& SectionTriangles, const FEdgeSet& EdgeSet, int32_t PointCount)
{
	FAdjacency Adjacency;
	Adjacency.Reserve(3 * SectionTriangles.size());
	for (int32_t Index = 0; Index < int32_t(SectionTriangles.size()); ++Index)
	{
		PollCancel();
		const Triangle& T = SectionTriangles[Index];
		if (T[0] < 1 || T[0] > PointCount || T[1] < 1 || T[1] > PointCount || T[2] < 1 || T[2] > PointCount)
		{
			continue;
		}
		const SectionEdge Edges[3] = {{T[0], T[1]}, {T[1], T[2]}, {T[2], T[0]}};
		for (const SectionEdge& Edge : Edges)
		{
			const uint64_t Key = EdgeKey(Edge.first, Edge.second);
			const uint64_t Reverse = EdgeKey(Edge.second, Edge.first);
			if (EdgeSet.Contains(Key) && EdgeSet.Contains(Reverse))
			{
				continue;
			}
			if (std::pair<int32_t, int32_t>* Found = Adjacency.Find(Reverse))
			{
				Found->second = Index;
			}
			else
			{
				Adjacency.Set(Key, {Index, NoTriangle});
			}
		}
	}
	return Adjacency;
}
} // namespace

bool TouchesCoplanarPoint(const std::set<int32_t>& CoplanarSectionPoints, const Triangle& SectionTriangle)
{
	return CoplanarSectionPoints.contains(SectionTriangle[0]) || CoplanarSectionPoints.contains(SectionTriangle[1]) ||
		   CoplanarSectionPoints.contains(SectionTriangle[2]);
}

std::vector<Triangle> SelectCapTriangles(const std::vector<Vec3>& SectionPoints, const std::vector<Vec3>& CoplanarPoints,
										 const std::vector<SectionEdge>& SectionEdges,
										 const std::vector<Triangle>& SectionTriangles)
{
	const int32_t PointCount = int32_t(SectionPoints.size());
	// Every section point within the tolerance of a coplanar face corner, found among the grid's candidates.
	std::set<int32_t> CoplanarSectionPoints;
	if (!CoplanarPoints.empty())
	{
		FPointGrid Grid(static_cast<double>(CoplanarTolerance));
		for (int32_t Number = 1; Number <= PointCount; ++Number)
		{
			Grid.Add(SectionPoints[Number - 1], Number - 1);
		}
		for (const Vec3& Coplanar : CoplanarPoints)
		{
			Grid.ForEachNear(Coplanar,
							 [&](int32_t Index)
							 {
								 if (SamePoint(Coplanar, SectionPoints[size_t(Index)], CoplanarTolerance))
								 {
									 CoplanarSectionPoints.insert(Index + 1);
								 }
							 });
		}
	}
	FEdgeSet EdgeSet;
	EdgeSet.Reserve(SectionEdges.size());
	for (const SectionEdge& Edge : SectionEdges)
	{
		PollCancel();
		EdgeSet.Set(EdgeKey(Edge.first, Edge.second), 1);
	}
	// Edges that bound the section on one side only; the seeds' flood never crosses them.
	FEdgeSet BoundarySet;
	BoundarySet.Reserve(2 * SectionEdges.size());
	for (const SectionEdge& Edge : SectionEdges)
	{
		PollCancel();
		const uint64_t Reverse = EdgeKey(Edge.second, Edge.first);
		if (!EdgeSet.Contains(Reverse))
		{
			BoundarySet.Set(EdgeKey(Edge.first, Edge.second), 1);
			BoundarySet.Set(Reverse, 1);
		}
	}
	const FAdjacency Adjacency = BuildAdjacency(SectionTriangles, EdgeSet, PointCount);

	std::vector<Triangle> Cap;
	std::vector<bool> Visited(SectionTriangles.size(), false);
	auto Take = [&](int32_t Index)
	{
		Visited[Index] = true;
		Cap.push_back(SectionTriangles[Index]);
	};
	std::deque<SectionEdge> Queue(SectionEdges.begin(), SectionEdges.end());
	const size_t SeedPops = SectionEdges.size();
	for (size_t Pops = 0; !Queue.empty(); ++Pops)
	{
		PollCancel();
		const SectionEdge Popped = Queue.front();
		Queue.pop_front();
		const auto [A, B] = Popped;
		if (Pops < SeedPops)
		{
			// The inner side of a section edge (a, b) is the triangle holding (b, a); the one holding (a, b) lies outside
			// the positive part's boundary and is excluded for good.
			int32_t Seed = NoTriangle;
			bool bFoundUnderReverse = false;
			if (const std::pair<int32_t, int32_t>* Found = Adjacency.Find(EdgeKey(B, A)))
			{
				if (Found->second != NoTriangle)
				{
					Visited[Found->second] = true;
				}
				Seed = Found->first;
				bFoundUnderReverse = true;
			}
			else if (const std::pair<int32_t, int32_t>* Direct = Adjacency.Find(EdgeKey(A, B)))
			{
				if (Direct->first != NoTriangle)
				{
					Visited[Direct->first] = true;
				}
				Seed = Direct->second;
			}
			if (Seed == NoTriangle || Visited[Seed] || TouchesCoplanarPoint(CoplanarSectionPoints, SectionTriangles[Seed]))
			{
				continue;
			}
			Take(Seed);
			const Triangle& T = SectionTriangles[Seed];
			const auto [First, Second] = EdgesAtCorner(T, ThirdCorner(T, A, B), !bFoundUnderReverse);
			for (const SectionEdge& Edge : {First, Second})
			{
				if (!BoundarySet.Contains(EdgeKey(Edge.first, Edge.second)))
				{
					Queue.push_back(Edge);
				}
			}
			continue;
		}

		const std::pair<int32_t, int32_t>* Key = Adjacency.Find(EdgeKey(A, B));
		if (!Key)
		{
			Key = Adjacency.Find(EdgeKey(B, A));
		}
		if (!Key)
		{
			continue;
		}
		for (const int32_t Index : {Key->first, Key->second})
		{
			PollCancel();
			if (Index == NoTriangle || Visited[Index])
			{
				continue;
			}
			Take(Index);
			const Triangle& T = SectionTriangles[Index];
			const auto [First, Second] = EdgesAtCorner(T, ThirdCorner(T, A, B), false);
			Queue.push_back(First);
			Queue.push_back(Second);
		}
	}
	return Cap;
}
} // namespace tw_coacd
