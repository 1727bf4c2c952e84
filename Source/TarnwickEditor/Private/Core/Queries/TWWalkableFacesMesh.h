// The display mesh of the walkable-faces QA preview: the faces of collision shapes that a character could stand on.
#pragma once

#include "CoreMinimal.h"
#include "Authoring/TWShape.h"
#include "Core/Geometry/TWMesh.h"
#include "TWCancellationToken.h"

namespace TW
{
// The upward hull faces of every shape whose slope is within SlopeDegrees (clamped to [0, 90]) and that are not buried
// inside another shape, in the shapes' space. Every face has three vertices of its own, winds so its normal points
// away from its shape, and carries the index of its shape in MaterialSlots; the other optional arrays stay empty.
// Boxes, convexes and cylinders use their corners or vertices; spheres and capsules the hull of 256 surface samples.
// Cancellation (polled before each shape and each hull face) and a shape that cannot be prepared give an empty mesh.
// Reads only its arguments; any thread.
[[nodiscard]] FTWMesh BuildWalkableFacesMesh(const TArray<FTWShape>& Shapes, double SlopeDegrees,
											 const FTWCancellationToken& Cancel);
} // namespace TW
