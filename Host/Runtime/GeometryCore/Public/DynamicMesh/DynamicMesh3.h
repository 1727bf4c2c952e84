// Editable indexed triangle mesh with edge topology, optional triangle groups and optional attribute layers.
#pragma once

#include "CoreTypes.h"
#include "Containers/Array.h"
#include "Containers/ArrayView.h"
#include "Templates/UniquePtr.h"
#include "BoxTypes.h"
#include "DynamicMesh/DynamicMeshAttributeSet.h"
#include "IndexTypes.h"
#include "Util/SmallListSet.h"
#include "VectorTypes.h"

namespace UE::Geometry
{

// Outcome of a topology edit.
enum class EMeshResult : uint8
{
	Ok,
	Failed_NotAVertex,
	Failed_NotATriangle,
	Failed_NotAnEdge,
	// The two vertices share neighbours other than the edge's opposite vertices; collapsing would pinch the surface.
	Failed_LinkConditionFailed,
	// The collapse would join two boundaries through an interior edge or leave duplicate triangles.
	Failed_InvalidNeighbourhood
};

// What AppendVertex takes; the mesh stores positions only (attributes live in the overlays).
struct FVertexInfo
{
	FVector3d Position = FVector3d(0, 0, 0);

	FVertexInfo() = default;
	FVertexInfo(const FVector3d& InPosition) : Position(InPosition) {}
};

// An edge: its two vertices (ascending) and its one or two triangles (Tri.B is InvalidID on a boundary edge).
struct FDynamicMeshEdge
{
	FIndex2i Vert;
	FIndex2i Tri;
};

// Result of CollapseEdge.
struct FEdgeCollapseInfo
{
	int32 KeptVertex = IndexConstants::InvalidID;
	int32 RemovedVertex = IndexConstants::InvalidID;
	// The one or two triangles on the collapsed edge, now removed (B is InvalidID on a boundary edge).
	FIndex2i RemovedTriangles = FIndex2i::Invalid();
};

// Vertex and triangle ids are stable: removing one leaves a hole that is never reused, so these ids only grow. Edge ids
// of removed edges are reused. Every loop over ids runs in ascending order. Triangles are manifold: an edge has at most two
// triangles.
//
// Winding: GetTriNormal is the engine's front-face normal (V2 - V0) x (V1 - V0), normalized.
class FDynamicMesh3
{
public:
	// AppendTriangle results besides a valid id.
	static constexpr int32 InvalidID = IndexConstants::InvalidID; // bad or repeated vertex id
	static constexpr int32 NonManifoldID = -2;					  // an edge already has two triangles
	static constexpr int32 DuplicateTriangleID = -3;			  // the same three vertices already form a triangle

	FDynamicMesh3() = default;
	FDynamicMesh3(const FDynamicMesh3& Other) { Copy(Other); }
	FDynamicMesh3& operator=(const FDynamicMesh3& Other)
	{
		if (this != &Other)
		{
			Copy(Other);
		}
		return *this;
	}
	FDynamicMesh3(FDynamicMesh3&& Other) noexcept { Move(Other); }
	FDynamicMesh3& operator=(FDynamicMesh3&& Other) noexcept
	{
		if (this != &Other)
		{
			Move(Other);
		}
		return *this;
	}

	// Counts of valid elements and the id bounds (every valid id is below its Max...ID).
	int32 VertexCount() const { return NumVertices; }
	int32 TriangleCount() const { return NumTriangles; }
	int32 EdgeCount() const { return NumEdges; }
	int32 MaxVertexID() const { return Positions.Num(); }
	int32 MaxTriangleID() const { return Triangles.Num(); }
	int32 MaxEdgeID() const { return Edges.Num(); }
	bool IsVertex(int32 VertexID) const { return VertexID >= 0 && VertexID < VertexValid.Num() && VertexValid[VertexID]; }
	bool IsTriangle(int32 TriangleID) const
	{
		return TriangleID >= 0 && TriangleID < TriangleValid.Num() && TriangleValid[TriangleID];
	}
	bool IsEdge(int32 EdgeID) const { return EdgeID >= 0 && EdgeID < EdgeValid.Num() && EdgeValid[EdgeID]; }
	// Increases with every change of geometry or topology; spatial structures use it to notice a modified mesh.
	uint64 GetChangeStamp() const { return ChangeStamp; }

	int32 AppendVertex(const FVector3d& Position);
	int32 AppendVertex(const FVertexInfo& Info) { return AppendVertex(Info.Position); }
	// New triangle with the group GroupID (kept only when triangle groups are enabled). Returns its id, or InvalidID,
	// NonManifoldID or DuplicateTriangleID, in which case the mesh is unchanged.
	int32 AppendTriangle(const FIndex3i& TriVertices, int32 GroupID = 0);
	int32 AppendTriangle(int32 V0, int32 V1, int32 V2, int32 GroupID = 0)
	{
		return AppendTriangle(FIndex3i(V0, V1, V2), GroupID);
	}

	FVector3d GetVertex(int32 VertexID) const { return Positions[VertexID]; }
	void SetVertex(int32 VertexID, const FVector3d& Position)
	{
		Positions[VertexID] = Position;
		++ChangeStamp;
	}
	FIndex3i GetTriangle(int32 TriangleID) const { return Triangles[TriangleID]; }
	FIndex3i GetTriEdges(int32 TriangleID) const { return TriangleEdges[TriangleID]; }
	void GetTriVertices(int32 TriangleID, FVector3d& OutV0, FVector3d& OutV1, FVector3d& OutV2) const
	{
		const FIndex3i& T = Triangles[TriangleID];
		OutV0 = Positions[T.A];
		OutV1 = Positions[T.B];
		OutV2 = Positions[T.C];
	}
	FVector3d GetTriNormal(int32 TriangleID) const;
	double GetTriArea(int32 TriangleID) const;
	FVector3d GetTriCentroid(int32 TriangleID) const;
	// Box of the valid vertices; empty for a mesh without vertices.
	FAxisAlignedBox3d GetBounds() const;

