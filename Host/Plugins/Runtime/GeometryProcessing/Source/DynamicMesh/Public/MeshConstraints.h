// Constraints on the vertices of a dynamic mesh that its refinement operations (here, simplification) respect.
#pragma once

#include "Containers/Map.h"

namespace UE::Geometry
{

// What an operation may do to one vertex.
struct FVertexConstraint
{
	static constexpr int InvalidSetID = -1;

	// The vertex is permanent: no collapse removes it.
	bool bCannotDelete = false;
	// The vertex may be moved.
	bool bCanMove = true;
	// Kept for the engine's signature; this simplifier does not join fixed sets.
	int FixedSetID = InvalidSetID;

	FVertexConstraint() = default;
	explicit FVertexConstraint(bool bInCannotDelete, bool bInCanMove, int InFixedSetID = InvalidSetID)
		: bCannotDelete(bInCannotDelete), bCanMove(bInCanMove), FixedSetID(InFixedSetID)
	{
	}

	bool IsUnconstrained() const { return !bCannotDelete && bCanMove; }
};

// Vertex constraints by vertex id.
class FMeshConstraints
{
public:
	void SetOrUpdateVertexConstraint(int VertexID, const FVertexConstraint& Constraint) { Vertices.Add(VertexID, Constraint); }
	const TMap<int, FVertexConstraint>& GetVertexConstraints() const { return Vertices; }

private:
	TMap<int, FVertexConstraint> Vertices;
};

} // namespace UE::Geometry
