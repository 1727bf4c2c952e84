#include "Core/Queries/TWTriangleTree.h"

#include "Core/Queries/TWQueryTestMeshes.h"

#include <benchmark/benchmark.h>

#include <random>

namespace
{
constexpr double Radius = 100.0;

// A UV sphere of 2 * 1000 * 500 = 1,000,000 triangles, built once.
const FTWMesh& GetMillionTriangleSphere()
{
	static const FTWMesh Mesh = TWQueryTest::MakeSphereMesh(FVector3d(0), Radius, 501, 1000);
	return Mesh;
}

const FTWTriangleTree& GetMillionTriangleTree()
{
	static const FTWTriangleTree Tree = []
	{
		FTWTriangleTree Built;
		FString Error;
		Built.Build(GetMillionTriangleSphere(), Error);
		return Built;
	}();
	return Tree;
}

// Query points near the surface (within 10% of the radius of it), where quality samples, brushes and clearance
// probes ask; or spread through the whole bounds and a margin around them, where points deep inside the hollow
// sphere have almost every triangle at nearly the same distance (the tree's worst case).
TArray<FVector3d> MakeQueryPoints(int32 Count, bool bNearSurface)
{
	std::mt19937 Random(99);
	std::uniform_real_distribution<double> Coordinate(-1.5 * Radius, 1.5 * Radius);
	std::uniform_real_distribution<double> Shell(0.9 * Radius, 1.1 * Radius);
	TArray<FVector3d> Points;
	Points.Reserve(Count);
	while (Points.Num() < Count)
	{
		const FVector3d P(Coordinate(Random), Coordinate(Random), Coordinate(Random));
		if (!bNearSurface)
		{
			Points.Add(P);
		}
		else if (P.SizeSquared() > 1.0)
		{
			Points.Add(P.GetSafeNormal() * Shell(Random));
		}
	}
	return Points;
}

double SumNearest(const FTWTriangleTree& Tree, const TArray<FVector3d>& Points)
{
	double Sum = 0.0;
	for (const FVector3d& Point : Points)
	{
		FVector3d Nearest;
		int32 Triangle = -1;
		Sum += Tree.FindNearestPoint(Point, Nearest, Triangle);
	}
	return Sum;
}

void BM_TriangleTreeBuild(benchmark::State& State)
{
	const FTWMesh& Mesh = GetMillionTriangleSphere();
	for (auto _ : State)
	{
		FTWTriangleTree Tree;
		FString Error;
		benchmark::DoNotOptimize(Tree.Build(Mesh, Error));
	}
	State.counters["Triangles"] = Mesh.Triangles.Num();
}
BENCHMARK(BM_TriangleTreeBuild)->Unit(benchmark::kMillisecond)->Iterations(3);

// One iteration answers 10^6 nearest-point queries near the surface.
void BM_TriangleTreeNearestMillion(benchmark::State& State)
{
	const FTWTriangleTree& Tree = GetMillionTriangleTree();
	const TArray<FVector3d> Points = MakeQueryPoints(1000000, true);
	for (auto _ : State)
	{
		benchmark::DoNotOptimize(SumNearest(Tree, Points));
	}
	State.SetItemsProcessed(State.iterations() * Points.Num());
}
BENCHMARK(BM_TriangleTreeNearestMillion)->Unit(benchmark::kMillisecond)->Iterations(3);

// 10^4 queries spread through the bounds, deep inside the hollow sphere included.
void BM_TriangleTreeNearestInBounds(benchmark::State& State)
{
	const FTWTriangleTree& Tree = GetMillionTriangleTree();
	const TArray<FVector3d> Points = MakeQueryPoints(10000, false);
	for (auto _ : State)
	{
		benchmark::DoNotOptimize(SumNearest(Tree, Points));
	}
	State.SetItemsProcessed(State.iterations() * Points.Num());
}
BENCHMARK(BM_TriangleTreeNearestInBounds)->Unit(benchmark::kMillisecond)->Iterations(1);

// The same query by visiting every triangle, on the first 20 near-surface query points; the ratio of items per
// second against the tree benchmarks is the tree's speed-up.
void BM_BruteForceNearestSample(benchmark::State& State)
{
	const FTWMesh& Mesh = GetMillionTriangleSphere();
	const TArray<FVector3d> Points = MakeQueryPoints(20, true);
	for (auto _ : State)
	{
		double Sum = 0.0;
		for (const FVector3d& Point : Points)
		{
			double Best = TNumericLimits<double>::Max();
			for (const FIntVector3& Triangle : Mesh.Triangles)
			{
				const FVector3d Closest = TW::ClosestPointOnTriangle(Point, Mesh.Vertices[Triangle.X], Mesh.Vertices[Triangle.Y],
																	 Mesh.Vertices[Triangle.Z]);
				Best = FMath::Min(Best, FVector3d::DistSquared(Point, Closest));
			}
			Sum += std::sqrt(Best);
		}
		benchmark::DoNotOptimize(Sum);
	}
	State.SetItemsProcessed(State.iterations() * Points.Num());
}
BENCHMARK(BM_BruteForceNearestSample)->Unit(benchmark::kMillisecond)->Iterations(2);
} // namespace
