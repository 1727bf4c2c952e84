#include "Editing/TWTriangleCentroidGrid.h"

#include "Authoring/TWSampleMatcher.h"
#include "Core/Geometry/TWTriangleNormal.h"
#include "Editing/TWMatchTolerance.h"

namespace
{
// At most this many dense cells per record (and at least CentroidGridMinDenseCells in all).
constexpr int64 CentroidGridDenseCellsPerRecord = 4;
constexpr int64 CentroidGridMinDenseCells = 64;
// [cm^4] A triangle whose edge cross product's squared length is at most this counts as too thin for a whole-cell
// query to bound its measured distance (the closest-point routine measures on the edges from 1e-28 down).
constexpr double CentroidGridThinNormalSquared = 1e-20;
// A whole cell's facing is told only when every triangle's unit normal makes a dot of more than this with the
// direction: far beyond the rounding of the normals, the cell's axis and its bound.
constexpr double CentroidGridFacingMargin = 1e-4;
// [cm^4] A triangle whose edge cross product's squared length is below this leaves its cell's facing untold: four times
// the bound under which its unit normal is zero.
constexpr double CentroidGridFacingMinNormalSquared = 4.0 * TW::UnitOrZeroMinSizeSquared;
// Dense cell coordinates stay well inside int32 so that cell arithmetic never overflows.
constexpr double CentroidGridMaxCell = 1 << 29;

// The cell of an offset from the dense origin, clamped to +-CentroidGridMaxCell.
int64 GetCentroidGridDenseCell(double Offset, double Size)
{
	return int64(FMath::Clamp(FMath::FloorToDouble(Offset / Size), -CentroidGridMaxCell, CentroidGridMaxCell));
}
} // namespace

#include <cmath>
#include <limits>

void FTWTriangleCentroidGrid::Reset()
{
	Records.Empty();
	RecordById.Empty();
	Cells.Empty();
	CellSize = 1.0;
	MedianLongestEdge = 0.0;
	MaxLongestEdge = 0.0;
	bHasSharedSourceIds = false;
	DenseIdCount = 0;
	BuiltSourceIds.Empty();
	DenseCellSize = 1.0;
	DenseOrigin = FVector3d::ZeroVector;
	DenseDims = FIntVector3(0, 0, 0);
	DenseStarts.Empty();
	DenseTriangles.Empty();
	DenseSourceIds.Empty();
	DenseCellRoundingScales.Empty();
	CoordinateScale = 0.0;
	DenseCellNormalAxes.Empty();
	DenseCellNormalCosines.Empty();
}

FIntVector3 FTWTriangleCentroidGrid::GetCell(const FVector3d& Point) const
{
	return FIntVector3(TW::ClampedGridCell(Point.X / CellSize), TW::ClampedGridCell(Point.Y / CellSize),
					   TW::ClampedGridCell(Point.Z / CellSize));
}

void FTWTriangleCentroidGrid::Build(const FTWMesh& Mesh)
{
	Reset();
	BuiltSourceIds = Mesh.SourceTriangleIds;
	const int32 NumVertices = Mesh.Vertices.Num();
	for (int32 Index = 0; Index < Mesh.Triangles.Num(); ++Index)
	{
		const FIntVector3& T = Mesh.Triangles[Index];
		if (T.X < 0 || T.Y < 0 || T.Z < 0 || T.X >= NumVertices || T.Y >= NumVertices || T.Z >= NumVertices)
		{
			continue;
		}
		FTWGridTriangle Record;
		Record.SourceTriangleId = Mesh.SourceTriangleIds.IsValidIndex(Index) ? Mesh.SourceTriangleIds[Index] : Index;
		Record.TriangleIndex = Index;
		Record.A = Mesh.Vertices[T.X];
		Record.B = Mesh.Vertices[T.Y];
		Record.C = Mesh.Vertices[T.Z];
		Record.Centroid = (Record.A + Record.B + Record.C) * (1.0 / 3.0);
		Record.Normal = TW::ComputeTriangleNormal(Record.A, Record.B, Record.C);
		Record.LongestEdge = FMath::Sqrt(FMath::Max3((Record.B - Record.A).SizeSquared(), (Record.C - Record.B).SizeSquared(),
													 (Record.A - Record.C).SizeSquared()));
		bHasSharedSourceIds = bHasSharedSourceIds || RecordById.Contains(Record.SourceTriangleId);
		RecordById.Add(Record.SourceTriangleId, Records.Num());
		MaxLongestEdge = FMath::Max(MaxLongestEdge, Record.LongestEdge);
		Records.Add(Record);
	}
	if (Records.Num() > 0)
	{
		TArray<double> Edges;
		Edges.Reserve(Records.Num());
		for (const FTWGridTriangle& Record : Records)
		{
			Edges.Add(Record.LongestEdge);
		}
		Edges.Sort();
		MedianLongestEdge = Edges[Edges.Num() / 2];
	}
	CellSize = MedianLongestEdge > double(1e-4f) ? MedianLongestEdge : 1.0;
	const int64 IdLimit = CentroidGridDenseCellsPerRecord * Records.Num() + 1024;
	int64 IdCount = 0;
	for (const FTWGridTriangle& Record : Records)
	{
		IdCount = Record.SourceTriangleId < 0 ? IdLimit + 1 : FMath::Max<int64>(IdCount, int64(Record.SourceTriangleId) + 1);
		if (IdCount > IdLimit)
		{
			break;
		}
	}
	DenseIdCount = IdCount <= IdLimit ? int32(IdCount) : 0;
	for (int32 Index = 0; Index < Records.Num(); ++Index)
	{
		Cells.FindOrAdd(GetCell(Records[Index].Centroid)).Add(Index);
	}
	BuildDense();
}

