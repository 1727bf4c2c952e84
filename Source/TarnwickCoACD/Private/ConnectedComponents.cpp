/*
 * Groups triangles by union-find over vertex indices, then copies each group into a mesh of its
 * own. The first pass links the three corners of every triangle; the second finds each triangle's
 * root and appends the triangle to that root's component with renumbered vertices. Connection goes
 * by index alone, so vertices at equal positions stay apart unless triangles link them.
 */
#include "ConnectedComponents.h"

#include "RunContext.h"

#include <unordered_map>

namespace tw_coacd
{
namespace
{
// Union-find root search with path halving: every visited entry is pointed at its grandparent.
int32 FindRoot(std::vector<int32>& Parent, int32 Vertex)
{
	while (Parent[Vertex] != Vertex)
	{
		PollCancel();
		Parent[Vertex] = Parent[Parent[Vertex]];
		Vertex = Parent[Vertex];
	}
	return Vertex;
}
} // namespace

std::vector<PlainMesh> SplitConnectedComponents(const PlainMesh& Mesh)
{
	const int32 VertexCount = int32(Mesh.Points.size());
	std::vector<int32> Parent(VertexCount);
	for (int32 Vertex = 0; Vertex < VertexCount; ++Vertex)
	{
		PollCancel();
		Parent[Vertex] = Vertex;
	}
	for (const Triangle& Tri : Mesh.Triangles)
	{
		PollCancel();
		for (int32 Corner = 1; Corner < 3; ++Corner)
		{
			const int32 FirstRoot = FindRoot(Parent, Tri[0]);
			const int32 OtherRoot = FindRoot(Parent, Tri[Corner]);
			if (FirstRoot != OtherRoot)
			{
				Parent[OtherRoot] = FirstRoot;
			}
		}
	}

	std::vector<PlainMesh> Components;
	std::unordered_map<int32, int32> ComponentOfRoot;
	// One table serves all components, since a vertex belongs to just one of them; -1 marks a
	// vertex not copied yet.
	std::vector<int32> LocalIndex(VertexCount, -1);
	for (const Triangle& Tri : Mesh.Triangles)
	{
		PollCancel();
		const int32 Root = FindRoot(Parent, Tri[0]);
		auto [Found, bInserted] = ComponentOfRoot.try_emplace(Root, int32(Components.size()));
		if (bInserted)
		{
			Components.emplace_back();
		}
		PlainMesh& Component = Components[Found->second];
		Triangle Mapped;
		for (int32 Corner = 0; Corner < 3; ++Corner)
		{
			int32& Local = LocalIndex[Tri[Corner]];
			if (Local == -1)
			{
				Local = int32(Component.Points.size());
				Component.Points.push_back(Mesh.Points[Tri[Corner]]);
			}
			Mapped[Corner] = Local;
		}
		Component.Triangles.push_back(Mapped);
	}
	return Components;
}
} // namespace tw_coacd
