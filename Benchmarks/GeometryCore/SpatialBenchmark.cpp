/*
 * Times building and querying a bounding-box tree over a sphere mesh, and a fast winding number
 * tree built on top of it. The query benchmarks build everything before the timed loop and then
 * run the same 1,000 points in each iteration, so their items per second are queries per second.
 * Mesh, tree and winding tree are declared in that order because each is given the address of the
 * one before.
 */
#include "Spatial/FastWinding.h"
#include "Spatial/MeshAABBTree3.h"
#include "GeometryTestMeshes.h"

#include <benchmark/benchmark.h>

#include <random>

using namespace UE::Geometry;

namespace
{

// The cube reaches 1.5 from the origin while the sphere's radius is about 1, so roughly 15 percent
// of the points lie inside the surface.
TArray<FVector3d> QueryPoints(int32 Count)
{
	std::mt19937 Rng(777);
	std::uniform_real_distribution<double> U(-1.5, 1.5);
	TArray<FVector3d> Points;
	for (int32 I = 0; I < Count; ++I)
	{
		Points.Add(FVector3d(U(Rng), U(Rng), U(Rng)));
	}
	return Points;
}

// Sphere meshes of 12 N^2 triangles.
void BM_AABBTreeBuild(benchmark::State& State)
{
	FDynamicMesh3 Mesh;
	TWGeometryTest::MakeSphere(Mesh, int32(State.range(0)), 1.0, 0.05);
	for (auto _ : State)
	{
		TMeshAABBTree3<FDynamicMesh3> Tree(&Mesh);
		benchmark::DoNotOptimize(Tree.GetNodes().Num());
	}
	State.counters["Triangles"] = Mesh.TriangleCount();
}
// 12 * 32^2 is 12,288 triangles and 12 * 128^2 is 196,608, sixteen times as many.
BENCHMARK(BM_AABBTreeBuild)->Arg(32)->Arg(128)->Unit(benchmark::kMillisecond);

void BM_AABBTreeNearest(benchmark::State& State)
{
	FDynamicMesh3 Mesh;
	TWGeometryTest::MakeSphere(Mesh, int32(State.range(0)), 1.0, 0.05);
	TMeshAABBTree3<FDynamicMesh3> Tree(&Mesh);
	const TArray<FVector3d> Points = QueryPoints(1000);
	for (auto _ : State)
	{
		for (const FVector3d& P : Points)
		{
			double D2;
			benchmark::DoNotOptimize(Tree.FindNearestTriangle(P, D2));
		}
	}
	State.SetItemsProcessed(State.iterations() * Points.Num());
}
BENCHMARK(BM_AABBTreeNearest)->Arg(32)->Arg(128);

void BM_AABBTreeRay(benchmark::State& State)
{
	FDynamicMesh3 Mesh;
	TWGeometryTest::MakeSphere(Mesh, int32(State.range(0)), 1.0, 0.05);
	TMeshAABBTree3<FDynamicMesh3> Tree(&Mesh);
	const TArray<FVector3d> Points = QueryPoints(1000);
	for (auto _ : State)
	{
		for (const FVector3d& P : Points)
		{
			// The rays share one direction. One that starts inside the closed sphere must hit it,
			// while one from outside can miss.
			benchmark::DoNotOptimize(Tree.FindNearestHitTriangle(FRay3d(P, FVector3d(0.3, -0.4, 0.5))));
		}
	}
	State.SetItemsProcessed(State.iterations() * Points.Num());
}
BENCHMARK(BM_AABBTreeRay)->Arg(32)->Arg(128);

void BM_FastWindingBuild(benchmark::State& State)
{
	FDynamicMesh3 Mesh;
	TWGeometryTest::MakeSphere(Mesh, int32(State.range(0)), 1.0, 0.05);
	TMeshAABBTree3<FDynamicMesh3> Tree(&Mesh);
	for (auto _ : State)
	{
		TFastWindingTree<FDynamicMesh3> Winding(&Tree);
		benchmark::DoNotOptimize(Winding.GetTree());
	}
}
BENCHMARK(BM_FastWindingBuild)->Arg(32)->Arg(128)->Unit(benchmark::kMillisecond);

void BM_FastWindingQuery(benchmark::State& State)
{
	FDynamicMesh3 Mesh;
	TWGeometryTest::MakeSphere(Mesh, int32(State.range(0)), 1.0, 0.05);
	TMeshAABBTree3<FDynamicMesh3> Tree(&Mesh);
	TFastWindingTree<FDynamicMesh3> Winding(&Tree);
	const TArray<FVector3d> Points = QueryPoints(1000);
	for (auto _ : State)
	{
		for (const FVector3d& P : Points)
		{
			benchmark::DoNotOptimize(Winding.FastWindingNumber(P));
		}
	}
	State.SetItemsProcessed(State.iterations() * Points.Num());
}
BENCHMARK(BM_FastWindingQuery)->Arg(32)->Arg(128);

} // namespace
