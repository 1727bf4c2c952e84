// Where painted source triangle ids lie on an editor's mesh: every triangle that carries one of them, as the fits,
// splits and overlays of all three editors look them up.
#pragma once

#include "CoreMinimal.h"
#include "Authoring/TWHullDef.h"

struct FTWMesh;

namespace TW
{
// The ascending indices of the mesh's triangles whose source triangle id is one of SourceTriangleIds; ids the mesh
// does not carry are ignored. Linear in the sizes of both.
[[nodiscard]] TArray<int32> FindTrianglesWithSourceIds(const FTWMesh& Mesh, TConstArrayView<int32> SourceTriangleIds);
// FindTrianglesWithSourceIds of the hull's Triangles.
[[nodiscard]] TArray<int32> FindHullTriangleIndices(const FTWMesh& Mesh, const FTWHullDef& Hull);
// FindTrianglesWithSourceIds into OutLocal when every id has at least one triangle in Mesh; otherwise false with
// OutLocal empty.
bool MapPaintToLocalTriangles(const FTWMesh& Mesh, TConstArrayView<int32> SourceTriangleIds, TArray<int32>& OutLocal);
} // namespace TW
