// Vertex-connected components of a triangle mesh: which are closed shells, which enclose volume, which closed shell
// each lies inside and which solid it belongs to. The same pass reverses every nest of closed shells whose outermost
// shell has negative signed volume, so that afterwards every outermost closed shell that encloses volume faces out.
#pragma once

#include "CoreMinimal.h"

struct FTWMesh;
class FTWCancellationToken;

// Components are numbered in the order of their lowest valid triangle; the five per-component arrays have one entry
// per component.
struct FTWMeshComponents
{
	TArray<int32> TriangleComponent; // per triangle: its component, -1 for a triangle with an out-of-range corner
	TArray<bool> Closed;			 // every undirected edge is used as often in one direction as in the other
	TArray<bool> EnclosesVolume;	 // |signed volume| > 1e-6 * (box diagonal)^3
	TArray<int32> Parent;			 // the smallest-box closed shell that encloses the component; -1 for none
	TArray<int32> Solid;			 // the component heading the solid it belongs to (itself, or its parent's for a cavity)
	TArray<bool> Flipped;			 // the component's triangles were reversed by the call
};

namespace TW
{
// Vertex-connected groups of Mesh's valid triangles (all three corners in range), by union-find over the vertices:
// triangles that touch only at a vertex are one group, coincident but distinct vertices join nothing. Groups are
// numbered in the order of their lowest triangle and list their triangles ascending; OutTriangleGroup holds each
// triangle's group, -1 for an invalid triangle.
void FindTriangleGroups(const FTWMesh& Mesh, TArray<int32>& OutTriangleGroup, TArray<TArray<int32>>& OutGroupTriangles);

// Analyses Mesh and reverses the triangles of every Flipped component in place (the last step, so a cancelled call
// leaves Mesh untouched). OutComponents may be null (only the reorientation is kept); Cancel may be null (never
// stops). False when cancelled; OutComponents then holds partial contents. Any thread; touches only its arguments.
bool FindMeshComponents(FTWMesh& Mesh, FTWMeshComponents* OutComponents, const FTWCancellationToken* Cancel);
} // namespace TW
