// FTWTriangleCentroidGrid: the editors' hash grid of the authoring triangles by centroid, with cells as
// large as the median longest triangle edge, for queries that look for a triangle near a point, and a dense copy of
// it for the brush's radius queries. An editor cache, never stored; rebuilt with the authoring mesh.
#pragma once

#include "CoreMinimal.h"
#include "Core/Geometry/TWMesh.h"
#include "Core/Queries/TWTriangleTree.h"
#include "Math/IntVector.h"

struct FTWGridTriangle
{
	int32 SourceTriangleId = -1;
	int32 TriangleIndex = -1; // authoring triangle index
	FVector3d Centroid = FVector3d::ZeroVector;
	FVector3d Normal = FVector3d::ZeroVector; // TW::ComputeTriangleNormal: unit, or zero for a degenerate triangle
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
	// The SourceTriangleIds of the mesh the grid was built from, which every source id above follows.
	TArray<int32> BuiltSourceIds;

	// The dense copy: the authoring triangle indices of the records with a finite centroid, by cell of DenseCellSize
	// (CellSize doubled until the cells number at most four per record) from DenseOrigin, the centroids' least
	// corner, cell by cell with x fastest. Cell C holds DenseTriangles[DenseStarts[C]] up to
	// DenseTriangles[DenseStarts[C + 1]], in triangle order. DenseSourceIds holds each entry's source triangle id, so
	// that a walk reads the ids in its own order.
	double DenseCellSize = 1.0;
	FVector3d DenseOrigin = FVector3d::ZeroVector;
	FIntVector3 DenseDims = FIntVector3(0, 0, 0);
	TArray<int32> DenseStarts;
	TArray<int32> DenseTriangles;
	TArray<int32> DenseSourceIds;
	// [1/cm] by dense cell: the largest L^3 / |N|^2 of its triangles (L the longest edge, N the cross product of the
	// edges from the first corner), infinite for a triangle too thin to tell; it scales the rounding of a closest
	// point on them. [cm] The largest absolute coordinate of any record's corner.
	TArray<float> DenseCellRoundingScales;
	double CoordinateScale = 0.0;
	// By dense cell: the unit mean of its triangles' unit normals, and a lower bound of the cosine of the angle
	// between it and any of them; below -1 when some triangle of the cell is degenerate or nearly so.
	TArray<FVector3f> DenseCellNormalAxes;
	TArray<float> DenseCellNormalCosines;

