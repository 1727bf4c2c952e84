#include "MeshSimplification.h"
#include "GeometryTestMeshes.h"

#include <benchmark/benchmark.h>

using namespace UE::Geometry;

namespace
{

// About 45k triangles each: a flat 150 x 150 grid (every collapse costs nothing, so the tie-breaks decide the order)
// against a closed sphere of 12 * 61^2 triangles, both reduced to a tenth with the settings a collision proxy uses.
void BM_SimplifyToTenth(benchmark::State& State)
{
	FDynamicMesh3 Source;
	if (State.range(0) != 0)
	{
		TWGeometryTest::MakeGrid(Source, 150, 100.0);
	}
	else
	{
		TWGeometryTest::MakeSphere(Source, 61, 50.0);
	}
	const int32 Target = Source.TriangleCount() / 10;
	int32 MaxValence = 0;
	int32 Result = 0;
	for (auto _ : State)
	{
		State.PauseTiming();
		FDynamicMesh3 Mesh = Source;
		State.ResumeTiming();
		TMeshSimplification<FQuadricErrord> Simplifier(&Mesh);
		Simplifier.bPreventNormalFlips = true;
		Simplifier.bPreventTinyTriangles = true;
		Simplifier.SimplifyToTriangleCount(Target);
		Result = Mesh.TriangleCount();
		MaxValence = 0;
		for (int32 V : Mesh.VertexIndicesItr())
		{
			MaxValence = std::max(MaxValence, Mesh.GetVtxEdges(V).Num());
		}
	}
	State.counters["SourceTriangles"] = Source.TriangleCount();
	State.counters["Triangles"] = Result;
	State.counters["MaxValence"] = MaxValence;
}
BENCHMARK(BM_SimplifyToTenth)->ArgName("Flat")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
