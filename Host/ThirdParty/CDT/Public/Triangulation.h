// The constrained Delaunay triangulation of a set of 2D points with constraint edges.
//
// Use: insertVertices, then insertEdges, then eraseSuperTriangle, then read vertices and triangles. After
// eraseSuperTriangle the triangulation covers the convex hull of the points; inserted vertices keep their 0-based
// numbers and vertices added by splitting crossing constraints follow them. Triangles are counter-clockwise, and
// their order depends only on the inputs and settings.
#pragma once

#include "CDTUtils.h"

#include <functional>
#include <memory>
#include <vector>

namespace CDT
{
template <typename T> class Triangulation
{
public:
	// Filled by eraseSuperTriangle.
	std::vector<V2d<T>> vertices;
	std::vector<Triangle> triangles;

	Triangulation();
	// minDistToConstraintEdge: a vertex closer than this to a constraint edge lies on it. Predicates are exact here,
	// so any value below the coordinates' rounding (such as 5e-17 on unit-sized input) means "exactly on the edge".
	Triangulation(VertexInsertionOrder::Enum vertexInsertionOrder, IntersectingConstraintEdges::Enum intersectingEdgesStrategy,
				  T minDistToConstraintEdge);
	~Triangulation();
	Triangulation(const Triangulation&) = delete;
	Triangulation& operator=(const Triangulation&) = delete;

	SuperGeometryType::Enum superGeomType = SuperGeometryType::SuperTriangle;

	// Called between insertions and in every loop over the triangulation; it may throw to abandon the work (the object
	// stays destructible but must not be used further). Empty by default.
	void setCancellationPoll(std::function<void()> poll);

	// Throws DuplicateVertexError for a position inserted before, FinalizedError after eraseSuperTriangle.
	void insertVertices(const std::vector<V2d<T>>& newVertices);
	// Throws InvalidEdgeError for an unknown vertex, IntersectingConstraintsError for crossing edges when those are not
	// allowed, FinalizedError after eraseSuperTriangle. An edge from a vertex to itself is ignored.
	void insertEdges(const std::vector<Edge>& edges);
	// Removes the enclosing geometry and fills vertices and triangles.
	void eraseSuperTriangle();

private:
	struct FImpl;
	std::unique_ptr<FImpl> Impl;
	VertexInsertionOrder::Enum m_vertexInsertionOrder = VertexInsertionOrder::Auto;
	IntersectingConstraintEdges::Enum m_intersectingEdgesStrategy = IntersectingConstraintEdges::NotAllowed;
	T m_minDistToConstraintEdge = T(0);
	std::function<void()> m_poll;
	bool m_bFinalized = false;

	void poll() const;
};

extern template class Triangulation<double>;
} // namespace CDT
