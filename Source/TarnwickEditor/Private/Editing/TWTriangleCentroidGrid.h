// FTWTriangleCentroidGrid: the Static Mesh editor's hash grid of the authoring triangles by centroid, with cells as
// large as the median longest triangle edge, for queries that look for a triangle near a point, and a dense copy of
// it for the brush's radius queries. An editor cache, never stored; rebuilt with the authoring mesh.
#pragma once

#include "CoreMinimal.h"
#include "Math/IntVector.h"

struct FTWMesh;

struct FTWGridTriangle
{
	int32 SourceTriangleId = -1;
	int32 TriangleIndex = -1; // authoring triangle index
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

	// [cm] longest edge of any record; 0 without records.
	double MaxLongestEdge = 0.0;
	// Some source triangle id belongs to more than one record.
	bool bHasSharedSourceIds = false;
	// One past the largest source id when every id lies in 0..(4 x records + 1024), so that arrays by id stay
	// small; else 0.
	int32 DenseIdCount = 0;

	// The dense copy: records with a finite centroid by cell of DenseCellSize (CellSize doubled until the cells
	// number at most four per record) from DenseOrigin, the centroids' least corner, cell by cell with x fastest.
	// Cell C holds DenseRecords[DenseStarts[C]] up to DenseRecords[DenseStarts[C + 1]].
	double DenseCellSize = 1.0;
	FVector3d DenseOrigin = FVector3d::ZeroVector;
	FIntVector3 DenseDims = FIntVector3(0, 0, 0);
	TArray<int32> DenseStarts;
	TArray<int32> DenseRecords;

	void Reset();
	void Build(const FTWMesh& Mesh);
	FIntVector3 GetCell(const FVector3d& Point) const;
	// Record indices whose centroid lies within Radius [cm] of Point: cell by cell (x, then y, then z ascending, each
	// cell's records in order added), or every record in order when the cell range holds more cells than there are
	// records. Empty for an empty grid, a non-finite point or a non-finite or negative radius.
	void FindTrianglesNear(const FVector3d& Point, double Radius, TArray<int32>& OutRecords) const;
	// [cm] the tolerance (0.1 when not finite and positive), raised to one hundredth of the median longest edge.
	double ClampMatchTolerance(double Tolerance) const;
	// Whether the grid was built from a mesh with this many triangles and holds all of them.
	bool Covers(const FTWMesh& Mesh) const;
	// The triangles with a point within Distance of Point (inclusive), with the squared distance to their closest
	// point, the same set a triangle tree of the mesh gives; in cell order, or by triangle index when source ids are
	// shared. Empty for a negative or non-finite distance or point.
	void FindTrianglesWithinDistance(const FVector3d& Point, double Distance, TArray<int32>& OutTriangles,
									 TArray<double>& OutSquaredDistances) const;

private:
	void BuildDense();
};
