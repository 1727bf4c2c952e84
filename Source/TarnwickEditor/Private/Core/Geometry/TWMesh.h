// FTWMesh: the plug-in's indexed triangle mesh, the form in which every geometry stage exchanges meshes. Optional
// per-triangle attributes and source maps are either empty or match the geometry one to one; operations take and return
// triangle indices of this mesh, while hull definitions store source triangle ids (GetSourceTriangleId maps one to the
// other). A plain value type: copy it into jobs. Operations read the mesh only, never throw, and report failures
// through a false result and a plain message.
//
// Winding, the engine's rule and the one rule of the plug-in: a triangle (V0, V1, V2) faces the side of its normal
// (V2 - V0) x (V1 - V0), and the stored triangles of a closed mesh have that normal pointing outward. Seen from the
// side it faces, a triangle's corners run clockwise. TW::ComputeTriangleNormal (TWTriangleNormal.h) gives that normal.
#pragma once

#include "CoreMinimal.h"

class FTWCancellationToken;
struct FTWTriangleNeighborTable;

// One undirected edge as CheckManifold sees it.
struct FTWMeshEdgeUse
{
	int32 FromVertex = INDEX_NONE; // start of the first triangle edge that used it, in that triangle's winding
	int32 ToVertex = INDEX_NONE;   // end of that first use
	int32 UseCount = 0;			   // triangle edges that used it: 1 on the open boundary, 2 inside the surface
};

struct FTWMesh
{
	TArray<FVector3d> Vertices;		 // local space and units of the source asset
	TArray<FIntVector3> Triangles;	 // three vertex indices each
	TArray<int32> MaterialSlots;	 // per triangle; empty means 0
	TArray<int32> Polygroups;		 // per triangle; empty means -1 (no group)
	TArray<int32> UVIslands;		 // per triangle; empty means -1 (no island)
	TArray<int32> SourceTriangleIds; // per triangle; -1 on capping triangles; empty means the triangle's own index
	TArray<int32> SourceVertexIds;	 // per vertex; empty means the vertex's own index

	// At least one vertex and triangle, matching array lengths, finite coordinates, in-range distinct corner indices.
	bool Validate(FString& OutError) const;
	// The selection as sorted unique triangle indices; an empty selection means every triangle.
	bool ResolveTriangleSelection(TArrayView<const int32> Selection, TArray<int32>& OutTriangles, FString& OutError) const;
	// Positions of the vertices the selected triangles use, each once, by ascending vertex index; true when any.
	bool GatherSelectionVertices(TArrayView<const int32> Selection, TArray<FVector3d>& OutPositions, FString& OutError) const;
	// The selected triangles as a mesh of their own with every optional array filled; OutMesh changes only on success.
	bool ExtractTriangles(TArrayView<const int32> Selection, FTWMesh& OutMesh, FString& OutError) const;
	// For every triangle, the triangles that share an undirected edge with it, ascending; an edge with an end outside
	// Vertices joins none. Cost: a counting sort of the corners into vertex fans, then per edge the intersection of its
	// ends' fans, on the task workers.
	void BuildTriangleNeighbors(FTWTriangleNeighborTable& OutNeighbors) const;
	// The triangles reached from the seed through neighbours whose normals differ by at most the angle [deg] from the
	// triangle they are reached from, sorted; empty on any failure.
	TArray<int32> SelectConnectedByAngle(int32 SeedTriangle, double MaxAngleDegrees) const;
	int32 GetSourceTriangleId(int32 TriangleIndex) const
	{
		return TriangleIndex >= 0 && TriangleIndex < SourceTriangleIds.Num() ? SourceTriangleIds.GetData()[TriangleIndex]
																			  : TriangleIndex;
	}

	// Rewrites UVIslands from corner UVs (three per triangle, in triangle order): triangles that share an edge (the
	// same two vertex indices) whose corner UVs agree within 1e-6 per coordinate form one island. Island ids are dense,
	// in order of each island's lowest triangle; every entry is -1 when the count is not three per triangle (or a
	// corner index is out of range).
	void ComputeUVIslands(TArrayView<const FVector2D> CornerUVs);

	// Topology operations that prepare a closed, consistently wound 2-manifold for decomposition. They expect a mesh
	// that passes Validate.
	//
	// Fails on an edge used more than twice or twice in the same direction, and on a vertex whose triangles form more
	// than one fan. OutEdges (emptied first) maps every undirected edge (smaller, larger vertex) to its use; after a
	// failure it holds the edges seen so far. A stop of Cancel (polled every few thousand elements) fails with
	// "Collision generation was cancelled.".
	bool CheckManifold(TMap<FIntPoint, FTWMeshEdgeUse>& OutEdges, FString& OutError,
					   const FTWCancellationToken* Cancel = nullptr) const;
	// The same check, keeping only the open edges (used once) of those OutEdges would hold, in the same order (the
	// order in which the triangles in turn first use them); no map of every edge is built.
	bool CheckManifold(TArray<FTWMeshEdgeUse>& OutOpenEdges, FString& OutError,
					   const FTWCancellationToken* Cancel = nullptr) const;
	// Gives every further triangle fan around a shared vertex a vertex of its own (same position and source vertex
	// id); returns the number of vertices added. A stop of Cancel (polled every few thousand vertices) ends it early
	// with the fans split so far: the caller then drops the mesh.
	int32 SplitNonManifoldVertices(const FTWCancellationToken* Cancel = nullptr);
	// Closes one planar, simple boundary loop (vertex indices in the direction the existing triangles run along it)
	// by ear clipping, with cap triangles that reuse the loop's vertices and carry material slot 0 and source id,
	// polygroup and UV island -1. Needs all four per-triangle arrays filled. False when the loop is degenerate, off
	// its plane by more than PlanarTolerance [same units as the positions], self-crossing or has no ear; caps
	// appended before a failure stay. InOutCapTriangles grows by the triangles added.
	bool CapPlanarBoundaryLoop(TArray<int32> Loop, double PlanarTolerance, int32& InOutCapTriangles);
};

namespace TW
{
// Rows X, Y, Z of a basis whose Z runs along Direction (the engine's FRotationMatrix::MakeFromZ); zero axes for a zero
// direction.
FMatrix MakeBasisFromAxis(const FVector3d& Direction);
} // namespace TW