void FTWTriangleCentroidGrid::BuildDense()
{
	FBox Bounds(ForceInit);
	for (const FTWGridTriangle& Record : Records)
	{
		if (!Record.Centroid.ContainsNaN())
		{
			Bounds += Record.Centroid;
		}
	}
	if (!Bounds.IsValid || Bounds.ContainsNaN())
	{
		return;
	}
	DenseOrigin = Bounds.Min;
	const int64 MaxCells = FMath::Max(CentroidGridMinDenseCells, CentroidGridDenseCellsPerRecord * Records.Num());
	DenseCellSize = CellSize;
	int64 Dims[3] = {};
	for (;;)
	{
		int64 Count = 1;
		for (int32 Axis = 0; Axis < 3; ++Axis)
		{
			Dims[Axis] = GetCentroidGridDenseCell(Bounds.Max[Axis] - Bounds.Min[Axis], DenseCellSize) + 1;
			Count = FMath::Min(Count * Dims[Axis], MaxCells + 1);
		}
		if (Count <= MaxCells)
		{
			break;
		}
		DenseCellSize *= 2.0;
	}
	DenseDims = FIntVector3(int32(Dims[0]), int32(Dims[1]), int32(Dims[2]));
	const int32 NumCells = DenseDims.X * DenseDims.Y * DenseDims.Z;
	TArray<int32> RecordCells;
	RecordCells.Init(INDEX_NONE, Records.Num());
	DenseStarts.SetNumZeroed(NumCells + 1);
	for (int32 Index = 0; Index < Records.Num(); ++Index)
	{
		const FVector3d& Centroid = Records[Index].Centroid;
		if (Centroid.ContainsNaN())
		{
			continue;
		}
		const FVector3d Offset = Centroid - DenseOrigin;
		const int32 X = int32(FMath::Min<int64>(GetCentroidGridDenseCell(Offset.X, DenseCellSize), DenseDims.X - 1));
		const int32 Y = int32(FMath::Min<int64>(GetCentroidGridDenseCell(Offset.Y, DenseCellSize), DenseDims.Y - 1));
		const int32 Z = int32(FMath::Min<int64>(GetCentroidGridDenseCell(Offset.Z, DenseCellSize), DenseDims.Z - 1));
		RecordCells[Index] = (Z * DenseDims.Y + Y) * DenseDims.X + X;
		++DenseStarts[RecordCells[Index] + 1];
	}
	for (int32 Cell = 0; Cell < NumCells; ++Cell)
	{
		DenseStarts[Cell + 1] += DenseStarts[Cell];
	}
	DenseTriangles.SetNumUninitialized(DenseStarts[NumCells]);
	DenseSourceIds.SetNumUninitialized(DenseStarts[NumCells]);
	TArray<int32> Fill(DenseStarts.GetData(), NumCells);
	DenseCellRoundingScales.SetNumZeroed(NumCells);
	for (int32 Index = 0; Index < Records.Num(); ++Index)
	{
		const int32 Cell = RecordCells[Index];
		if (Cell == INDEX_NONE)
		{
			continue;
		}
		const FTWGridTriangle& Record = Records[Index];
		DenseSourceIds[Fill[Cell]] = Record.SourceTriangleId;
		DenseTriangles[Fill[Cell]++] = Record.TriangleIndex;
		// Near the closest-point routine's bound for a degenerate triangle (measured on its edges instead) a triangle
		// counts as too thin to tell.
		const double NormalSquared = FVector3d::CrossProduct(Record.B - Record.A, Record.C - Record.A).SizeSquared();
		const double Scale = Record.LongestEdge * Record.LongestEdge * Record.LongestEdge / NormalSquared;
		const bool bKnown = NormalSquared > CentroidGridThinNormalSquared && Scale <= double(TNumericLimits<float>::Max());
		DenseCellRoundingScales[Cell] =
			FMath::Max(DenseCellRoundingScales[Cell], bKnown ? float(Scale) : std::numeric_limits<float>::infinity());
		for (const FVector3d& Corner : {Record.A, Record.B, Record.C})
		{
			CoordinateScale = FMath::Max(CoordinateScale, Corner.GetAbsMax());
		}
	}
	BuildDenseNormalCones(RecordCells);
}

