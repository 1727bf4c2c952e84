/*
 * Stores an indexed triangle mesh with full adjacency and edits it in place. Vertices list their
 * edges, edges name up to two triangles, and triangles name their three edges, so each change of
 * topology has to update all three. Elements live in parallel arrays indexed by id, with a valid
 * flag instead of compaction, so ids stay stable when others are removed. Adding, removing and
 * collapsing go through LinkTriangle and UnlinkTriangle, which create and drop edges as needed.
 * The optional attribute set is told of these changes, and the editing calls raise ChangeStamp
 * when they succeed.
 */
#include "DynamicMesh/DynamicMesh3.h"

#include "Util/ArrayGrowth.h"

#include <algorithm>

namespace UE::Geometry
{

void FDynamicMesh3::Copy(const FDynamicMesh3& Other)
{
	Positions = Other.Positions;
	VertexValid = Other.VertexValid;
	VertexEdgeLists = Other.VertexEdgeLists;
	Triangles = Other.Triangles;
	TriangleEdges = Other.TriangleEdges;
	TriangleValid = Other.TriangleValid;
	TriangleGroups = Other.TriangleGroups;
	Edges = Other.Edges;
	EdgeValid = Other.EdgeValid;
	FreeEdges = Other.FreeEdges;
	NumVertices = Other.NumVertices;
	NumTriangles = Other.NumTriangles;
	NumEdges = Other.NumEdges;
	bHasTriangleGroups = Other.bHasTriangleGroups;
	GroupIDCounter = Other.GroupIDCounter;
	// The stamp is taken from the source plus one, so it differs from the stamp of the mesh just
	// copied.
	ChangeStamp = Other.ChangeStamp + 1;
	AttributeSet.Reset();
	if (Other.AttributeSet)
	{
		// The attribute set refers back to its mesh, so a new one is built on this mesh and only
		// then filled from the source.
		AttributeSet = MakeUnique<FDynamicMeshAttributeSet>(this);
		AttributeSet->CopyFrom(*Other.AttributeSet);
	}
}

// Takes over the arrays of Other and leaves it as an empty mesh with zero counts. Its stamp rises
// too, since its content has changed as well.
void FDynamicMesh3::Move(FDynamicMesh3& Other)
{
	Positions = MoveTemp(Other.Positions);
	VertexValid = MoveTemp(Other.VertexValid);
	VertexEdgeLists = MoveTemp(Other.VertexEdgeLists);
	Triangles = MoveTemp(Other.Triangles);
	TriangleEdges = MoveTemp(Other.TriangleEdges);
	TriangleValid = MoveTemp(Other.TriangleValid);
	TriangleGroups = MoveTemp(Other.TriangleGroups);
	Edges = MoveTemp(Other.Edges);
	EdgeValid = MoveTemp(Other.EdgeValid);
	FreeEdges = MoveTemp(Other.FreeEdges);
	NumVertices = Other.NumVertices;
	NumTriangles = Other.NumTriangles;
	NumEdges = Other.NumEdges;
	bHasTriangleGroups = Other.bHasTriangleGroups;
	GroupIDCounter = Other.GroupIDCounter;
	ChangeStamp = Other.ChangeStamp + 1;
	AttributeSet = MoveTemp(Other.AttributeSet);
	if (AttributeSet)
	{
		// The moved set and its overlays still point to Other; without this they would look up
		// triangles in the emptied mesh.
		AttributeSet->SetParentMesh(this);
	}
	Other.Positions.Empty();
	Other.VertexValid.Empty();
	Other.VertexEdgeLists.Reset();
	Other.Triangles.Empty();
	Other.TriangleEdges.Empty();
	Other.TriangleValid.Empty();
	Other.TriangleGroups.Empty();
	Other.Edges.Empty();
	Other.EdgeValid.Empty();
	Other.FreeEdges.Empty();
	Other.NumVertices = Other.NumTriangles = Other.NumEdges = 0;
	Other.bHasTriangleGroups = false;
	Other.GroupIDCounter = 0;
	++Other.ChangeStamp;
}

namespace
{
// Array.Add with the room doubled when it is full.
template <typename ElementType> int32 AddDoublingRoom(TArray<ElementType>& Array, const ElementType& Value)
{
	ReserveDoubling(Array, Array.Num() + 1);
	return Array.Add(Value);
}
} // namespace

// Lists the ids whose flag is set, in ascending order; gaps left by removed elements are skipped.
TArray<int32> FDynamicMesh3::ValidIds(const TArray<uint8>& Valid)
{
	TArray<int32> Ids;
	for (int32 Id = 0; Id < Valid.Num(); ++Id)
	{
		if (Valid[Id])
		{
			Ids.Add(Id);
		}
	}
	return Ids;
}

int32 FDynamicMesh3::AppendVertex(const FVector3d& Position)
{
	const int32 Id = AddDoublingRoom(Positions, Position);
	AddDoublingRoom(VertexValid, uint8(1));
	// The edge list must exist under the new id before FindOrAddEdge can insert into it. New
	// vertices are appended, so the id of a removed vertex is not handed out again here.
	VertexEdgeLists.AllocateAt(Id);
	++NumVertices;
	++ChangeStamp;
	return Id;
}

// Walks the edges at VertexA, so the cost grows with that vertex's valence. Returns InvalidID for
// an invalid vertex as well as for a missing edge.
int32 FDynamicMesh3::FindEdge(int32 VertexA, int32 VertexB) const
{
	if (!IsVertex(VertexA) || !IsVertex(VertexB))
	{
		return InvalidID;
	}
	for (int32 EdgeID : GetVtxEdges(VertexA))
	{
		if (Edges[EdgeID].Vert.OtherElement(VertexA) == VertexB)
		{
			return EdgeID;
		}
	}
	return InvalidID;
}

// Finds a triangle by its corners whatever their order or winding: it takes the edge A-B and looks
// for C in the one or two triangles there.
int32 FDynamicMesh3::FindTriangle(int32 A, int32 B, int32 C) const
{
	const int32 EdgeID = FindEdge(A, B);
	if (EdgeID == InvalidID)
	{
		return InvalidID;
	}
	const FIndex2i Tri = Edges[EdgeID].Tri;
	for (int32 T : {Tri.A, Tri.B})
	{
		if (T != InvalidID && Triangles[T].Contains(C))
		{
			return T;
		}
	}
	return InvalidID;
}

// Runs every check before the first write, so a refused triangle leaves the mesh untouched. The
// result is then a code instead of an id: InvalidID for bad or repeated corners,
// DuplicateTriangleID when the three corners already form a triangle in either winding,
// NonManifoldID when one of the edges already has two triangles.
int32 FDynamicMesh3::AppendTriangle(const FIndex3i& TriVertices, int32 GroupID)
{
	const int32 A = TriVertices.A, B = TriVertices.B, C = TriVertices.C;
	if (!IsVertex(A) || !IsVertex(B) || !IsVertex(C) || A == B || B == C || C == A)
	{
		return InvalidID;
	}
	if (FindTriangle(A, B, C) != InvalidID)
	{
		return DuplicateTriangleID;
	}
	const int32 Existing[3] = {FindEdge(A, B), FindEdge(B, C), FindEdge(C, A)};
	for (int32 EdgeID : Existing)
	{
		if (EdgeID != InvalidID && Edges[EdgeID].Tri.B != InvalidID)
		{
			return NonManifoldID;
		}
	}
	const int32 Id = AddDoublingRoom(Triangles, TriVertices);
	AddDoublingRoom(TriangleEdges, FIndex3i::Invalid());
	AddDoublingRoom(TriangleValid, uint8(1));
	if (bHasTriangleGroups)
	{
		AddDoublingRoom(TriangleGroups, GroupID);
		// Keeps the counter above the groups in use: adding group 7 raises it to at least 8.
		GroupIDCounter = std::max(GroupIDCounter, GroupID + 1);
	}
	++NumTriangles;
	// Linking writes the triangle's row of TriangleEdges and reads its corners, so both rows have
	// to be appended first.
	LinkTriangle(Id);
	if (AttributeSet)
	{
		AttributeSet->OnTriangleAdded(Id);
	}
	++ChangeStamp;
	return Id;
}

// Attaches a triangle to the edge A-B, creating the edge if needed. A new edge puts the triangle
// in Tri.A and leaves Tri.B invalid, which is what marks a boundary edge; the second triangle goes
// into Tri.B.
int32 FDynamicMesh3::FindOrAddEdge(int32 A, int32 B, int32 TriangleID)
{
	const int32 Found = FindEdge(A, B);
	if (Found != InvalidID)
	{
		checkf(Edges[Found].Tri.B == InvalidID, "Edge %d would get a third triangle", Found);
		Edges[Found].Tri.B = TriangleID;
		return Found;
	}
	FDynamicMeshEdge Edge;
	// The smaller vertex id comes first, so the stored pair does not depend on the direction in
	// which a triangle runs along the edge.
	Edge.Vert = A < B ? FIndex2i(A, B) : FIndex2i(B, A);
	Edge.Tri = FIndex2i(TriangleID, InvalidID);
	int32 EdgeID;
	if (FreeEdges.Num() > 0)
	{
		// Ids of removed edges are reused, so an edge id held across an edit may afterwards name a
		// different edge.
		EdgeID = FreeEdges.Pop(EAllowShrinking::No);
		Edges[EdgeID] = Edge;
		EdgeValid[EdgeID] = 1;
	}
	else
	{
		EdgeID = AddDoublingRoom(Edges, Edge);
		AddDoublingRoom(EdgeValid, uint8(1));
	}
	VertexEdgeLists.Insert(A, EdgeID);
	VertexEdgeLists.Insert(B, EdgeID);
	++NumEdges;
	return EdgeID;
}

// Edge K of a triangle joins corner K to corner (K + 1) % 3; ReverseOrientation depends on this
// order.
void FDynamicMesh3::LinkTriangle(int32 TriangleID)
{
	const FIndex3i T = Triangles[TriangleID];
	TriangleEdges[TriangleID] =
		FIndex3i(FindOrAddEdge(T.A, T.B, TriangleID), FindOrAddEdge(T.B, T.C, TriangleID), FindOrAddEdge(T.C, T.A, TriangleID));
}

// Detaches the edge from both end vertices and puts its id up for reuse. The edge must no longer
// have triangles. The removals sit in verify, not check, because they have to run even where
// checks are compiled out.
void FDynamicMesh3::RemoveEdge(int32 EdgeID)
{
	const FIndex2i V = Edges[EdgeID].Vert;
	verify(VertexEdgeLists.Remove(V.A, EdgeID));
	verify(VertexEdgeLists.Remove(V.B, EdgeID));
	EdgeValid[EdgeID] = 0;
	FreeEdges.Add(EdgeID);
	--NumEdges;
}

// Takes the triangle off its three edges and removes the edges left without one. The corners and
// the valid flag are left to the caller, which lets CollapseEdge relink the same id.
void FDynamicMesh3::UnlinkTriangle(int32 TriangleID)
{
	const FIndex3i E = TriangleEdges[TriangleID];
	for (int32 K = 0; K < 3; ++K)
	{
		FDynamicMeshEdge& Edge = Edges[E[K]];
		if (Edge.Tri.A == TriangleID)
		{
			// The remaining triangle moves up so that Tri.A is filled first. With triangles (7,
			// 9), unlinking 7 gives (9, invalid), and unlinking 9 after that leaves Tri.A invalid
			// and the edge is dropped.
			Edge.Tri = FIndex2i(Edge.Tri.B, InvalidID);
		}
		else if (Edge.Tri.B == TriangleID)
		{
			Edge.Tri.B = InvalidID;
		}
		if (Edge.Tri.A == InvalidID)
		{
			RemoveEdge(E[K]);
		}
	}
	TriangleEdges[TriangleID] = FIndex3i::Invalid();
}

EMeshResult FDynamicMesh3::RemoveTriangle(int32 TriangleID, bool bRemoveIsolatedVertices)
{
	if (!IsTriangle(TriangleID))
	{
		return EMeshResult::Failed_NotATriangle;
	}
	UnlinkTriangle(TriangleID);
	TriangleValid[TriangleID] = 0;
	--NumTriangles;
	if (AttributeSet)
	{
		AttributeSet->OnTriangleRemoved(TriangleID);
	}
	if (bRemoveIsolatedVertices)
	{
		// The corners can still be read, since removal clears only the flag and the edge row. A
		// vertex counts as isolated once unlinking has taken its last edge away.
		const FIndex3i T = Triangles[TriangleID];
		for (int32 K = 0; K < 3; ++K)
		{
			if (VertexValid[T[K]] && VertexEdgeLists.GetCount(T[K]) == 0)
			{
				VertexValid[T[K]] = 0;
				--NumVertices;
			}
		}
	}
	++ChangeStamp;
	return EMeshResult::Ok;
}

// An edge with one triangle makes the vertex a boundary vertex; a vertex without edges gives
// false.
bool FDynamicMesh3::IsBoundaryVertex(int32 VertexID) const
{
	for (int32 EdgeID : GetVtxEdges(VertexID))
	{
		if (Edges[EdgeID].Tri.B == InvalidID)
		{
			return true;
		}
	}
	return false;
}

// Also true for a mesh without edges, as no boundary edge is found.
bool FDynamicMesh3::IsClosed() const
{
	for (int32 EdgeID = 0; EdgeID < Edges.Num(); ++EdgeID)
	{
		if (EdgeValid[EdgeID] && Edges[EdgeID].Tri.B == InvalidID)
		{
			return false;
		}
	}
	return true;
}

void FDynamicMesh3::GetVtxTriangles(int32 VertexID, TArray<int32>& OutTriangles) const
{
	OutTriangles.Reset();
	for (int32 EdgeID : GetVtxEdges(VertexID))
	{
		for (int32 T : {Edges[EdgeID].Tri.A, Edges[EdgeID].Tri.B})
		{
			if (T != InvalidID)
			{
				// A triangle touches the vertex through two of its edges and would otherwise be
				// listed twice. The sort afterwards makes the order independent of the edge lists.
				OutTriangles.AddUnique(T);
			}
		}
	}
	OutTriangles.Sort();
}

FVector3d FDynamicMesh3::GetTriNormal(int32 TriangleID) const
{
	FVector3d V0, V1, V2;
	GetTriVertices(TriangleID, V0, V1, V2);
	return VectorUtil::Normal(V0, V1, V2);
}

double FDynamicMesh3::GetTriArea(int32 TriangleID) const
{
	FVector3d V0, V1, V2;
	GetTriVertices(TriangleID, V0, V1, V2);
	return VectorUtil::Area(V0, V1, V2);
}

FVector3d FDynamicMesh3::GetTriCentroid(int32 TriangleID) const
{
	FVector3d V0, V1, V2;
	GetTriVertices(TriangleID, V0, V1, V2);
	return (V0 + V1 + V2) * (1.0 / 3.0);
}

// Covers valid vertices whether or not a triangle uses them; positions of removed vertices remain
// in the array and are skipped.
FAxisAlignedBox3d FDynamicMesh3::GetBounds() const
{
	FAxisAlignedBox3d Box;
	for (int32 V = 0; V < Positions.Num(); ++V)
	{
		if (VertexValid[V])
		{
			Box.Contain(Positions[V]);
		}
	}
	return Box;
}

void FDynamicMesh3::EnableTriangleGroups(int32 InitialGroup)
{
	if (bHasTriangleGroups)
	{
		return;
	}
	bHasTriangleGroups = true;
	// Rows are made for removed triangles too, because the array is indexed by triangle id.
	TriangleGroups.Init(InitialGroup, Triangles.Num());
	GroupIDCounter = Triangles.Num() > 0 ? InitialGroup + 1 : 0;
	++ChangeStamp;
}

void FDynamicMesh3::DiscardTriangleGroups()
{
	bHasTriangleGroups = false;
	TriangleGroups.Empty();
	GroupIDCounter = 0;
	++ChangeStamp;
}

void FDynamicMesh3::SetTriangleGroup(int32 TriangleID, int32 GroupID)
{
	check(bHasTriangleGroups && IsTriangle(TriangleID));
	TriangleGroups[TriangleID] = GroupID;
	GroupIDCounter = std::max(GroupIDCounter, GroupID + 1);
	++ChangeStamp;
}

void FDynamicMesh3::EnableAttributes()
{
	if (AttributeSet)
	{
		return;
	}
	AttributeSet = MakeUnique<FDynamicMeshAttributeSet>(this);
	++ChangeStamp;
}

// Swaps corners B and C of each valid triangle. Edges need no change, as they store neither a
// direction nor a winding.
void FDynamicMesh3::ReverseOrientation(bool bFlipNormals)
{
	for (int32 T = 0; T < Triangles.Num(); ++T)
	{
		if (TriangleValid[T])
		{
			std::swap(Triangles[T].B, Triangles[T].C);
			const FIndex3i E = TriangleEdges[T];
			// Edges follow the corners: (A, C), (C, B), (B, A).
			TriangleEdges[T] = FIndex3i(E.C, E.B, E.A);
		}
	}
	if (AttributeSet)
	{
		AttributeSet->OnReverseOrientation(bFlipNormals);
	}
	++ChangeStamp;
}

// Tests whether RemoveVertex can be merged into KeepVertex without breaking the
// two-triangles-per-edge rule or the surface's shape. It changes nothing, and CollapseEdge calls
// it first, so a refused collapse leaves the mesh as it was.
EMeshResult FDynamicMesh3::CanCollapseEdge(int32 KeepVertex, int32 RemoveVertex) const
{
	if (!IsVertex(KeepVertex) || !IsVertex(RemoveVertex))
	{
		return EMeshResult::Failed_NotAVertex;
	}
	const int32 EdgeID = FindEdge(KeepVertex, RemoveVertex);
	if (EdgeID == InvalidID)
	{
		return EMeshResult::Failed_NotAnEdge;
	}
	const FIndex2i Tri = Edges[EdgeID].Tri;
	int32 Opposite[2] = {InvalidID, InvalidID};
	for (int32 K = 0; K < 2; ++K)
	{
		if (Tri[K] != InvalidID)
		{
			const FIndex3i T = Triangles[Tri[K]];
			for (int32 C = 0; C < 3; ++C)
			{
				if (T[C] != KeepVertex && T[C] != RemoveVertex)
				{
					Opposite[K] = T[C];
				}
			}
		}
	}
	// Link condition (Dey et al.): the vertices' common neighbours must be exactly the edge's opposite vertices.
	const TArrayView<const int32> KeepEdges = GetVtxEdges(KeepVertex), RemoveEdges = GetVtxEdges(RemoveVertex);
	for (int32 EdgeAtRemoved : RemoveEdges)
	{
		const int32 V = Edges[EdgeAtRemoved].Vert.OtherElement(RemoveVertex);
		if (V == KeepVertex || V == Opposite[0] || V == Opposite[1])
		{
			continue;
		}
		// A further common neighbour V would have an edge to each of the two vertices, and the
		// collapse would fold both onto one edge between V and KeepVertex.
		for (int32 EdgeAtKept : KeepEdges)
		{
			if (Edges[EdgeAtKept].Vert.OtherElement(KeepVertex) == V)
			{
				return EMeshResult::Failed_LinkConditionFailed;
			}
		}
	}
	const bool bBoundaryEdge = Tri.B == InvalidID;
	// An interior edge between two boundary vertices is a bridge; collapsing it would pinch the
	// surface together at a single vertex.
	if (!bBoundaryEdge && IsBoundaryVertex(KeepVertex) && IsBoundaryVertex(RemoveVertex))
	{
		return EMeshResult::Failed_InvalidNeighbourhood;
	}
	// An opposite vertex whose only edges are the two it shares with the collapsing pair would be left dangling,
	// which is the last collapse of a closed tetrahedron or of an isolated triangle.
	for (int32 K = 0; K < 2; ++K)
	{
		if (Opposite[K] != InvalidID && VertexEdgeLists.GetCount(Opposite[K]) <= 2)
		{
			return EMeshResult::Failed_InvalidNeighbourhood;
		}
	}
	if (!bBoundaryEdge && Opposite[0] == Opposite[1])
	{
		return EMeshResult::Failed_InvalidNeighbourhood;
	}
	// A closed tetrahedron (both vertices of degree 3 sharing both opposite vertices) would fold onto itself.
	if (!bBoundaryEdge && KeepEdges.Num() == 3 && RemoveEdges.Num() == 3)
	{
		return EMeshResult::Failed_InvalidNeighbourhood;
	}
	// A moved triangle must not land on one that already exists. Each triangle at the vertex is reached through its
	// two edges there; the second look gives the same answer.
	for (int32 EdgeAtRemoved : RemoveEdges)
	{
		for (int32 T : {Edges[EdgeAtRemoved].Tri.A, Edges[EdgeAtRemoved].Tri.B})
		{
			// The triangles on the collapsing edge disappear, so they cannot land on anything.
			if (T == InvalidID || T == Tri.A || T == Tri.B)
			{
				continue;
			}
			const FIndex3i Corners = Triangles[T];
			const int32 At = Corners.IndexOf(RemoveVertex);
			if (FindTriangle(KeepVertex, Corners[(At + 1) % 3], Corners[(At + 2) % 3]) != InvalidID)
			{
				return EMeshResult::Failed_InvalidNeighbourhood;
			}
		}
	}
	return EMeshResult::Ok;
}

// Merges RemoveVertex into KeepVertex, whose position stays as it is. One or two triangles go, and
// the others at RemoveVertex keep their ids with that corner replaced. OutInfo is written only on
// success.
EMeshResult FDynamicMesh3::CollapseEdge(int32 KeepVertex, int32 RemoveVertex, FEdgeCollapseInfo& OutInfo)
{
	const EMeshResult Check = CanCollapseEdge(KeepVertex, RemoveVertex);
	if (Check != EMeshResult::Ok)
	{
		return Check;
	}
	const int32 EdgeID = FindEdge(KeepVertex, RemoveVertex);
	const FIndex2i EdgeTris = Edges[EdgeID].Tri;

	TArray<int32> Moving;
	// Gathered up front, since unlinking destroys the edges through which these triangles are
	// found.
	GetVtxTriangles(RemoveVertex, Moving);
	if (AttributeSet)
	{
		// Must run before OnTriangleRemoved below, which clears the overlay rows of the removed
		// triangles that show which elements to join.
		AttributeSet->OnVertexMerged(KeepVertex, RemoveVertex, Moving, EdgeTris);
	}
	// Unlink every triangle at the removed vertex, then relink the survivors on the kept vertex under their own ids.
	for (int32 T : Moving)
	{
		// All are unlinked before any is relinked. The edge from KeepVertex to an opposite vertex
		// still holds the vanishing triangle until then, and a moved triangle arriving there could
		// be its third.
		UnlinkTriangle(T);
	}
	for (int32 K = 0; K < 2; ++K)
	{
		if (EdgeTris[K] != InvalidID)
		{
			TriangleValid[EdgeTris[K]] = 0;
			--NumTriangles;
			if (AttributeSet)
			{
				AttributeSet->OnTriangleRemoved(EdgeTris[K]);
			}
		}
	}
	for (int32 T : Moving)
	{
		if (T != EdgeTris.A && T != EdgeTris.B)
		{
			FIndex3i& Tri = Triangles[T];
			Tri[Tri.IndexOf(RemoveVertex)] = KeepVertex;
			LinkTriangle(T);
		}
	}
	check(VertexEdgeLists.GetCount(RemoveVertex) == 0);
	VertexValid[RemoveVertex] = 0;
	--NumVertices;
	OutInfo.KeptVertex = KeepVertex;
	OutInfo.RemovedVertex = RemoveVertex;
	OutInfo.RemovedTriangles = EdgeTris;
	++ChangeStamp;
	return EMeshResult::Ok;
}

} // namespace UE::Geometry
