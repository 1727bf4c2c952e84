// Conversion between the plug-in's collision shapes (FTWShape) and the engine's simple collision (FKAggregateGeom).
// Previews, mirrored fits, collection writes and the bake all build their engine elements here, so what a preview
// shows is what a bake writes.
#pragma once

#include "CoreMinimal.h"

struct FKAggregateGeom;
struct FTWShape;

namespace TW
{
// Validates Shapes and converts them in order: boxes, spheres and capsules become elements of their own kind; convex
// and cylinder shapes become convex elements whose VertexData holds every transformed vertex (interior ones included)
// and whose IndexData holds the convex hull's triangles. Engine elements carry no scale, so each shape's scale is
// folded into the element (absolute scale per axis for boxes, the largest for radii, Z for a capsule's length, the
// full transform for convex vertices); element transforms of convex elements stay the identity. Every element takes
// the shape's Name, CollisionEnabled and bContributeToMass.
// Returns true and replaces OutGeom by exactly the converted elements (an empty array gives an empty aggregate).
// Returns false at the first shape that cannot be converted, with its reason in OutError, and leaves OutGeom as it
// was. Pure; any thread.
TARNWICKEDITOR_API bool ConvertShapesToAggregateGeom(const TArray<FTWShape>& Shapes, FKAggregateGeom& OutGeom, FString& OutError);

// Appends Geom's elements to OutShapes as shapes: boxes, then spheres, then capsules, then convex elements with at
// least four vertices (vertices as stored; the element's own transform is not applied). Other element kinds are
// ignored. Appended shapes have scale 1 and no HullId. Returns how many shapes were appended. Pure; any thread.
TARNWICKEDITOR_API int32 AppendShapesFromAggregateGeom(const FKAggregateGeom& Geom, TArray<FTWShape>& OutShapes);
} // namespace TW
