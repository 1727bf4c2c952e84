// Refuses meshes the decomposition cannot work on: open, non-manifold, inconsistently wound or
// self-intersecting surfaces.
#pragma once

#include "PartMesh.h"

namespace tw_coacd
{
// True when Part is a closed 2-manifold with consistent winding and no self-intersection; then also turns its
// triangles so that its volume is not negative (swapping their first two indices). Throws Cancelled.
bool CheckManifold(PartMesh& Part);
} // namespace tw_coacd
