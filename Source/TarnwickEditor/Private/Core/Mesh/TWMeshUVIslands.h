// UV islands from one UV per vertex, for meshes whose vertices are split wherever normals, materials or UVs change
// (Geometry Collection pieces, skeletal imports). Meshes with per-corner UVs use FTWMesh::ComputeUVIslands.
#pragma once

#include "CoreMinimal.h"
#include "Core/Geometry/TWMesh.h"

// A vertex as the island search sees it: its position together with its UV. Equal when all five components are.
struct FTWUVIslandKey
{
	FVector3d Position = FVector3d(0, 0, 0);
	FVector2f UV = FVector2f(0, 0);

	bool operator==(const FTWUVIslandKey& Other) const { return Position == Other.Position && UV == Other.UV; }
};

// CRC-32 of the UV's bytes combined with that of the position's, with -0 read as +0 so that equal keys hash equally.
uint32 GetTypeHash(const FTWUVIslandKey& Key);

namespace TW
{
// Rewrites Mesh.UVIslands: vertices with identical position and UV are one welded vertex, and triangles that share
// an edge of welded vertices form one island, so a UV seam (same positions, different UVs) separates islands while
// vertices split only for normals or materials do not. Islands are numbered densely in the order of their lowest
// triangle. False, with UVIslands left empty, when UVs has not one entry per vertex or a corner index is out of
// range. Any thread.
bool ComputeUVIslands(FTWMesh& Mesh, TArrayView<const FVector2f> UVs);
} // namespace TW
