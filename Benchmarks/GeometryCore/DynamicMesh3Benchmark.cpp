#include "DynamicMesh/DynamicMesh3.h"
#include "DynamicMesh/DynamicMeshAttributeSet.h"
#include "DynamicMesh/DynamicMeshOverlay.h"

#include <benchmark/benchmark.h>

using namespace UE::Geometry;

namespace
{

// Triangles of three vertices of their own, each corner with its own normal and colour element: the shape of a
// highlight mesh's chunk (31,250 triangles on a floor of a million split into 32). Each iteration builds a new mesh,
// so the counter of page faults per iteration (`perf stat -e page-faults`) follows the memory it touches.
void BM_DynamicMeshAppendUnsharedTriangles(benchmark::State& State)
{
	const int32 NumTriangles = int32(State.range(0));
	for (auto _ : State)
	{
		FDynamicMesh3 Mesh;
		Mesh.EnableAttributes();
		Mesh.Attributes()->EnablePrimaryColors();
		FDynamicMeshNormalOverlay* Normals = Mesh.Attributes()->PrimaryNormals();
		FDynamicMeshColorOverlay* Colors = Mesh.Attributes()->PrimaryColors();
		for (int32 T = 0; T < NumTriangles; ++T)
		{
			const double X = double(T % 256), Y = double(T / 256);
			int32 Vertices[3], NormalElements[3], ColorElements[3];
			for (int32 Corner = 0; Corner < 3; ++Corner)
			{
				Vertices[Corner] =
					Mesh.AppendVertex(FVector3d(X + (Corner == 1 ? 1.0 : 0.0), Y + (Corner == 2 ? 1.0 : 0.0), 0.0));
				NormalElements[Corner] = Normals->AppendElement(FVector3f(0.0f, 0.0f, 1.0f));
				ColorElements[Corner] = Colors->AppendElement(FVector4f(1.0f, 0.0f, 0.0f, 1.0f));
			}
			const int32 Triangle = Mesh.AppendTriangle(Vertices[0], Vertices[1], Vertices[2]);
			Normals->SetTriangle(Triangle, FIndex3i(NormalElements[0], NormalElements[1], NormalElements[2]));
			Colors->SetTriangle(Triangle, FIndex3i(ColorElements[0], ColorElements[1], ColorElements[2]));
		}
		benchmark::DoNotOptimize(Mesh.TriangleCount());
	}
	State.counters["Triangles"] = NumTriangles;
}
BENCHMARK(BM_DynamicMeshAppendUnsharedTriangles)->Arg(31250)->Unit(benchmark::kMillisecond);

} // namespace
