#include "CompGeom/ConvexDecomposition3.h"

#include "GeometryTestMeshes.h"

#include <benchmark/benchmark.h>

using namespace UE::Geometry;

namespace
{

// A bumpy sphere of 6 x N^2 quads: range 0 is N, range 1 the part budget.
void BM_ConvexDecompositionBumpySphere(benchmark::State& State)
{
	FDynamicMesh3 Mesh;
	TWGeometryTest::MakeSphere(Mesh, int32(State.range(0)), 50.0, 0.15, 7);
	const int32 Budget = int32(State.range(1));
	int32 Parts = 0;
	for (auto _ : State)
	{
		FConvexDecomposition3 D;
		D.InitializeFromMesh(Mesh, true);
		while (D.NumHulls() < 2 * Budget && D.SplitWorst(false, 0.0, false, -1.0) > 0)
		{
		}
		D.MergeBest(Budget, 0.0, 0.0, true, true, Budget, nullptr, nullptr);
		Parts = D.NumHulls();
	}
	State.counters["Triangles"] = Mesh.TriangleCount();
	State.counters["Parts"] = Parts;
}
BENCHMARK(BM_ConvexDecompositionBumpySphere)->Args({16, 16})->Args({64, 32})->Unit(benchmark::kMillisecond);

// A doorway wall of voxels with its opening protected as negative space; range 0 is the voxel size in cm.
void BM_ConvexDecompositionProtectedDoorway(benchmark::State& State)
{
	FDynamicMesh3 Mesh;
	TWGeometryTest::MakeVoxels(Mesh, {{"###...###"}, {"###...###"}, {"###...###"}, {"###...###"}, {"#########"}},
							   double(State.range(0)));
	FNegativeSpaceSampleSettings Settings;
	Settings.TargetNumSamples = 200;
	Settings.MinRadius = 0.05 * double(State.range(0));
	int32 Parts = 0;
	for (auto _ : State)
	{
		FConvexDecomposition3 D;
		D.InitializeFromMesh(Mesh, true);
		D.InitializeNegativeSpace(Settings);
		while (D.NumHulls() < 64 && D.SplitWorst(false, 0.0, true, -1.0) > 0)
		{
		}
		D.MergeBest(4, 0.0, 0.0, true, true, -1, &D.GetNegativeSpace(), nullptr);
		Parts = D.NumHulls();
	}
	State.counters["Parts"] = Parts;
}
BENCHMARK(BM_ConvexDecompositionProtectedDoorway)->Arg(20)->Unit(benchmark::kMillisecond);

} // namespace
