/*
 * Solves benchmark cases from the command line and turns the outcome into an exit code. Main first
 * refuses misspelt switches, then reads the counts and filters, and solves only when every check
 * has passed, so a typing error costs no solver time. With -GoldenHashes the run and its exit code
 * belong to RunGoldenHashes; otherwise the selected cases are solved and logged, and one case with
 * an error makes the exit code 1. A refused command line gives 2.
 */
#include "Batch/TWBenchmarkCommandlet.h"

#include "Batch/TWBenchmarkMeshes.h"
#include "Batch/TWCommandLineSwitches.h"
#include "Batch/TWGoldenOutput.h"
#include "Misc/DefaultValueHelper.h"
#include "Misc/Parse.h"
#include "Misc/Paths.h"
#include "TWLog.h"

namespace
{
TArray<FString> ParseList(const FString& Params, const TCHAR* Key)
{
	FString Text;
	TArray<FString> Entries;
	// The false keeps the parser from stopping at a comma; otherwise "Cube,Chair" would come back
	// as "Cube" alone. An absent key leaves the list empty.
	if (FParse::Value(*Params, Key, Text, false))
	{
		// Empty pieces are dropped, so "Cube,,Chair" gives two entries and FindUnknownEntry never
		// meets an empty one.
		Text.ParseIntoArray(Entries, TEXT(","), true);
	}
	return Entries;
}

// Reads Key's whole number into Value when given; false with the reason when it is not a number from Min to Max.
bool ParseCount(const FString& Params, const TCHAR* Key, int32 Min, int32 Max, int32& Value, FString& OutError)
{
	FString Text;
	if (!FParse::Value(*Params, Key, Text))
	{
		// An absent switch is no error: Value keeps the default the caller put there.
		return true;
	}
	int64 Parsed = 0;
	// The range is tested while the number is still 64 bits wide, so 3000000000 is refused as too
	// large instead of wrapping when narrowed to int32.
	if (!FDefaultValueHelper::ParseInt64(Text, Parsed) || Parsed < Min || Parsed > Max)
	{
		// Key ends in '=', which LeftChop removes: "Passes=" is reported as "-Passes".
		OutError = FString::Printf(TEXT("-%s takes a whole number from %d to %d, not '%s'."), *FString(Key).LeftChop(1), Min, Max,
								   *Text);
		return false;
	}
	Value = int32(Parsed);
	return true;
}

// The first filter entry that names nothing the run could solve, or empty.
FString FindUnknownEntry(const TArray<FString>& Entries, const TArray<FString>& Names)
{
	for (const FString& Entry : Entries)
	{
		if (!Names.ContainsByPredicate([&Entry](const FString& Name) { return Name.Equals(Entry, ESearchCase::IgnoreCase); }))
		{
			return Entry;
		}
	}
	return FString();
}

// False with the reason when -Meshes or -Presets names a mesh or preset that does not exist.
bool CheckFilters(const TArray<FString>& Meshes, const TArray<FString>& Presets, FString& OutError)
{
	TArray<FString> MeshNames;
	// The names come from the built meshes themselves, so a mesh added to the golden set is
	// accepted here without a second list to maintain.
	for (const TPair<FName, FTWMesh>& Entry : TW::Benchmark::BuildGoldenMeshes())
	{
		MeshNames.Add(Entry.Key.ToString());
	}
	const TArray<FString> PresetNames = {TEXT("Draft"), TEXT("Balanced"), TEXT("Precise"), TEXT("Smooth")};
	if (const FString Unknown = FindUnknownEntry(Meshes, MeshNames); !Unknown.IsEmpty())
	{
		OutError = FString::Printf(TEXT("Unknown benchmark mesh '%s'. The meshes are %s."), *Unknown,
								   *FString::Join(MeshNames, TEXT(", ")));
		return false;
	}
	if (const FString Unknown = FindUnknownEntry(Presets, PresetNames); !Unknown.IsEmpty())
	{
		OutError = FString::Printf(TEXT("Unknown benchmark preset '%s'. The presets are %s."), *Unknown,
								   *FString::Join(PresetNames, TEXT(", ")));
		return false;
	}
	return true;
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
	// A switch read below must be listed here too, or CheckSwitches would refuse it or report it
	// as ignored.
	static const TCHAR* const Switches[] = {TEXT("GoldenHashes"), TEXT("Record"), TEXT("Meshes"),		TEXT("Presets"),
											TEXT("Passes"),		  TEXT("Output"), TEXT("SolverThreads")};
	FString Error;
	if (!TW::CheckSwitches(Params, Switches, Error))
	{
		UE_LOG(LogTarnwick, Error, TEXT("%s"), *Error);
		UE_LOG(LogTarnwick, Error, TEXT("Usage: %s"), *HelpUsage);
		return 2;
	}
	const bool bGolden = FParse::Param(*Params, TEXT("GoldenHashes"));
	const bool bRecord = FParse::Param(*Params, TEXT("Record"));
	int32 Passes = 1;
	int32 SolverThreads = 0;
	FString Output = FPaths::Combine(FPaths::ProjectSavedDir(), TEXT("Benchmark"));
	FParse::Value(*Params, TEXT("Output="), Output);
	const TArray<FString> Meshes = ParseList(Params, TEXT("Meshes="));
	const TArray<FString> Presets = ParseList(Params, TEXT("Presets="));
	// The checks stop at the first failure, so Error holds the reason for that one.
	if (!ParseCount(Params, TEXT("Passes="), 1, 10000, Passes, Error) ||
		!ParseCount(Params, TEXT("SolverThreads="), 0, 64, SolverThreads, Error) || !CheckFilters(Meshes, Presets, Error))
	{
		UE_LOG(LogTarnwick, Error, TEXT("%s"), *Error);
		UE_LOG(LogTarnwick, Error, TEXT("Usage: %s"), *HelpUsage);
		return 2;
	}
	// Recording is a mode of the golden run, so -Record alone is refused rather than running a
	// plain benchmark.
	if (bRecord && !bGolden)
	{
		UE_LOG(LogTarnwick, Error, TEXT("Usage: %s"), *HelpUsage);
		return 2;
	}
	if (bGolden)
	{
		return TW::Benchmark::RunGoldenHashes(Meshes, Presets, bRecord, Passes, Output, SolverThreads);
	}

	int32 Failed = 0;
	for (const FTWGoldenCase& Case : TW::Benchmark::SolveSelectedCases(Meshes, Presets))
	{
		UE_LOG(LogTarnwick, Display, TEXT("TW_BENCHMARK: %s %s hulls=%d seconds=%.3f threads=%d/%d %s"), *Case.Mesh.ToString(),
			   *TW::Benchmark::GetPresetLabel(Case), Case.Hulls, Case.WallSeconds, Case.SolverThreads, Case.SolverThreadsUsed,
			   *Case.Error);
		// A failed case is counted and the loop goes on, so the log still shows the remaining
		// cases.
		Failed += Case.Error.IsEmpty() ? 0 : 1;
	}
	return Failed == 0 ? 0 : 1;
}
