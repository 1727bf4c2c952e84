// FTWMeshFingerprint: the identity of a source mesh (counts, chained CRC-32 of positions and of topology, bounds), by
// which the authoring data recognises an unchanged mesh without comparing geometry.
#pragma once

#include "CoreMinimal.h"
#include "Math/Box.h"
#include "UObject/ObjectMacros.h"
#include "TWMeshFingerprint.generated.h"

struct FTWMesh;

USTRUCT()
struct TARNWICKEDITOR_API FTWMeshFingerprint
{
	GENERATED_BODY()

	UPROPERTY()
	int32 VertexCount = 0;

	UPROPERTY()
	int32 TriangleCount = 0;

	// CRC-32 chained over the X, Y, Z doubles of every vertex in order.
	UPROPERTY()
	uint32 VertexHash = 0;

	// CRC-32 chained over the three corner indices and the source triangle id of every triangle in order.
	UPROPERTY()
	uint32 TopologyHash = 0;

	// Bounding box of the vertices; invalid for a mesh without vertices.
	UPROPERTY()
	FBox Bounds = FBox(ForceInit);

	// Equal counts and hashes, and either both boxes invalid or both valid with equal corners.
	bool operator==(const FTWMeshFingerprint& Other) const;
};

namespace TW
{
// Pure; also used on worker tasks to fingerprint job inputs.
TARNWICKEDITOR_API FTWMeshFingerprint MakeMeshFingerprint(const FTWMesh& Mesh);
} // namespace TW
