// Time and element count of TW::GenerateCollision per backend, benchmark mesh, preset and solver thread count, and
// the latency of a cancel that another thread sends to a running CoACD solve.
#include "Async/TaskGraphInterfaces.h"
#include "Batch/TWBenchmarkMeshes.h"
#include "Core/Decomposition/TWCoACDBinding.h"
#include "Core/Decomposition/TWGenerateCollision.h"
#include "Core/Generation/TWQualityPresets.h"
#include "HAL/IConsoleManager.h"
#include "HAL/PlatformTime.h"
#include "TWCancellationToken.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

namespace
{
const TMap<FName, FTWMesh>& Meshes()
{
	// Built on the first call, which comes from the registration below, then shared by all runs so
	// that mesh building stays out of their timings.
	static const TMap<FName, FTWMesh> All = TW::Benchmark::BuildGoldenMeshes();
	return All;
}

void PrepareHost()
{
	static const bool bReady = []()
	{
		FTaskGraphInterface::Startup(7, 3);
		return TW::LoadCoACDModule();
	}();
	(void)bReady;
}

// The console variable is process-wide and keeps its value after a benchmark ends, so each
// benchmark sets it before its first solve.
void SetSolverThreads(int32 Threads)
{
	IConsoleManager::Get().FindConsoleVariable(TEXT("tw.CoACD.MaxThreads"))->Set(Threads);
}

void Generate(benchmark::State& State, FName Backend, FName Mesh, ETWQualityPreset Preset, int32 Threads)
{
	PrepareHost();
	SetSolverThreads(Threads);
	FTWDecompositionSettings Settings = TW::MakePresetDecompositionSettings(Preset);
	Settings.BackendName = Backend;
	// Declared outside the loop because the error check and the counters read the last iteration's
	// result once timing has stopped.
	FTWCollisionResult Result;
	for (auto _ : State)
	{
		Result = TW::GenerateCollision(Meshes()[Mesh], TArray<int32>(), Settings, FTWCancellationToken(),
									   FTWGenerationProgress());
	}
	if (!Result.Error.IsEmpty())
	{
		State.SkipWithError(TCHAR_TO_UTF8(*Result.Error));
	}
	State.counters["Hulls"] = Result.Shapes.Num();
	State.counters["SolverThreads"] = Result.SolverThreads;
}

// Starts a Precise solve of the demo bowl, cancels it after Delay seconds and measures how long the solve takes to
// return after the cancel.
void CancelLatency(benchmark::State& State)
{
	PrepareHost();
	SetSolverThreads(8);
	FTWDecompositionSettings Settings = TW::MakePresetDecompositionSettings(ETWQualityPreset::Precise);
	double Worst = 0.0;
	for (auto _ : State)
	{
		// A token per iteration keeps one iteration's cancel from reaching the next solve.
		const FTWCancellationToken Token;
		std::atomic<double> CancelledAt{0.0};
		std::thread Canceller(
			[&Token, &CancelledAt]()
			{
				std::this_thread::sleep_for(std::chrono::milliseconds(300));
				// Stamped before Cancel, so the latency includes the call itself and a solve
				// stopped by it finds the time already stored.
				CancelledAt = FPlatformTime::Seconds();
				Token.Cancel();
			});
		const FTWCollisionResult Result = TW::GenerateCollision(Meshes()[FName(TEXT("RuntimeDemoBowl"))], TArray<int32>(),
																Settings, Token, FTWGenerationProgress());
		// Read before the join, so waiting for the cancelling thread does not count as latency.
		const double Returned = FPlatformTime::Seconds();
		// Must come before the break below: destroying a std::thread that is still joinable ends
		// the process.
		Canceller.join();
		// A solve that ends by itself has no latency to measure: returning at 200 ms against a
		// cancel at 300 ms would give -100 ms.
		if (!Result.bCancelled)
		{
			State.SkipWithError("the solve finished before the cancel");
			break;
		}
		const double Latency = Returned - CancelledAt.load();
		Worst = std::max(Worst, Latency);
		// Reports only the latency, as UseManualTime below expects, so the 300 ms wait is left
		// out; a return at 350 ms counts as about 50 ms.
		State.SetIterationTime(Latency);
	}
	State.counters["WorstLatencyMs"] = Worst * 1000.0;
}

// Initialising this constant registers the benchmarks, which lets their names come from the mesh
// map's keys instead of a fixed list.
const int Registered = []()
{
	const FName Backends[] = {TEXT("CoACD"), TEXT("Native"), TEXT("Primitives"), TEXT("PrimitiveFirst")};
	const std::pair<ETWQualityPreset, const char*> Presets[] = {
		{ETWQualityPreset::Draft, "Draft"}, {ETWQualityPreset::Balanced, "Balanced"}, {ETWQualityPreset::Precise, "Precise"}};
	TArray<FName> Names;
	Meshes().GetKeys(Names);
	for (const FName& Backend : Backends)
	{
		for (const FName& Mesh : Names)
		{
			for (const auto& [Preset, PresetName] : Presets)
			{
				// Four backends, three presets and two thread counts make 24 benchmarks per mesh,
				// with names such as Generate/Native/, the mesh name, then /Draft/threads:8.
				for (const int32 Threads : {1, 8})
				{
					const std::string Name = std::string("Generate/") + TCHAR_TO_UTF8(*Backend.ToString()) + "/" +
											 TCHAR_TO_UTF8(*Mesh.ToString()) + "/" + PresetName + "/threads:" +
											 std::to_string(Threads);
					// Captured by value because the benchmark runs after these loops have ended;
					// Preset needs an init-capture since it is a structured binding.
					benchmark::RegisterBenchmark(Name.c_str(), [Backend, Mesh, Preset = Preset, Threads](benchmark::State& State)
												 { Generate(State, Backend, Mesh, Preset, Threads); })
						->Unit(benchmark::kMillisecond)
						->Iterations(1)
						->UseRealTime();
				}
			}
		}
	}
	benchmark::RegisterBenchmark("CancelLatency/CoACD/RuntimeDemoBowl/Precise", &CancelLatency)
		->Unit(benchmark::kMillisecond)
		->Iterations(5)
		->UseManualTime();
	return 0;
}();
} // namespace
