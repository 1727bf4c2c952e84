// The order in which a recipe batch launches its meshes: the longest first, by an estimate of each mesh's work that
// needs no solve, so that the longest solves start while every worker and helper is still busy with the rest instead
// of running alone at the end.
#pragma once

#include "CoreMinimal.h"

struct FTWMesh;

namespace TW
{
// The estimated work of running a recipe on Mesh, in triangle units: the triangles of its largest vertex-connected
// shell, and a tenth of each triangle of its other shells (the solver decomposes each shell on its own, and small
// loose pieces are mostly convex at once). Any thread.
double EstimateRecipeMeshWork(const FTWMesh& Mesh);

// The indices 0 .. Work.Num() - 1 by descending work; equal work keeps index order.
TArray<int32> MakeLongestFirstOrder(TConstArrayView<double> Work);
} // namespace TW
