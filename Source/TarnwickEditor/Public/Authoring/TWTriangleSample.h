// FTWTriangleSample: one painted triangle remembered by position, so paint survives a reimport that renumbers or removes
// triangles; and the builders that sample every triangle of a mesh. The builders are pure and safe on worker threads.
#pragma once

#include "CoreMinimal.h"
#include "Containers/ArrayView.h"
#include "Containers/Map.h"
#include "UObject/ObjectMacros.h"
#include "TWTriangleSample.generated.h"

struct FTWMesh;

// Mesh-local reference retained even when reimport removes the painted triangle.
USTRUCT()
struct TARNWICKEDITOR_API FTWTriangleSample
{
	GENERATED_BODY()

	// Stable source triangle id at the time of painting; -1 for none.
	UPROPERTY()
	int32 SourceTriangleId = -1;

	// Triangle centroid, mesh-local [cm].
	UPROPERTY()
	FVector Centroid = FVector(0.0, 0.0, 0.0);

	// Unit triangle normal, or zero for a degenerate triangle.
	UPROPERTY()
	FVector Normal = FVector(0.0, 0.0, 0.0);

	// Brush weight of the triangle, 0..1.
	UPROPERTY()
	float PaintWeight = 1.0f;
};

namespace TW
{
// One sample per triangle in index order (weight 1.0); triangles with an out-of-range corner index are skipped.
TARNWICKEDITOR_API TArray<FTWTriangleSample> BuildTriangleSamples(const FTWMesh& Mesh);
// The samples by source triangle id; when two triangles share an id the later one wins.
TARNWICKEDITOR_API TMap<int32, FTWTriangleSample> BuildTriangleSampleMap(const FTWMesh& Mesh);
// Same length and, element by element, equal id, weight, centroid and normal.
TARNWICKEDITOR_API bool AreTriangleSamplesEqual(TArrayView<const FTWTriangleSample> A, TArrayView<const FTWTriangleSample> B);
} // namespace TW
