// The collision geometry a navigation mesh is built from, in Recast's space: Y up, X = -X, Z = -Y of the engine's,
// so a right-handed cross product of a triangle's edges points out of the solid (upward on walkable tops).
#pragma once

#include "CoreMinimal.h"

class UWorld;

namespace TW
{
struct FRecastGeometry
{
	// Three floats per vertex, three indices per triangle.
	TArray<float> Vertices;
	TArray<int32> Triangles;
};

FVector3f ToRecast(const FVector& Location);
FVector FromRecast(const float* Location);
// Half sizes of an engine extent along Recast's axes.
FVector3f ToRecastExtent(const FVector& Extent);

// The simple collision (boxes and convex elements) of every registered primitive component of World that may affect
// navigation and has collision, where its bounds touch Bounds.
FRecastGeometry ExportNavigationGeometry(const UWorld& World, const FBox& Bounds);
} // namespace TW