	void Reset();
	void Build(const FTWMesh& Mesh);
	FIntVector3 GetCell(const FVector3d& Point) const;
	// Record indices whose centroid lies within Radius [cm] of Point: cell by cell (x, then y, then z ascending, each
	// cell's records in order added), or every record in order when the cell range holds more cells than there are
	// records. Empty for an empty grid, a non-finite point or a non-finite or negative radius.
	void FindTrianglesNear(const FVector3d& Point, double Radius, TArray<int32>& OutRecords) const;
	// [cm] the tolerance (TW::FallbackMatchTolerance when not finite and positive), raised to one hundredth of the
	// median longest edge.
	double ClampMatchTolerance(double Tolerance) const;
	// Whether the grid was built from a mesh with this many triangles and these source ids and holds all of them:
	// grid stamps take the source ids from the grid. Reads the ids once (4 bytes a triangle).
	bool Covers(const FTWMesh& Mesh) const;
	// Calls Visit(Triangle, SquaredDistance) for each triangle of Mesh (the mesh the grid was built from) with a
	// point within Distance of Point (inclusive), with the squared distance to its closest point: the same set a
	// triangle tree of the mesh gives, cell by cell (x, then y, then z ascending), each as it is found so that the
	// caller works on it while its corners are at hand. Nothing for a negative or non-finite distance or point.
	// With bWholeCells, the triangles of a cell that lies wholly within Distance (rounding of the closest point
	// allowed for) are handed over unmeasured, with a negative SquaredDistance: minus an upper bound of the squared
	// distance that measuring would give. FirstRow and EndRow keep the walk to those of its rows of cells (one y and z
	// each, in walk order, 0 up to CountQueryRows), so that parts of one query can run apart and be joined in order.
	template <typename FVisit>
	void ForEachTriangleWithinDistance(const FTWMesh& Mesh, const FVector3d& Point, double Distance, FVisit&& Visit,
									   bool bWholeCells = false, int32 FirstRow = 0,
									   int32 EndRow = TNumericLimits<int32>::Max()) const;
	// The same walk, calling EnterCell(Cell) with the dense cell's index before the triangles of each cell it looks
	// at (the cell's triangles then come one by one), so that the caller can tell something of the whole cell, and
	// Visit(Triangle, SquaredDistance, Slot) with the triangle's index in DenseTriangles.
	template <typename FEnterCell, typename FVisit>
	FORCEINLINE void ForEachTriangleWithinDistanceByCell(const FTWMesh& Mesh, const FVector3d& Point, double Distance,
														 FEnterCell&& EnterCell, FVisit&& Visit, bool bWholeCells = false,
														 int32 FirstRow = 0, int32 EndRow = TNumericLimits<int32>::Max()) const;
	// Whether every triangle of dense cell Cell has a unit normal (TW::ComputeTriangleNormal) whose dot with
	// UnitDirection (a unit vector) is positive (1) or negative (-1), clear of rounding; 0 when that cannot be told for
	// the whole cell.
	int32 GetCellFacing(int32 Cell, const FVector3d& UnitDirection) const;
	// How many rows of cells a query of Distance around Point walks.
	int32 CountQueryRows(const FVector3d& Point, double Distance) const;
	// The squared distance from Point to the closest point of a triangle of Mesh, as the queries measure it.
	static double MeasureSquaredDistance(const FTWMesh& Mesh, int32 Triangle, const FVector3d& Point)
	{
		const FIntVector3& T = Mesh.Triangles[Triangle];
		return FVector3d::DistSquared(
			Point, TW::ClosestPointOnTriangle(Point, Mesh.Vertices[T.X], Mesh.Vertices[T.Y], Mesh.Vertices[T.Z]));
	}

private:
	void BuildDense();
	// The normal cones of the dense cells, from each record's dense cell (INDEX_NONE for none).
	void BuildDenseNormalCones(const TArray<int32>& RecordCells);
	// The dense cells a query of Distance around Point looks at: Low..High per axis (empty when Low > High).
	bool GetDenseQueryRange(const FVector3d& Point, double Distance, int32 Low[3], int32 High[3], double& OutReachSquared) const;
	// The squared distance along one axis from Offset (from DenseOrigin) to the span of dense cell Cell.
	double GetDenseAxisGap(double Offset, int32 Cell) const
	{
		const double Min = double(Cell) * DenseCellSize;
		const double Gap = FMath::Max3(Min - Offset, Offset - (Min + DenseCellSize), 0.0);
		return Gap * Gap;
	}
	// The squared distance along one axis from Offset to the far end of dense cell Cell.
	double GetDenseAxisFar(double Offset, int32 Cell) const
	{
		const double Min = double(Cell) * DenseCellSize;
		const double Far = FMath::Max(FMath::Abs(Offset - Min), FMath::Abs(Min + DenseCellSize - Offset));
		return Far * Far;
	}
	// How many rows of cells the range Low..High holds.
	static int32 GetQueryRowCount(const int32 Low[3], const int32 High[3])
	{
		return Low[1] > High[1] || Low[2] > High[2] ? 0 : (High[1] - Low[1] + 1) * (High[2] - Low[2] + 1);
	}
	// What a whole-cell query of Distance around Point adds to a cell's far distance before comparing it with
	// Distance: Fixed, plus PerRoundingScale times the cell's rounding scale.
	void GetWholeCellSlack(const FVector3d& Point, double Distance, double& OutFixed, double& OutPerRoundingScale) const;
};

template <typename FVisit>
void FTWTriangleCentroidGrid::ForEachTriangleWithinDistance(const FTWMesh& Mesh, const FVector3d& Point, double Distance,
															FVisit&& Visit, bool bWholeCells, int32 FirstRow, int32 EndRow) const
{
	ForEachTriangleWithinDistanceByCell(
		Mesh, Point, Distance, [](int32) {},
		[&Visit](int32 Triangle, double SquaredDistance, int32) { Visit(Triangle, SquaredDistance); }, bWholeCells, FirstRow,
		EndRow);
}

