// Solve time and hull count of the thirteen benchmark meshes at the Draft, Balanced and Precise presets, on one
// thread and on every hardware thread, through the solver's function table. Each mesh is first prepared as a
// generation prepares it (the clean-up removes, for one, MessyRock's repeated triangle), so the solver sees the
// input the golden run gives it. The counter ReferenceHulls is the hull count of the solver's reference table for
// the same case, shown beside ours.
#include "Authoring/TWDecompositionSettings.h"
#include "Batch/TWBenchmarkMeshes.h"
#include "Core/Decomposition/TWGenerateCollision.h"
#include "TWThreadParallelFor.h"
#include "TarnwickCoACDModule.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <thread>

namespace
{
struct FPreset
{
	const char* Name;
	tw_coacd::Settings Settings;
};

// Hulls of the reference implementation per mesh at Draft, Balanced and Precise.
struct FReferenceHulls
{
	const char* Mesh;
	int32 Hulls[3];
};
const FReferenceHulls ReferenceHulls[] = {
	{"Archway", {6, 8, 10}},	   {"Bowl", {12, 16, 35}},			 {"BranchedTrunk", {5, 5, 5}}, {"Car", {6, 6, 6}},
	{"Chair", {6, 6, 6}},		   {"Cube", {1, 1, 1}},				 {"HollowPipe", {8, 9, 18}},   {"KitbashBuilding", {6, 6, 6}},
	{"MessyRock", {9, 32, 64}},	   {"MugWithHandle", {11, 24, 34}}, {"RuntimeDemoBowl", {12, 32, 64}},
	{"Staircase", {8, 8, 8}},	   {"Vase", {12, 32, 64}},
};

int32 FindReferenceHulls(const std::string& Mesh, size_t PresetIndex)
{
	for (const FReferenceHulls& Row : ReferenceHulls)
	{
		if (Mesh == Row.Mesh)
		{
			return Row.Hulls[PresetIndex];
		}
	}
	return 0;
}

struct FFlatMesh
{
	std::string Name;
	std::vector<double> Vertices;
	std::vector<int32> Indices;
};

// The decomposition presets as the editor hands them to the solver (search nodes fixed at 20).
const FPreset Presets[] = {
	{"Draft", {0.1, 12, 500, 20, 20, 3, 42}},
	{"Balanced", {0.05, 32, 2000, 20, 60, 3, 42}},
	{"Precise", {0.025, 64, 500, 20, 60, 4, 42}},
};

const tw_coacd::Api& SolverApi()
{
	static const tw_coacd::Api Table = []()
	{
		static FTarnwickCoACDModule Module;
		tw_coacd::Api Result{};
		Module.GetApi(&Result);
		return Result;
	}();
	return Table;
}

const std::vector<FFlatMesh>& Meshes()
{
	static const std::vector<FFlatMesh> All = []()
	{
		std::vector<FFlatMesh> Flat;
		for (const TPair<FName, FTWMesh>& Entry : TW::Benchmark::BuildGoldenMeshes())
		{
			FTWMesh Prepared;
			TArray<FString> Notes;
			FString Error;
			if (!TW::PrepareDecompositionMesh(Entry.Value, TArrayView<const int32>(), FTWDecompositionSettings(), Prepared, Notes,
											  Error))
			{
				Prepared = Entry.Value;
			}
			FFlatMesh& Mesh = Flat.emplace_back();
			Mesh.Name = TCHAR_TO_UTF8(*Entry.Key.ToString());
			for (const FVector3d& Vertex : Prepared.Vertices)
			{
				Mesh.Vertices.insert(Mesh.Vertices.end(), {Vertex.X, Vertex.Y, Vertex.Z});
			}
			for (const FIntVector3& Triangle : Prepared.Triangles)
			{
				Mesh.Indices.insert(Mesh.Indices.end(), {Triangle.X, Triangle.Y, Triangle.Z});
			}
		}
		return Flat;
	}();
	return All;
}

void SolveMesh(benchmark::State& State, size_t MeshIndex, size_t PresetIndex, int32 Threads)
{
	const FFlatMesh& Mesh = Meshes()[MeshIndex];
	const FPreset& Preset = Presets[PresetIndex];
	const tw_coacd::InputMesh Input{Mesh.Vertices.data(), static_cast<uint64>(Mesh.Vertices.size() / 3), Mesh.Indices.data(),
									static_cast<uint64>(Mesh.Indices.size() / 3)};
	TW::Benchmark::FThreadParallelFor Host{Threads};
	const tw_coacd::ParallelOptions Options = Host.Options(Threads);
	int64_t Hulls = 0;
	int32 Code = 0;
	for (auto _ : State)
	{
		tw_coacd::Result Out;
		std::memset(&Out, 0, sizeof(Out));
		Code = SolverApi().DecomposeParallel(&Input, &Preset.Settings, nullptr, Threads > 1 ? &Options : nullptr, &Out);
		Hulls = static_cast<int64_t>(Out.HullCount);
		if (Code != 1)
		{
			State.SkipWithError(Out.Message);
		}
		SolverApi().FreeResult(&Out);
		if (Code != 1)
		{
			break;
		}
	}
	State.counters["Hulls"] = static_cast<double>(Hulls);
	State.counters["ReferenceHulls"] = FindReferenceHulls(Mesh.Name, PresetIndex);
	State.counters["Threads"] = Threads;
}

const int Registered = []()
{
	const int32 AllThreads = static_cast<int32>(std::max(1u, std::thread::hardware_concurrency()));
	for (size_t MeshIndex = 0; MeshIndex < Meshes().size(); ++MeshIndex)
	{
		for (size_t PresetIndex = 0; PresetIndex < std::size(Presets); ++PresetIndex)
		{
			for (const int32 Threads : {1, AllThreads})
			{
				const std::string Name =
					"CoACD/" + Meshes()[MeshIndex].Name + "/" + Presets[PresetIndex].Name + "/threads:" + std::to_string(Threads);
				benchmark::RegisterBenchmark(Name.c_str(), [MeshIndex, PresetIndex, Threads](benchmark::State& State)
											 { SolveMesh(State, MeshIndex, PresetIndex, Threads); })
					->Unit(benchmark::kMillisecond)
					->Iterations(1)
					->UseRealTime();
			}
		}
	}
	return 0;
}();
} // namespace
