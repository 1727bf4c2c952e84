/*
 * Sorts a mesh's triangles by centroid into a sparse hash grid and finds those near a point. Build
 * collects the records first, derives the cell size from their edges and only then fills the
 * cells, because GetCell divides by that size. FindTrianglesNear uses the same GetCell for its
 * search box and then tests exact distances. Cells and RecordById hold indices into Records, so
 * that array must keep its order after Build.
 */
#include "StaticMeshEditor/TWTriangleCentroidGrid.h"

#include "Authoring/TWSampleMatcher.h"
#include "Core/Geometry/TWMesh.h"

#include <cmath>

void FTWTriangleCentroidGrid::Reset()
{
	Records.Empty();
	RecordById.Empty();
	Cells.Empty();
	CellSize = 1.0;
	MedianLongestEdge = 0.0;
}

FIntVector3 FTWTriangleCentroidGrid::GetCell(const FVector3d& Point) const
{
	return FIntVector3(TW::ClampedGridCell(Point.X / CellSize), TW::ClampedGridCell(Point.Y / CellSize),
					   TW::ClampedGridCell(Point.Z / CellSize));
}

void FTWTriangleCentroidGrid::Build(const FTWMesh& Mesh)
{
	Reset();
	const int32 NumVertices = Mesh.Vertices.Num();
	for (int32 Index = 0; Index < Mesh.Triangles.Num(); ++Index)
	{
		const FIntVector3& T = Mesh.Triangles[Index];
		// Skipped triangles leave no gap in Records, so a record index can be lower than the
		// triangle's index in the mesh.
		if (T.X < 0 || T.Y < 0 || T.Z < 0 || T.X >= NumVertices || T.Y >= NumVertices || T.Z >= NumVertices)
			continue;
		FTWGridTriangle Record;
		Record.SourceTriangleId = Mesh.SourceTriangleIds.IsValidIndex(Index) ? Mesh.SourceTriangleIds[Index] : Index;
		Record.A = Mesh.Vertices[T.X];
		Record.B = Mesh.Vertices[T.Y];
		Record.C = Mesh.Vertices[T.Z];
		Record.Centroid = (Record.A + Record.B + Record.C) * (1.0 / 3.0);
		const FVector3d Cross = FVector3d::CrossProduct(Record.B - Record.A, Record.C - Record.A);
		const double SquaredLength = Cross.SizeSquared();
		// Below 1e-8 neither branch runs and the normal stays zero, which avoids dividing by a
		// length close to zero.
		if (SquaredLength == 1.0)
			Record.Normal = Cross;
		else if (SquaredLength >= double(1e-8f))
			Record.Normal = Cross / FMath::Sqrt(SquaredLength);
		Record.LongestEdge = FMath::Sqrt(FMath::Max3((Record.B - Record.A).SizeSquared(), (Record.C - Record.B).SizeSquared(),
													 (Record.A - Record.C).SizeSquared()));
		// Must come before the Add below, while Records.Num() is still the index the new record
		// will get.
		RecordById.Add(Record.SourceTriangleId, Records.Num());
		Records.Add(Record);
	}
	if (Records.Num() > 0)
	{
		TArray<double> Edges;
		Edges.Reserve(Records.Num());
		for (const FTWGridTriangle& Record : Records)
			Edges.Add(Record.LongestEdge);
		Edges.Sort();
		// For edges 1, 2, 3, 10 this takes index 2, so the median is 3.
		MedianLongestEdge = Edges[Edges.Num() / 2];
	}
	CellSize = MedianLongestEdge > double(1e-4f) ? MedianLongestEdge : 1.0;
	for (int32 Index = 0; Index < Records.Num(); ++Index)
		Cells.FindOrAdd(GetCell(Records[Index].Centroid)).Add(Index);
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
	// Computed in double because the product of three wide cell ranges can overflow an integer.
	const double CellCount = (double(Max.X) - Min.X + 1.0) * (double(Max.Y) - Min.Y + 1.0) * (double(Max.Z) - Min.Z + 1.0);
	const double RadiusSquared = Radius * Radius;
	auto TestRecord = [&](int32 Index)
	{
		if (FVector3d::DistSquared(Records[Index].Centroid, Point) <= RadiusSquared)
			OutRecords.Add(Index);
	};
	// A range of 5 cells per axis is 125 lookups, so a grid of 100 records is scanned directly
	// instead.
	if (CellCount > double(Records.Num()))
	{
		for (int32 Index = 0; Index < Records.Num(); ++Index)
			TestRecord(Index);
		return;
	}
	// The 64-bit counters let the loop end even if Max is the largest int32, where a 32-bit
	// counter would overflow.
	for (int64 X = Min.X; X <= Max.X; ++X)
	{
		for (int64 Y = Min.Y; Y <= Max.Y; ++Y)
		{
			for (int64 Z = Min.Z; Z <= Max.Z; ++Z)
			{
				if (const TArray<int32>* Cell = Cells.Find(FIntVector3(int32(X), int32(Y), int32(Z))))
				{
					for (const int32 Index : *Cell)
						TestRecord(Index);
				}
			}
		}
	}
}

double FTWTriangleCentroidGrid::ClampMatchTolerance(double Tolerance) const
{
	if (!std::isfinite(Tolerance) || Tolerance <= 0.0)
		Tolerance = 0.1;
	// With a median edge of 50 cm, a tolerance of 0.1 is raised to 0.5.
	return FMath::Max(Tolerance, MedianLongestEdge * 0.01);
}