template <typename FEnterCell, typename FVisit>
FORCEINLINE void FTWTriangleCentroidGrid::ForEachTriangleWithinDistanceByCell(const FTWMesh& Mesh, const FVector3d& Point,
																			  double Distance, FEnterCell&& EnterCell,
																			  FVisit&& Visit, bool bWholeCells, int32 FirstRow,
																			  int32 EndRow) const
{
	int32 Low[3], High[3];
	double ReachSquared = 0.0;
	if (!GetDenseQueryRange(Point, Distance, Low, High, ReachSquared))
	{
		return;
	}
	const double Limit = Distance * Distance;
	const FVector3d Offset = Point - DenseOrigin;
	// The visitor's stores may alias any member, so what the walk reads of the grid and the mesh is held here.
	const FVector3d* const Vertices = Mesh.Vertices.GetData();
	const FIntVector3* const Triangles = Mesh.Triangles.GetData();
	const int32* const Starts = DenseStarts.GetData();
	const int32* const Slots = DenseTriangles.GetData();
	const float* const RoundingScales = DenseCellRoundingScales.GetData();
	const int32 DimX = DenseDims.X, DimY = DenseDims.Y;
	double FixedSlack = 0.0, SlackPerRoundingScale = 0.0;
	if (bWholeCells)
	{
		GetWholeCellSlack(Point, Distance, FixedSlack, SlackPerRoundingScale);
	}
	// Rows run y fastest, then z.
	const int32 RowsPerZ = High[1] - Low[1] + 1;
	const int32 End = FMath::Min(EndRow, GetQueryRowCount(Low, High));
	for (int32 QueryRow = FMath::Max(FirstRow, 0); QueryRow < End; ++QueryRow)
	{
		const int32 Z = Low[2] + QueryRow / RowsPerZ;
		const int32 Y = Low[1] + QueryRow % RowsPerZ;
		const double GapYZ = GetDenseAxisGap(Offset.Z, Z) + GetDenseAxisGap(Offset.Y, Y);
		if (GapYZ > ReachSquared)
		{
			continue;
		}
		const double FarYZ = GetDenseAxisFar(Offset.Z, Z) + GetDenseAxisFar(Offset.Y, Y);
		const int32 Row = (Z * DimY + Y) * DimX;
		for (int32 X = Low[0]; X <= High[0]; ++X)
		{
			const int32 Cell = Row + X;
			const int32 CellStart = Starts[Cell], CellEnd = Starts[Cell + 1];
			if (CellStart == CellEnd || GapYZ + GetDenseAxisGap(Offset.X, X) > ReachSquared)
			{
				continue;
			}
			EnterCell(Cell);
			// Negative while the cell's triangles come unmeasured: minus the bound of their squared distance.
			double WholeSquared = 0.0;
			if (bWholeCells)
			{
				// Every triangle's closest point is no farther than its centroid, which lies in the cell.
				const double Far = FarYZ + GetDenseAxisFar(Offset.X, X);
				if (Far < Limit)
				{
					const double Bound = FMath::Sqrt(Far) + FixedSlack + SlackPerRoundingScale * double(RoundingScales[Cell]);
					WholeSquared = Bound <= Distance ? -(Bound * Bound) : 0.0;
				}
			}
			// One call of Visit for both kinds of cell, so that the compiler can build it into the walk.
			for (int32 Slot = CellStart; Slot < CellEnd; ++Slot)
			{
				const int32 Triangle = Slots[Slot];
				double SquaredDistance = WholeSquared;
				if (!(SquaredDistance < 0.0))
				{
					const FIntVector3& T = Triangles[Triangle];
					SquaredDistance = FVector3d::DistSquared(
						Point, TW::ClosestPointOnTriangle(Point, Vertices[T.X], Vertices[T.Y], Vertices[T.Z]));
					if (!(SquaredDistance <= Limit))
					{
						continue;
					}
				}
				Visit(Triangle, SquaredDistance, Slot);
			}
		}
	}
}
