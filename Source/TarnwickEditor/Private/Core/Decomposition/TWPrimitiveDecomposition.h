// Decomposition into primitives: the request mesh starts as one region that holds every triangle, and the region that
// fits worst is halved at the median of its triangle centroids until the hull budget is used up or every region fits
// within the split threshold. Each region becomes a box, sphere or capsule where one lies within PrimitiveTolerance of
// the region's convex hull, and that convex hull otherwise. Reads only the request (Threshold, MaxHulls, MaxVertices
// and PrimitiveTolerance of its settings, the token and the progress function); runs on the calling thread.
#pragma once

#include "CoreMinimal.h"
#include "Authoring/TWShape.h"
#include "Core/Decomposition/TWDecompositionRequest.h"
#include "Core/Generation/TWCollisionResult.h"

struct FTWMesh;

// The working record of one region during one decomposition.
struct FTWPrimitiveRegion
{
	TArray<int32> Triangles; // request-mesh triangles of the region
	FTWShape Shape;			 // the shape that stands for the region
	double Error = 0.0;		 // [cm] the quality pass's largest two-way distance between the region and Shape
	bool bCanSplit = false;	 // the region may still be chosen for a split
};

namespace TW
{
// Decomposes the request's mesh. The result holds only Shapes, Error and bCancelled; every other field is left for
// the orchestrator. A stop after the first region fails with "Primitive generation was cancelled or exceeded its time
// budget." and no shapes.
[[nodiscard]] FTWCollisionResult DecomposeIntoPrimitives(const FTWDecompositionRequest& Request);

// Fits the region's triangles: the convex hull, replaced by the first of box, sphere and capsule whose surface lies
// within PrimitiveTolerance of it (a later one only with a strictly smaller volume), then measured by the quality pass
// into Error; bCanSplit is set for 8 triangles or more. False with the failing step's message (none when the token
// stopped between two primitive types); Error and bCanSplit then keep their values.
bool FitPrimitiveRegion(const FTWDecompositionRequest& Request, FTWPrimitiveRegion& Region, FString& OutError);

// The mean of the triangle's three corners.
FVector3d ComputeTriangleCentroid(const FTWMesh& Mesh, int32 Triangle);

// The median split's order: the smaller centroid coordinate on Axis (0..2) first, equal coordinates by index.
bool CompareTrianglesAlongAxis(const FTWMesh& Mesh, int32 Axis, int32 A, int32 B);
} // namespace TW
