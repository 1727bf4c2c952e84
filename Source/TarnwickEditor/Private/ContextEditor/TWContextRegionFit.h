// The work of one region fit of the context editor, apart from the toolkit so that its task owns only copies.
#pragma once

#include "CoreMinimal.h"
#include "Authoring/TWHullDef.h"
#include "Core/Generation/TWCollisionResult.h"
#include "Core/Geometry/TWMesh.h"
#include "TWCancellationToken.h"

namespace TW
{
// The local index of the first triangle of Mesh with each of the source ids, in their order; linear in the sizes of
// both. False (OutLocal partly written) when an id has no triangle in Mesh.
bool MapPaintToLocalTriangles(const FTWMesh& Mesh, TConstArrayView<int32> SourceTriangleIds, TArray<int32>& OutLocal);

// Fits the hull's Type to the local triangles, or decomposes them for AutoDecompose, and stamps the hull's identity on
// every shape. Cancelled when Cancel asks to stop, whatever came back. Any thread.
[[nodiscard]] FTWCollisionResult RunRegionFit(const FTWMesh& Mesh, const TArray<int32>& LocalTriangles, const FTWHullDef& Hull,
											  const FTWCancellationToken& Cancel);
} // namespace TW
