// Extraction of a Static Mesh of about a million triangles through its source model and its render LOD, the
// clean-up of the results (welding alone, the topology pass on an open surface, and capping a closed one), and the edge
// neighbours of a grid of a million triangles (wall time with the task workers' part, and ThreadCpuMs, the calling
// thread's CPU time).
#include "Async/TaskGraphInterfaces.h"
#include "Core/Geometry/TWTriangleNeighborTable.h"
#include "Core/Mesh/TWMeshAdapter.h"
#include "Core/Mesh/TWMeshFixtures.h"
#include "Core/Mesh/TWStaticMeshFixtures.h"

#include "HAL/PlatformTime.h"

#include <benchmark/benchmark.h>

namespace
{
// 2 * 708^2 = 1,002,528 triangles; every corner its own vertex instance, so the render LOD has 3M vertices.
constexpr int32 GridCells = 708;

UStaticMesh* GetGridMesh()
{
	static UStaticMesh* Mesh = []
	{
		UStaticMesh* Built = TWStaticMeshFixtures::MakeGridMesh(TEXT("BenchmarkGrid"), {GridCells});
		Built->AddToRoot();
		return Built;
	}();
	return Mesh;
}

const FTWMesh& GetExtracted(bool bRender)
{
	static FTWMesh Source, Render;
	FTWMesh& Mesh = bRender ? Render : Source;
	if (Mesh.Triangles.IsEmpty())
	{
		FString Error;
		const bool bOk = bRender ? FTWMeshAdapter::ExtractRenderLOD(GetGridMesh(), Mesh, Error, 0)
								 : FTWMeshAdapter::ExtractStaticMesh(GetGridMesh(), Mesh, Error, 0);
		check(bOk);
	}
	return Mesh;
}

void ReportTriangles(benchmark::State& State, const FTWMesh& Mesh)
{
	State.counters["Triangles"] = Mesh.Triangles.Num();
	State.counters["Vertices"] = Mesh.Vertices.Num();
}

void BM_ExtractStaticMesh(benchmark::State& State)
{
	UStaticMesh* Mesh = GetGridMesh();
	FTWMesh Result;
	for (auto _ : State)
	{
		FString Error;
		benchmark::DoNotOptimize(FTWMeshAdapter::ExtractStaticMesh(Mesh, Result, Error, 0));
	}
	ReportTriangles(State, Result);
}
BENCHMARK(BM_ExtractStaticMesh)->Unit(benchmark::kMillisecond);

void BM_ExtractRenderLOD(benchmark::State& State)
{
	UStaticMesh* Mesh = GetGridMesh();
	FTWMesh Result;
	for (auto _ : State)
	{
		FString Error;
		benchmark::DoNotOptimize(FTWMeshAdapter::ExtractRenderLOD(Mesh, Result, Error, 0));
	}
	ReportTriangles(State, Result);
}
BENCHMARK(BM_ExtractRenderLOD)->Unit(benchmark::kMillisecond);

// Copies of one triangle over the same three vertices, every corner its own vertex instance with the same UV: all
// copies meet on each of the three edges, the worst case of the UV-island search.
UStaticMesh* MakeCoincidentMesh(int32 Copies)
{
	UStaticMesh* Mesh = TWStaticMeshFixtures::NewMesh(TEXT("BenchmarkCoincident"));
	FMeshDescription& Description = *Mesh->CreateMeshDescription(0);
	FStaticMeshAttributes Attributes(Description);
	Attributes.Register();
	const FVector3f Positions[3] = {FVector3f(0, 0, 0), FVector3f(100, 0, 0), FVector3f(0, 100, 0)};
	const FVector2f UVs[3] = {FVector2f(0, 0), FVector2f(1, 0), FVector2f(0, 1)};
	FVertexID Vertices[3];
	for (int32 Corner = 0; Corner < 3; ++Corner)
	{
		Vertices[Corner] = Description.CreateVertex();
		Attributes.GetVertexPositions()[Vertices[Corner]] = Positions[Corner];
	}
	const FPolygonGroupID Group = Description.CreatePolygonGroup();
	Attributes.GetPolygonGroupMaterialSlotNames()[Group] = FName("Coincident");
	for (int32 Copy = 0; Copy < Copies; ++Copy)
	{
		TArray<FVertexInstanceID> Instances;
		for (int32 Corner = 0; Corner < 3; ++Corner)
		{
			Instances.Add(Description.CreateVertexInstance(Vertices[Corner]));
			Attributes.GetVertexInstanceUVs().Set(Instances.Last(), 0, UVs[Corner]);
		}
		Description.CreateTriangle(Group, Instances);
	}
	Mesh->CommitMeshDescription(0);
	Mesh->SetStaticMaterials({FStaticMaterial(FName("Coincident"), FName("Coincident"))});
	Mesh->Build();
	Mesh->AddToRoot();
	return Mesh;
}

// 100,000 coincident triangles extracted from the source model (one UV island).
void BM_ExtractCoincidentTriangles(benchmark::State& State)
{
	static UStaticMesh* Mesh = MakeCoincidentMesh(100000);
	FTWMesh Result;
	for (auto _ : State)
	{
		FString Error;
		if (!FTWMeshAdapter::ExtractStaticMesh(Mesh, Result, Error, 0))
		{
			State.SkipWithError(TCHAR_TO_UTF8(*Error));
			return;
		}
	}
	ReportTriangles(State, Result);
}
BENCHMARK(BM_ExtractCoincidentTriangles)->Unit(benchmark::kMillisecond);

void RunCleanup(benchmark::State& State, const FTWMesh& Input, bool bRepairTopology, bool bCapHoles)
{
	FTWMeshCleanupSettings Settings;
	Settings.bRepairTopology = bRepairTopology;
	Settings.bCapHoles = bCapHoles;
	FTWMesh Result;
	FTWMeshCleanupReport Report;
	for (auto _ : State)
	{
		if (!FTWMeshAdapter::CleanupMesh(Input, Result, Report, Settings))
		{
			State.SkipWithError(TCHAR_TO_UTF8(*Report.Error));
			return;
		}
	}
	ReportTriangles(State, Result);
	State.counters["Welded"] = Report.WeldedVertices;
	State.counters["OpenEdges"] = Report.OpenBoundaryEdges;
	State.counters["Caps"] = Report.CapTriangles;
}

// The render LOD's 3M split vertices weld back to the grid's 500k.
void BM_CleanupWeldRenderLOD(benchmark::State& State)
{
	RunCleanup(State, GetExtracted(/*bRender*/ true), false, false);
}
BENCHMARK(BM_CleanupWeldRenderLOD)->Unit(benchmark::kMillisecond);

// Fan split, manifold check and boundary count on the open grid.
void BM_CleanupTopologySourceModel(benchmark::State& State)
{
	RunCleanup(State, GetExtracted(/*bRender*/ false), true, false);
}
BENCHMARK(BM_CleanupTopologySourceModel)->Unit(benchmark::kMillisecond);

// A sphere of radius 100 and 1,000,064 triangles with a planar 128-edge hole at its top, capped.
void BM_CleanupCapSphere(benchmark::State& State)
{
	static const FTWMesh Sphere = []
	{
		FTWMesh Mesh = TWMeshFixtures::MakeSphere(3908, 128, /*bOpenTop*/ true);
		for (FVector3d& Vertex : Mesh.Vertices)
		{
			Vertex *= 100.0;
		}
		return Mesh;
	}();
	RunCleanup(State, Sphere, true, true);
}
BENCHMARK(BM_CleanupCapSphere)->Unit(benchmark::kMillisecond);

// The bounded proxy, to a tenth of the triangles, of a sphere (argument 0; curved, 45,220 triangles) and of a flat grid
// of N x N cells (argument N; every collapse there costs nothing, so the order of collapses decides the speed).
void BM_BoundedProxy(benchmark::State& State)
{
	const FTWMesh Source =
		State.range(0) != 0 ? TWMeshFixtures::MakeGrid(int32(State.range(0))) : TWMeshFixtures::MakeSphere(120, 190);
	const int32 Budget = Source.Triangles.Num() / 10;
	FTWMesh Proxy;
	for (auto _ : State)
	{
		FString Error;
		if (!FTWMeshAdapter::BuildBoundedProxy(Source, Budget, Proxy, Error, TFunction<bool()>()))
		{
			State.SkipWithError(TCHAR_TO_UTF8(*Error));
			return;
		}
	}
	State.counters["SourceTriangles"] = Source.Triangles.Num();
	ReportTriangles(State, Proxy);
}
BENCHMARK(BM_BoundedProxy)->Arg(0)->Arg(150)->Unit(benchmark::kMillisecond);

void BM_BuildTriangleNeighbors(benchmark::State& State)
{
	if (!FTaskGraphInterface::IsRunning())
	{
		FTaskGraphInterface::Startup();
	}
	static const FTWMesh Grid = TWMeshFixtures::MakeGrid(GridCells);
	double ThreadCpuMs = 0.0;
	for (auto _ : State)
	{
		FTWTriangleNeighborTable Neighbors;
		const double Start = FPlatformTime::GetThreadCPUTimeSeconds() * 1000.0;
		Grid.BuildTriangleNeighbors(Neighbors);
		ThreadCpuMs += FPlatformTime::GetThreadCPUTimeSeconds() * 1000.0 - Start;
		benchmark::DoNotOptimize(Neighbors.Neighbors.GetData());
	}
	State.counters["ThreadCpuMs"] = ThreadCpuMs / double(State.iterations());
	ReportTriangles(State, Grid);
}
BENCHMARK(BM_BuildTriangleNeighbors)->Unit(benchmark::kMillisecond)->UseRealTime();
} // namespace
