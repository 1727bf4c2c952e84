// Mirror matching and split of a hull of 100,000 painted triangles (all of them on the 10,000-triangle mesh) on flat
// grids of 10,000, 100,000 and 1,000,000 triangles that are symmetric about x = 0. The grid, neighbours and sample map
// are built once per size, as the editor builds them when it extracts its mesh.
#include "Authoring/TWHullDef.h"
#include "Authoring/TWTriangleSample.h"
#include "Core/Geometry/TWMesh.h"
#include "Core/Geometry/TWTriangleNeighborTable.h"
#include "Editing/TWHullMergeSplit.h"
#include "Editing/TWPaintedTriangles.h"
#include "Editing/TWMirrorMatching.h"
#include "Editing/TWTriangleCentroidGrid.h"

#include <benchmark/benchmark.h>

namespace
{
constexpr int32 MirrorSplitPaintedTriangles = 100000;

// Cols x Rows cells of 10 cm (two triangles each, row by row), the right half the mirror image of the left.
FTWMesh MakeMirrorSplitGrid(int64 TriangleCount, int32& OutCols)
{
	const int32 Cols = 2 * FMath::Max(1, int32(FMath::RoundToInt(FMath::Sqrt(double(TriangleCount) / 4.0))));
	OutCols = Cols;
	const int32 Rows = FMath::Max(1, int32(TriangleCount / (2 * Cols)));
	FTWMesh Mesh;
	for (int32 Row = 0; Row <= Rows; ++Row)
		for (int32 Col = 0; Col <= Cols; ++Col)
			Mesh.Vertices.Add(FVector3d(10.0 * (Col - Cols / 2), 10.0 * Row, 0.0));
	auto Vertex = [Cols](int32 Col, int32 Row) { return Row * (Cols + 1) + Col; };
	for (int32 Row = 0; Row < Rows; ++Row)
	{
		for (int32 Col = 0; Col < Cols; ++Col)
		{
			if (Col < Cols / 2)
			{
				Mesh.Triangles.Add(FIntVector3(Vertex(Col, Row), Vertex(Col + 1, Row), Vertex(Col + 1, Row + 1)));
				Mesh.Triangles.Add(FIntVector3(Vertex(Col, Row), Vertex(Col + 1, Row + 1), Vertex(Col, Row + 1)));
			}
			else
			{
				// The mirror of the left cell, winding reversed.
				Mesh.Triangles.Add(FIntVector3(Vertex(Col + 1, Row), Vertex(Col, Row + 1), Vertex(Col, Row)));
				Mesh.Triangles.Add(FIntVector3(Vertex(Col + 1, Row), Vertex(Col + 1, Row + 1), Vertex(Col, Row + 1)));
			}
		}
	}
	return Mesh;
}

struct FMirrorSplitFixture
{
	int32 Cols = 0; // before Mesh: the mesh's construction writes it
	FTWMesh Mesh;
	FTWTriangleCentroidGrid Grid;
	FTWTriangleNeighborTable Neighbors;
	TMap<int32, FTWTriangleSample> Samples;
	FTWHullDef Mirrored; // the first painted triangles in order
	FTWHullDef Striped;	 // every other row, so the paint falls into one region per painted row

	explicit FMirrorSplitFixture(int64 TriangleCount) : Mesh(MakeMirrorSplitGrid(TriangleCount, Cols))
	{
		Grid.Build(Mesh);
		Mesh.BuildTriangleNeighbors(Neighbors);
		Samples = TW::BuildTriangleSampleMap(Mesh);
		const int32 Painted = FMath::Min(MirrorSplitPaintedTriangles, Mesh.Triangles.Num());
		TArray<int32> Ids;
		for (int32 Index = 0; Index < Painted; ++Index)
			Ids.Add(Index);
		Mirrored.AssignPaint(Samples, Ids);
		const int32 PerRow = 2 * Cols;
		Ids.Reset();
		for (int32 Index = 0; Index < Mesh.Triangles.Num() && Ids.Num() < Painted; ++Index)
		{
			if ((Index / PerRow) % 2 == 0)
				Ids.Add(Index);
		}
		Striped.AssignPaint(Samples, Ids);
	}
};

const FMirrorSplitFixture& GetMirrorSplitFixture(int64 TriangleCount)
{
	static TMap<int64, TUniquePtr<FMirrorSplitFixture>> Fixtures;
	TUniquePtr<FMirrorSplitFixture>& Fixture = Fixtures.FindOrAdd(TriangleCount);
	if (!Fixture)
		Fixture = MakeUnique<FMirrorSplitFixture>(TriangleCount);
	return *Fixture;
}

void BM_MirrorMatching(benchmark::State& State)
{
	const FMirrorSplitFixture& Fixture = GetMirrorSplitFixture(State.range(0));
	const TArray<FTWTriangleSample> Samples = TW::GetMirrorPaintSamples(Fixture.Mirrored);
	const double Tolerance = Fixture.Grid.ClampMatchTolerance(0.1);
	int32 Matched = 0;
	for (auto _ : State)
	{
		const FTWMirrorMatch Match = TW::MatchMirroredTriangles(Samples, 0, Fixture.Grid, Tolerance);
		Matched = Match.MatchedTriangleIds.Num();
		benchmark::DoNotOptimize(Match);
	}
	State.counters["Painted"] = double(Samples.Num());
	State.counters["Matched"] = double(Matched);
	State.counters["MeshTriangles"] = double(Fixture.Mesh.Triangles.Num());
}

void BM_SplitConnectedRegions(benchmark::State& State)
{
	const FMirrorSplitFixture& Fixture = GetMirrorSplitFixture(State.range(0));
	int32 Pieces = 0;
	for (auto _ : State)
	{
		const TArray<TArray<int32>> Regions =
			TW::FindConnectedRegions(Fixture.Mesh, TW::FindHullTriangleIndices(Fixture.Mesh, Fixture.Striped), Fixture.Neighbors);
		const TArray<FTWHullDef> Split = TW::SplitHullDef(Fixture.Striped, Regions, Fixture.Samples, 1);
		Pieces = Split.Num();
		benchmark::DoNotOptimize(Split);
	}
	State.counters["Painted"] = double(Fixture.Striped.Triangles.Num());
	State.counters["Pieces"] = double(Pieces);
	State.counters["MeshTriangles"] = double(Fixture.Mesh.Triangles.Num());
}
} // namespace

BENCHMARK(BM_MirrorMatching)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SplitConnectedRegions)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