	FDynamicMeshEdge GetEdge(int32 EdgeID) const { return Edges[EdgeID]; }
	FIndex2i GetEdgeV(int32 EdgeID) const { return Edges[EdgeID].Vert; }
	FIndex2i GetEdgeT(int32 EdgeID) const { return Edges[EdgeID].Tri; }
	// Edge between two vertices, or InvalidID.
	int32 FindEdge(int32 VertexA, int32 VertexB) const;
	// Triangle with these three vertices in any order, or InvalidID.
	int32 FindTriangle(int32 A, int32 B, int32 C) const;
	bool IsBoundaryEdge(int32 EdgeID) const { return Edges[EdgeID].Tri.B == InvalidID; }
	bool IsBoundaryVertex(int32 VertexID) const;
	// True when no edge is a boundary edge.
	bool IsClosed() const;
	// Edges at the vertex, in the order they were made; the view holds until the mesh next changes.
	TArrayView<const int32> GetVtxEdges(int32 VertexID) const { return VertexEdgeLists.Values(VertexID); }
	int32 GetVtxEdgeCount(int32 VertexID) const { return VertexEdgeLists.GetCount(VertexID); }
	// Triangles around the vertex, ascending.
	void GetVtxTriangles(int32 VertexID, TArray<int32>& OutTriangles) const;

	// Valid ids in ascending order.
	TArray<int32> VertexIndicesItr() const { return ValidIds(VertexValid); }
	TArray<int32> TriangleIndicesItr() const { return ValidIds(TriangleValid); }
	TArray<int32> EdgeIndicesItr() const { return ValidIds(EdgeValid); }

	bool HasTriangleGroups() const { return bHasTriangleGroups; }
	// Gives every existing triangle InitialGroup.
	void EnableTriangleGroups(int32 InitialGroup = 0);
	void DiscardTriangleGroups();
	// The triangle's group; 0 when groups are not enabled.
	int32 GetTriangleGroup(int32 TriangleID) const { return bHasTriangleGroups ? TriangleGroups[TriangleID] : 0; }
	void SetTriangleGroup(int32 TriangleID, int32 GroupID);
	// One more than the largest group id in use (0 without groups).
	int32 MaxGroupID() const { return GroupIDCounter; }

	bool HasAttributes() const { return bool(AttributeSet); }
	// Creates the attribute set (one UV and one normal layer, every triangle unset) unless it exists.
	void EnableAttributes();
	void DiscardAttributes() { AttributeSet.Reset(); }
	// Null unless attributes are enabled.
	FDynamicMeshAttributeSet* Attributes() { return AttributeSet.Get(); }
	const FDynamicMeshAttributeSet* Attributes() const { return AttributeSet.Get(); }

	// Turns every triangle over (swaps its second and third corner, in the overlays too); bFlipNormals also negates the
	// elements of the normal overlays.
	void ReverseOrientation(bool bFlipNormals = true);

	// Removes the triangle and the edges it leaves unused; bRemoveIsolatedVertices also removes vertices left without
	// triangles.
	EMeshResult RemoveTriangle(int32 TriangleID, bool bRemoveIsolatedVertices = true);

	// Collapses the edge (KeepVertex, RemoveVertex) into KeepVertex, which keeps its position; the edge's triangles are
	// removed, every other triangle keeps its id, group, material and corner elements, except that on each side of the
	// edge the element of RemoveVertex is joined into the one of KeepVertex (as in the removed triangle there), and any
	// other element of RemoveVertex moves to KeepVertex. Refused when it would make the mesh non-manifold or leave
	// duplicate triangles.
	EMeshResult CollapseEdge(int32 KeepVertex, int32 RemoveVertex, FEdgeCollapseInfo& OutInfo);
	// Whether CollapseEdge would succeed, without changing the mesh.
	EMeshResult CanCollapseEdge(int32 KeepVertex, int32 RemoveVertex) const;

private:
	void Copy(const FDynamicMesh3& Other);
	// Takes Other's contents (its attribute set included); Other is left empty.
	void Move(FDynamicMesh3& Other);
	static TArray<int32> ValidIds(const TArray<uint8>& Valid);
	int32 FindOrAddEdge(int32 A, int32 B, int32 TriangleID);
	void LinkTriangle(int32 TriangleID);
	void UnlinkTriangle(int32 TriangleID);
	void RemoveEdge(int32 EdgeID);

	TArray<FVector3d> Positions;
	TArray<uint8> VertexValid;
	// The edges at each vertex, in the order they were made; a vertex's list takes storage with its first edge.
	FSmallListSet VertexEdgeLists;
	TArray<FIndex3i> Triangles;
	TArray<FIndex3i> TriangleEdges;
	TArray<uint8> TriangleValid;
	TArray<int32> TriangleGroups;
	TArray<FDynamicMeshEdge> Edges;
	TArray<uint8> EdgeValid;
	TArray<int32> FreeEdges;
	int32 NumVertices = 0;
	int32 NumTriangles = 0;
	int32 NumEdges = 0;
	bool bHasTriangleGroups = false;
	int32 GroupIDCounter = 0;
	uint64 ChangeStamp = 1;
	TUniquePtr<FDynamicMeshAttributeSet> AttributeSet;
};

} // namespace UE::Geometry