void FTWTriangleCentroidGrid::BuildDenseNormalCones(const TArray<int32>& RecordCells)
{
	const int32 NumCells = DenseStarts.Num() - 1;
	TArray<FVector3d> Sums;
	Sums.SetNumZeroed(NumCells);
	DenseCellNormalCosines.Init(1.0f, NumCells);
	for (int32 Index = 0; Index < Records.Num(); ++Index)
	{
		const int32 Cell = RecordCells[Index];
		if (Cell == INDEX_NONE)
		{
			continue;
		}
		const FTWGridTriangle& Record = Records[Index];
		const double NormalSquared = FVector3d::CrossProduct(Record.B - Record.A, Record.C - Record.A).SizeSquared();
		if (!(NormalSquared >= CentroidGridFacingMinNormalSquared) || Record.Normal.IsZero() || Record.Normal.ContainsNaN())
		{
			DenseCellNormalCosines[Cell] = -2.0f;
		}
		Sums[Cell] += Record.Normal;
	}
	DenseCellNormalAxes.SetNumUninitialized(NumCells);
	for (int32 Cell = 0; Cell < NumCells; ++Cell)
	{
		const double Size = Sums[Cell].Size();
		if (!(Size > 1e-6) || !FMath::IsFinite(Size))
		{
			DenseCellNormalCosines[Cell] = -2.0f;
		}
		DenseCellNormalAxes[Cell] = DenseCellNormalCosines[Cell] < -1.0f ? FVector3f::ZeroVector : FVector3f(Sums[Cell] / Size);
	}
	// The cosines are taken against the axes as stored, and rounded down.
	TArray<double> Cosines;
	Cosines.Init(1.0, NumCells);
	for (int32 Index = 0; Index < Records.Num(); ++Index)
	{
		const int32 Cell = RecordCells[Index];
		if (Cell != INDEX_NONE)
		{
			Cosines[Cell] = FMath::Min(Cosines[Cell], Records[Index].Normal.Dot(FVector3d(DenseCellNormalAxes[Cell])));
		}
	}
	for (int32 Cell = 0; Cell < NumCells; ++Cell)
	{
		if (DenseCellNormalCosines[Cell] >= -1.0f)
		{
			DenseCellNormalCosines[Cell] = float(FMath::Clamp(Cosines[Cell] - 1e-6, -1.0, 1.0));
		}
	}
}

int32 FTWTriangleCentroidGrid::GetCellFacing(int32 Cell, const FVector3d& UnitDirection) const
{
	const double CosTheta = DenseCellNormalCosines[Cell];
	if (!(CosTheta > 0.0))
	{
		return 0;
	}
	// Every normal lies within the cone's angle of the axis, so its angle to the direction is at most the cone's
	// plus the axis': the cosine of that sum bounds each dot from below (both angles under a right angle).
	const double CosAlpha = FVector3d(DenseCellNormalAxes[Cell]).Dot(UnitDirection);
	const double SinTheta = FMath::Sqrt(FMath::Max(0.0, 1.0 - CosTheta * CosTheta));
	const double SinAlpha = FMath::Sqrt(FMath::Max(0.0, 1.0 - CosAlpha * CosAlpha));
	const double Bound = FMath::Abs(CosAlpha) * CosTheta - SinAlpha * SinTheta;
	if (!(Bound > CentroidGridFacingMargin))
	{
		return 0;
	}
	return CosAlpha > 0.0 ? 1 : -1;
}

