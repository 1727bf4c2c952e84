// A world-space ray in the space of a mesh that a component transform places in the world, as the level-editor mode's
// stamps and picks read it.
#pragma once

#include "CoreMinimal.h"
#include "Math/Ray.h"

namespace TW
{
// The ray's origin and unit direction in the space that ToWorld maps from. An axis of zero scale (at most 1e-8) maps
// to 0; a direction that vanishes there is zero.
void TransformRayToMeshSpace(const FTransform& ToWorld, const FRay& WorldRay, FVector& OutOrigin, FVector& OutDirection);
} // namespace TW
