// Built on CGAL's constrained Delaunay triangulation over the exact-constructions kernel, with exact intersections:
// crossing constraints are split at their exact crossing, which is then rounded to double for the output. CGAL
// triangulates the convex hull of the points directly, so its finite faces are what remains of a super-triangle
// triangulation once the triangles touching the enclosing vertices are erased. Vertices are inserted one at a time in
// the given order, which makes the face order, and so the triangle order, depend only on the inputs. The
// cancellation poll runs between insertions, since CGAL's own loops offer no hook.
#include "Triangulation.h"

#include <CGAL/Constrained_Delaunay_triangulation_2.h>
#include <CGAL/Exact_predicates_exact_constructions_kernel.h>
#include <CGAL/Triangulation_vertex_base_with_info_2.h>

namespace CDT
{
namespace
{
struct FVertexInfo
{
	// 0-based number of an inserted vertex; -1 for vertices the triangulation added at constraint crossings.
	std::int64_t Index = -1;
};

typedef CGAL::Exact_predicates_exact_constructions_kernel FKernel;
typedef CGAL::Triangulation_vertex_base_with_info_2<FVertexInfo, FKernel> FVertexBase;
typedef CGAL::Constrained_triangulation_face_base_2<FKernel> FFaceBase;
typedef CGAL::Triangulation_data_structure_2<FVertexBase, FFaceBase> FDataStructure;
typedef CGAL::Constrained_Delaunay_triangulation_2<FKernel, FDataStructure, CGAL::Exact_intersections_tag> FCgalCDT;
} // namespace

template <typename T> struct Triangulation<T>::FImpl
{
	FCgalCDT Cdt;
	std::vector<typename FCgalCDT::Vertex_handle> Handles; // by inserted vertex number
};

template <typename T> Triangulation<T>::Triangulation() : Impl(std::make_unique<FImpl>()) {}

template <typename T>
Triangulation<T>::Triangulation(VertexInsertionOrder::Enum vertexInsertionOrder,
								IntersectingConstraintEdges::Enum intersectingEdgesStrategy, T minDistToConstraintEdge)
	: Impl(std::make_unique<FImpl>()), m_vertexInsertionOrder(vertexInsertionOrder),
	  m_intersectingEdgesStrategy(intersectingEdgesStrategy), m_minDistToConstraintEdge(minDistToConstraintEdge)
{
}

template <typename T> Triangulation<T>::~Triangulation() = default;

template <typename T> void Triangulation<T>::setCancellationPoll(std::function<void()> poll)
{
	m_poll = std::move(poll);
}

template <typename T> void Triangulation<T>::poll() const
{
	if (m_poll)
	{
		m_poll();
	}
}

template <typename T> void Triangulation<T>::insertVertices(const std::vector<V2d<T>>& newVertices)
{
	if (m_bFinalized)
	{
		throw FinalizedError();
	}
	for (const V2d<T>& Vertex : newVertices)
	{
		poll();
		const typename FCgalCDT::Vertex_handle Handle = Impl->Cdt.insert(typename FKernel::Point_2(Vertex.x, Vertex.y));
		const std::int64_t Number = std::int64_t(Impl->Handles.size());
		if (Handle->info().Index >= 0)
		{
			throw DuplicateVertexError(VertInd(Number), VertInd(Handle->info().Index));
		}
		Handle->info().Index = Number;
		Impl->Handles.push_back(Handle);
	}
}

template <typename T> void Triangulation<T>::insertEdges(const std::vector<Edge>& edges)
{
	if (m_bFinalized)
	{
		throw FinalizedError();
	}
	const VertInd Count = VertInd(Impl->Handles.size());
	for (const Edge& E : edges)
	{
		poll();
		if (E.v1() >= Count || E.v2() >= Count)
		{
			throw InvalidEdgeError(E.v1() >= Count ? E.v1() : E.v2());
		}
		if (E.v1() == E.v2())
		{
			continue;
		}
		const std::size_t VerticesBefore = Impl->Cdt.number_of_vertices();
		Impl->Cdt.insert_constraint(Impl->Handles[E.v1()], Impl->Handles[E.v2()]);
		if (m_intersectingEdgesStrategy == IntersectingConstraintEdges::NotAllowed &&
			Impl->Cdt.number_of_vertices() != VerticesBefore)
		{
			throw IntersectingConstraintsError();
		}
	}
}

template <typename T> void Triangulation<T>::eraseSuperTriangle()
{
	if (m_bFinalized)
	{
		throw FinalizedError();
	}
	m_bFinalized = true;
	vertices.clear();
	triangles.clear();
	vertices.reserve(Impl->Cdt.number_of_vertices());
	for (const typename FCgalCDT::Vertex_handle& Handle : Impl->Handles)
	{
		vertices.push_back(V2d<T>::make(T(CGAL::to_double(Handle->point().x())), T(CGAL::to_double(Handle->point().y()))));
	}
	// Vertices added at constraint crossings follow the inserted ones, in the triangulation's storage order.
	for (auto It = Impl->Cdt.finite_vertices_begin(); It != Impl->Cdt.finite_vertices_end(); ++It)
	{
		poll();
		if (It->info().Index < 0)
		{
			It->info().Index = std::int64_t(vertices.size());
			vertices.push_back(V2d<T>::make(T(CGAL::to_double(It->point().x())), T(CGAL::to_double(It->point().y()))));
		}
	}
	for (auto Face = Impl->Cdt.finite_faces_begin(); Face != Impl->Cdt.finite_faces_end(); ++Face)
	{
		poll();
		triangles.push_back(Triangle{{VertInd(Face->vertex(0)->info().Index), VertInd(Face->vertex(1)->info().Index),
									  VertInd(Face->vertex(2)->info().Index)}});
	}
}

template class Triangulation<double>;
} // namespace CDT