void FTWTriangleCentroidGrid::GetWholeCellSlack(const FVector3d& Point, double Distance, double& OutFixed,
												double& OutPerRoundingScale) const
{
	// Far beyond the rounding of the centroids, the cell bounds and a closest point on a well-shaped triangle, all a
	// few units in the last place of the coordinates; a thin triangle's closest point also rounds by its rounding
	// scale times the squared reach of the corners from the point.
	const double Reach = Distance + MaxLongestEdge;
	OutFixed = 1e-9 * (FMath::Max(CoordinateScale, Point.GetAbsMax()) + Reach) + 1e-12;
	OutPerRoundingScale = 1e-11 * Reach * Reach;
}

bool FTWTriangleCentroidGrid::Covers(const FTWMesh& Mesh) const
{
	return Records.Num() == Mesh.Triangles.Num() && DenseTriangles.Num() == Records.Num() &&
		   BuiltSourceIds.Num() == Mesh.SourceTriangleIds.Num() &&
		   (BuiltSourceIds.IsEmpty() || FMemory::Memcmp(BuiltSourceIds.GetData(), Mesh.SourceTriangleIds.GetData(),
														BuiltSourceIds.Num() * sizeof(int32)) == 0);
}

bool FTWTriangleCentroidGrid::GetDenseQueryRange(const FVector3d& Point, double Distance, int32 Low[3], int32 High[3],
												 double& OutReachSquared) const
{
	if (DenseTriangles.IsEmpty() || !FMath::IsFinite(Distance) || Distance < 0.0 || Point.ContainsNaN())
	{
		return false;
	}
	// Every point of a triangle lies within two thirds of its longest edge of its centroid; the margin covers the
	// rounding of the cell bounds.
	const double Reach = (Distance + MaxLongestEdge) * (1.0 + 1e-9) + 1e-6;
	OutReachSquared = Reach * Reach;
	const FVector3d Offset = Point - DenseOrigin;
	for (int32 Axis = 0; Axis < 3; ++Axis)
	{
		// Cells past either end are empty: the range keeps to the cells there are.
		const int64 Last = DenseDims[Axis] - 1;
		Low[Axis] = int32(FMath::Clamp<int64>(GetCentroidGridDenseCell(Offset[Axis] - Reach, DenseCellSize), 0, Last + 1));
		High[Axis] = int32(FMath::Clamp<int64>(GetCentroidGridDenseCell(Offset[Axis] + Reach, DenseCellSize), -1, Last));
	}
	return true;
}

int32 FTWTriangleCentroidGrid::CountQueryRows(const FVector3d& Point, double Distance) const
{
	int32 Low[3], High[3];
	double ReachSquared = 0.0;
	return GetDenseQueryRange(Point, Distance, Low, High, ReachSquared) ? GetQueryRowCount(Low, High) : 0;
}

void FTWTriangleCentroidGrid::FindTrianglesNear(const FVector3d& Point, double Radius, TArray<int32>& OutRecords) const
{
	OutRecords.Reset();
	if (Records.IsEmpty() || !std::isfinite(Point.X) || !std::isfinite(Point.Y) || !std::isfinite(Point.Z) ||
		!std::isfinite(Radius) || Radius < 0.0)
	{
		return;
	}
	const FVector3d Extent(Radius, Radius, Radius);
	const FIntVector3 Min = GetCell(Point - Extent);
	const FIntVector3 Max = GetCell(Point + Extent);
	const double CellCount = (double(Max.X) - Min.X + 1.0) * (double(Max.Y) - Min.Y + 1.0) * (double(Max.Z) - Min.Z + 1.0);
	const double RadiusSquared = Radius * Radius;
	auto TestRecord = [&](int32 Index)
	{
		if (FVector3d::DistSquared(Records[Index].Centroid, Point) <= RadiusSquared)
		{
			OutRecords.Add(Index);
		}
	};
	if (CellCount > double(Records.Num()))
	{
		for (int32 Index = 0; Index < Records.Num(); ++Index)
		{
			TestRecord(Index);
		}
		return;
	}
	for (int64 X = Min.X; X <= Max.X; ++X)
	{
		for (int64 Y = Min.Y; Y <= Max.Y; ++Y)
		{
			for (int64 Z = Min.Z; Z <= Max.Z; ++Z)
			{
				if (const TArray<int32>* Cell = Cells.Find(FIntVector3(int32(X), int32(Y), int32(Z))))
				{
					for (const int32 Index : *Cell)
					{
						TestRecord(Index);
					}
				}
			}
		}
	}
}

double FTWTriangleCentroidGrid::ClampMatchTolerance(double Tolerance) const
{
	return FMath::Max(TW::GetUsableMatchTolerance(Tolerance), MedianLongestEdge * 0.01);
}
