#include "StaticMeshEditor/TWTriangleCentroidGrid.h"

#include "Authoring/TWSampleMatcher.h"
#include "Core/Geometry/TWMesh.h"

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
		if (SquaredLength == 1.0)
			Record.Normal = Cross;
		else if (SquaredLength >= double(1e-8f))
			Record.Normal = Cross / FMath::Sqrt(SquaredLength);
		Record.LongestEdge = FMath::Sqrt(FMath::Max3((Record.B - Record.A).SizeSquared(), (Record.C - Record.B).SizeSquared(),
													 (Record.A - Record.C).SizeSquared()));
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
		MedianLongestEdge = Edges[Edges.Num() / 2];
	}
	CellSize = MedianLongestEdge > double(1e-4f) ? MedianLongestEdge : 1.0;
	for (int32 Index = 0; Index < Records.Num(); ++Index)
		Cells.FindOrAdd(GetCell(Records[Index].Centroid)).Add(Index);
}
