// Closing of an open painted surface into a solid by a winding-number field: the painted triangles are cleaned, each
// connected patch is turned towards the inside of the mesh it was painted on (the reference solid), the holes are
// capped, and the winding field of the capped surface is polygonized with the engine's marching cubes at three cell
// sizes; a second stage thickens the field into the reference solid under painted triangles the first stage left
// uncovered. The first candidate leaving at most 2 % of the painted area uncovered wins, else the best one.
#pragma once

#include "CoreMinimal.h"

struct FTWMesh;
class FTWCancellationToken;
class FTWMeshSpatialTrees;
class FTWWindingCache;

// What the closing field reads. The uncovered pair is null in the first stage.
struct FTWClosingFieldContext
{
	const FTWMesh* UncoveredMesh = nullptr;				 // uncovered painted triangles
	const FTWMeshSpatialTrees* UncoveredTree = nullptr;	 // trees over UncoveredMesh, same triangle order
	const FTWMeshSpatialTrees* SurfaceWinding = nullptr; // the capped painted surface; null when it encloses no shell
	const FTWMeshSpatialTrees* SourceWinding = nullptr;	 // the reference solid; never null
	FTWWindingCache* SurfaceWindingStore = nullptr;		 // receives SurfaceWinding's values as evaluated; may be null
	const FTWWindingCache* SurfaceWindingRecord = nullptr; // SurfaceWinding's values read instead; may be null
};

namespace TW
{
// Closes PaintedMesh (triangles taken from SourceMesh). True: OutClosedMesh holds a closed mesh (positions and
// triangles only) and OutUncoveredFraction its uncovered share of the painted area. False when cancelled, when
// cleaning the paint fails (its message in OutError, the only case with a message), when the paint has no area or
// extent, or when no attempt produced a candidate; OutClosedMesh is then not to be used.
bool CloseOpenSurface(const FTWMesh& SourceMesh, const FTWMesh& PaintedMesh, const FTWCancellationToken& Cancel,
					  FTWMesh& OutClosedMesh, double& OutUncoveredFraction, FString& OutError);

// Turns every vertex-connected patch of Mesh towards the side where the reference's absolute winding number is larger
// (sampling up to 63 of its triangles), or, where the samples do not decide, towards the patch's area-weighted
// centroid. False only when cancelled.
bool OrientSurfacePatches(const FTWMeshSpatialTrees& Reference, FTWMesh& Mesh, const FTWCancellationToken& Cancel);

// Polygonizes the closing field around F at cell size CellSize and keeps the outer shells of solids of at least 8
// cubic cells. False when cancelled or when no shell qualifies.
bool MarchClosingSurface(const FTWMesh& F, const FTWClosingFieldContext& Context, double CellSize,
						 const FTWCancellationToken& Cancel, FTWMesh& OutMesh);

// Whether the thickening raises the closing field to 1 at Point: it lies within SlabDistance on the inner side of an
// uncovered painted triangle, inside the reference solid. Needs the context's uncovered pair.
bool IsRaisedByThickening(const FTWClosingFieldContext& Context, const FVector3d& Point, double SlabDistance);

// The winding number of the capped surface at Point (0 without it; read from the record where it holds the point, else
// evaluated and given to the store), raised to 1 inside a slab of SlabDistance on the inner side
// of an uncovered painted triangle where the reference solid is.
double EvaluateClosingField(const FTWClosingFieldContext& Context, const FVector3d& Point, double SlabDistance);

// The share of Painted's area whose triangles' centroids lie farther than Distance from Candidate and outside it;
// OutTriangles (may be null) lists those triangles. 1 (every triangle listed) for an empty candidate. A stop of
// Cancel, polled every few thousand triangles, ends it with 1 and a partial list, which the caller then drops.
double FindUncoveredTriangles(const FTWMesh& Painted, const FTWMesh& Candidate, double Distance, TArray<int32>* OutTriangles,
							  const FTWCancellationToken* Cancel = nullptr);
} // namespace TW
