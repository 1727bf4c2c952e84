// The viewport benchmarks' dense mesh.
#pragma once

#include "Engine/StaticMesh.h"

namespace TWViewportBenchmark
{
// A Sides x Rings grid wrapped on a sphere of radius 50: 2 x Sides x (Rings - 1) triangles.
UStaticMesh* MakeSphere(int32 Sides, int32 Rings);
} // namespace TWViewportBenchmark
