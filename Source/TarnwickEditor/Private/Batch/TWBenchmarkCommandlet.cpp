#include "Batch/TWBenchmarkCommandlet.h"

#include "Batch/TWGoldenOutput.h"
#include "Misc/Parse.h"
#include "Misc/Paths.h"
#include "TWLog.h"

namespace
{
TArray<FString> ParseList(const FString& Params, const TCHAR* Key)
{
	FString Text;
	TArray<FString> Entries;
	if (FParse::Value(*Params, Key, Text, false))
	{
		Text.ParseIntoArray(Entries, TEXT(","), true);
	}
	return Entries;
}
} // namespace

UTWBenchmarkCommandlet::UTWBenchmarkCommandlet(const FObjectInitializer& ObjectInitializer) : UCommandlet(ObjectInitializer)
{
	IsClient = false;
	IsServer = false;
	IsEditor = true;
	LogToConsole = true;
	HelpDescription = TEXT("Solves the benchmark meshes with the CoACD backend; compares them with the recorded golden table.");
	HelpUsage = TEXT("-run=TWBenchmark [-GoldenHashes [-Record]] [-Meshes=Cube,Chair] [-Presets=Draft,Smooth] [-Passes=N] "
					 "[-Output=<folder>] [-SolverThreads=N]");
}

int32 UTWBenchmarkCommandlet::Main(const FString& Params)
{
	const bool bGolden = FParse::Param(*Params, TEXT("GoldenHashes"));
	const bool bRecord = FParse::Param(*Params, TEXT("Record"));
	int32 Passes = 1;
	int32 SolverThreads = 0;
	FString Output = FPaths::Combine(FPaths::ProjectSavedDir(), TEXT("Benchmark"));
	FParse::Value(*Params, TEXT("Output="), Output);
	const bool bPassesGiven = FParse::Value(*Params, TEXT("Passes="), Passes);
	FParse::Value(*Params, TEXT("SolverThreads="), SolverThreads);
	if ((bRecord && !bGolden) || (bPassesGiven && Passes < 1) || SolverThreads < 0)
	{
		UE_LOG(LogTarnwick, Error, TEXT("Usage: %s"), *HelpUsage);
		return 2;
	}
	const TArray<FString> Meshes = ParseList(Params, TEXT("Meshes="));
	const TArray<FString> Presets = ParseList(Params, TEXT("Presets="));
	if (bGolden)
	{
		return TWBenchmark::RunGoldenHashes(Meshes, Presets, bRecord, Passes, Output, SolverThreads);
	}

	int32 Failed = 0;
	for (const FTWGoldenCase& Case : TWBenchmark::SolveSelectedCases(Meshes, Presets))
	{
		UE_LOG(LogTarnwick, Display, TEXT("TW_BENCHMARK: %s %s hulls=%d seconds=%.3f threads=%d/%d %s"),
			   *Case.Mesh.ToString(), *TWBenchmark::GetPresetLabel(Case), Case.Hulls, Case.WallSeconds, Case.SolverThreads,
			   Case.SolverThreadsUsed, *Case.Error);
		Failed += Case.Error.IsEmpty() ? 0 : 1;
	}
	return Failed == 0 ? 0 : 1;
}
