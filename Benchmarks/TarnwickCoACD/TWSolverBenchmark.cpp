// Solve time and hull count of the thirteen benchmark meshes at the Draft, Balanced and Precise presets, on one
// thread and on every hardware thread, through the solver's function table.
#include "TWBenchmarkMeshes.h"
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

const std::vector<TWBenchmark::FBenchmarkMesh>& Meshes()
{
	static const std::vector<TWBenchmark::FBenchmarkMesh> All = TWBenchmark::BuildGoldenMeshes();
	return All;
}

void SolveMesh(benchmark::State& State, size_t MeshIndex, const FPreset& Preset, int32 Threads)
{
	const TWBenchmark::FBenchmarkMesh& Mesh = Meshes()[MeshIndex];
	const tw_coacd::InputMesh Input{Mesh.Vertices.data(), static_cast<uint64>(Mesh.NumVertices()), Mesh.Indices.data(),
									static_cast<uint64>(Mesh.Indices.size() / 3)};
	TWBenchmark::FThreadParallelFor Host{Threads};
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
	State.counters["Threads"] = Threads;
}

const int Registered = []()
{
	const int32 AllThreads = static_cast<int32>(std::max(1u, std::thread::hardware_concurrency()));
	for (size_t MeshIndex = 0; MeshIndex < Meshes().size(); ++MeshIndex)
	{
		for (const FPreset& Preset : Presets)
		{
			for (const int32 Threads : {1, AllThreads})
			{
				const std::string Name =
					"CoACD/" + Meshes()[MeshIndex].Name + "/" + Preset.Name + "/threads:" + std::to_string(Threads);
				benchmark::RegisterBenchmark(Name.c_str(), [MeshIndex, &Preset, Threads](benchmark::State& State)
											 { SolveMesh(State, MeshIndex, Preset, Threads); })
					->Unit(benchmark::kMillisecond)
					->Iterations(1)
					->UseRealTime();
			}
		}
	}
	return 0;
}();
} // namespace
