// Writing a Static Mesh's baked simple collision to FBX: the render geometry as one node named after the mesh, then
// one collision node per element (boxes, spheres, capsules, convex elements, in that order), each a mesh of sample
// points with the faces of their convex hull, in centimetres and the engine's axes.
#pragma once

#include "CoreMinimal.h"
#include "Authoring/TWShape.h"

struct FKAggregateGeom;
struct FTWMesh;

namespace TW::UCX
{
// Boxes, spheres, capsules and convex elements of Geom as shapes, in that order of kinds and element order within a
// kind; convex vertices are moved into the mesh's space by their element's transform. Other kinds are left out.
TArray<FTWShape> ShapesFromAggregateGeom(const FKAggregateGeom& Geom);

// Points that describe a shape in the mesh's space: a convex shape's vertices; a box's 8 corners (corner k has +X/2
// when bit 0 of k is set, +Y/2 for bit 1, +Z/2 for bit 2, minus otherwise); for spheres and capsules 9 rings of 16
// points from the south pole up (ring i at latitude i*pi/8 - pi/2, point j at longitude j*pi/8), a capsule's lower four
// rings shifted by -Length/2 and the others by +Length/2, with the equator's points each followed by a twin at
// -Length/2 when Length is positive (160 points instead of 144). Box, sphere and capsule points are then moved by the
// shape's Transform.
TArray<FVector3d> SampleShapePoints(const FTWShape& Shape);

// Writes RenderMesh and the shapes' collision nodes to Filename (the file is written only once every shape has a
// hull). False with the reason in OutError: "Render geometry, collision and an output filename are required." (or the
// mesh's own validation message), "FBX SDK could not initialize.", "Cannot export degenerate collision geometry." for a
// shape whose points span no volume, or the exporter's text. Game thread.
bool WriteCollisionFbx(const FTWMesh& RenderMesh, const TArray<FTWShape>& Shapes, const FString& MeshName,
					   const FString& Filename, FString& OutError);
} // namespace TW::UCX
