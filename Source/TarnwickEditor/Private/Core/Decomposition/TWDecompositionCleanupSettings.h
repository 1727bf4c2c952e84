// The mesh clean-up settings that the decomposition stages use: a 1e-5 weld, triangles of area 1e-10 or less removed
// and boundary loops of up to 128 edges; each stage chooses whether holes are capped and whether topology is checked.
#pragma once

#include "CoreMinimal.h"
#include "Core/Mesh/TWMeshCleanup.h"

namespace TW
{
inline FTWMeshCleanupSettings MakeDecompositionCleanupSettings(bool bCapHoles, bool bCheckTopology)
{
	FTWMeshCleanupSettings Cleanup;
	Cleanup.WeldTolerance = 1e-5;
	Cleanup.MinTriangleArea = 1e-10;
	Cleanup.bCapHoles = bCapHoles;
	Cleanup.MaxBoundaryLoopEdges = 128;
	Cleanup.bRepairTopology = bCheckTopology;
	return Cleanup;
}
} // namespace TW
