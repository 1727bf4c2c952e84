// Closure of a mesh's holes for winding-number fields: every boundary loop gets cap triangles over its own vertices,
// oriented like the triangles around it. No geometric test is made; the caps close a field, they are not a clean
// triangulation.
#pragma once

#include "CoreMinimal.h"

struct FTWMesh;

namespace TW
{
// Appends cap triangles over every boundary loop of Mesh (edges used unequally often in the two directions), found by
// walking boundary successors (largest remaining first) from each vertex in index order. Adds no vertex; a mesh
// without boundary edges is left as it was.
void CapBoundaryLoops(FTWMesh& Mesh);

// Ear clipping of one loop (vertex indices of Mesh) by the shortest closing diagonal first, lower position first on
// ties; appends Loop.Num() - 2 triangles that follow the loop's direction, nothing for fewer than 3 vertices.
void TriangulateBoundaryLoop(const FTWMesh& Mesh, TArrayView<const int32> Loop, TArray<FIntVector3>& OutTriangles);
} // namespace TW
