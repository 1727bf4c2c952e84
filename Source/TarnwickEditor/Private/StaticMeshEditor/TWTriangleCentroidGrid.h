// FTWTriangleCentroidGrid: the Static Mesh editor's hash grid of the authoring triangles by centroid, with cells as
// large as the median longest triangle edge, for queries that look for a triangle near a point. An editor cache,
// never stored; rebuilt with the authoring mesh.
#pragma once

#include "CoreMinimal.h"
#include "Math/IntVector.h"

struct FTWMesh;

struct FTWGridTriangle
{
	int32 SourceTriangleId = -1;
	FVector3d Centroid = FVector3d::ZeroVector;
	FVector3d Normal = FVector3d::ZeroVector; // unit, or zero for a degenerate triangle
	FVector3d A = FVector3d::ZeroVector;
	FVector3d B = FVector3d::ZeroVector;
	FVector3d C = FVector3d::ZeroVector;
	double LongestEdge = 0.0;
};

struct FTWTriangleCentroidGrid
{
	// One record per triangle whose corners are all in the vertex array, in triangle order.
	TArray<FTWGridTriangle> Records;
	// Record index by source triangle id; a later triangle with the same id wins.
	TMap<int32, int32> RecordById;
	// Record indices by the cell of their centroid.
	TMap<FIntVector3, TArray<int32>> Cells;
	// [cm] edge of a cell: the median longest edge when above 1e-4, else 1.
	double CellSize = 1.0;
	// [cm] upper median of the records' longest edges; 0 without records.
	double MedianLongestEdge = 0.0;

	void Reset();
	void Build(const FTWMesh& Mesh);
	FIntVector3 GetCell(const FVector3d& Point) const;
	// Record indices whose centroid lies within Radius [cm] of Point: cell by cell (x, then y, then z ascending, each
	// cell's records in order added), or every record in order when the cell range holds more cells than there are
	// records. Empty for an empty grid, a non-finite point or a non-finite or negative radius.
	void FindTrianglesNear(const FVector3d& Point, double Radius, TArray<int32>& OutRecords) const;
	// [cm] the tolerance (0.1 when not finite and positive), raised to one hundredth of the median longest edge.
	double ClampMatchTolerance(double Tolerance) const;
};
