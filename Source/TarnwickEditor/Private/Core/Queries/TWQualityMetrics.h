// The quality pass: how well a set of collision shapes matches a mesh (sampled Hausdorff and chamfer distances in both
// directions), which shapes overlap, what the collision costs, the volume of each shape and which collision surface
// samples are walkable. Mesh and shapes share one space (the mesh's local space, cm); +Z is up.
#pragma once

#include "CoreMinimal.h"
#include "Authoring/TWShape.h"
#include "Authoring/TWWalkableSlope.h"
#include "Templates/Function.h"

struct FTWMesh;

struct FTWQualitySettings
{
	int32 SamplesPerShape = 128;		 // surface samples requested per shape [Limit: >= 1]
	double WalkableSlopeDegrees = TW::DefaultWalkableSlopeDegrees; // [deg] steepest walkable slope; finite; used clamped to [0, 90]
	double OverlapMargin = 1e-5;		 // [cm] margin of the overlap test [Limit: finite, >= 0]
	bool bFindOverlapPairs = true;		 // run the pairwise overlap pass
	bool bMeasureCollisionToMesh = true; // measure collision samples back to the mesh surface
	// Polled before every unit of work when bound; true stops the pass as cancelled. Called on the pass's thread.
	TFunction<bool()> ShouldCancel;
};

// The result. Valid for display when Error is empty and bCancelled is false; otherwise the arrays hold whatever was
// computed up to the failure and are not to be used.
struct FTWQualityMetrics
{
	// Per mesh vertex: the smallest signed distance to any shape [cm]; negative inside a shape (the collision
	// extends outside the mesh there), positive where the collision lies inside the mesh.
	TArray<double> MeshToCollision;
	TArray<FIntPoint> OverlapPairs;	   // shape index pairs (X < Y) that overlap, in the order found
	TArray<double> ShapeCosts;		   // TW::GetShapeCost per shape
	TArray<double> ShapeVolumes;	   // [cm^3] per shape
	TArray<FVector3d> WalkablePoints;  // walkable collision surface samples not buried in another shape
	TArray<FVector3d> WalkableNormals; // the sample normal of each walkable point
	double TotalCost = 0.0;
	double MaxMeshToCollision = 0.0;	   // [cm] largest |MeshToCollision|
	double MaxSignedMeshToCollision = 0.0; // [cm] largest MeshToCollision, at least 0
	double MaxCollisionToMesh = 0.0;	   // [cm] largest distance of a counted collision sample to the mesh; 0 if none
	double Hausdorff = 0.0;				   // [cm] max(MaxMeshToCollision, MaxCollisionToMesh)
	double Chamfer = 0.0;				   // [cm] mean of the mean distances of both directions (mesh side only if none)
	FString Error;
	bool bCancelled = false;
};

namespace TW
{
// Runs the whole pass. Pure: reads only its arguments; runs on any thread; never throws.
[[nodiscard]] FTWQualityMetrics ComputeQualityMetrics(const FTWMesh& Mesh, const TArray<FTWShape>& Shapes,
													  const FTWQualitySettings& Settings);

// Relative cost of one shape: 1 for primitives, 1 + vertex count / 8 for Convex and Cylinder (raw vertex array).
double GetShapeCost(const FTWShape& Shape);

// How far a distance has gone toward the heat map's side colour: sqrt(min(|Distance| / max(Range, 0.001), 1)).
double GetHeatmapBlend(double Distance, double Range);
// Heat-map colour of one signed mesh-to-collision distance: white at 0, reaching InsideColor (distance >= 0: the
// collision is undersized there) or OutsideColor (negative: oversized) at |Distance| >= Range [cm, at least 0.001],
// each channel blended linearly by GetHeatmapBlend.
FLinearColor GetHeatmapColor(double Distance, double Range, const FLinearColor& InsideColor, const FLinearColor& OutsideColor);
} // namespace TW
