/*
 * Builds the header and the case lines of Golden.csv, whose 17 columns must keep the same order in
 * both functions.
 */
#include "Batch/TWGoldenCsv.h"

#include "Batch/TWCsvField.h"

namespace TW::Benchmark
{
namespace
{
// Sixteen digits with leading zeros, so 42 becomes 000000000000002a.
FString GoldenCsvHex(uint64 Value)
{
	return FString::Printf(TEXT("%016llx"), static_cast<unsigned long long>(Value));
}
} // namespace

FString GetGoldenCsvHeader()
{
	return TEXT("Pass,Mesh,Preset,Hulls,Vertices,Hash,InputHash,ExpectedHulls,ExpectedHash,Result,WallSeconds,"
				"ThreadSeconds,ThreadCycles,Error,SolverThreads,SolverThreadsUsed,ProcessSeconds\n");
}

FString MakeGoldenCsvLine(int32 Pass, const FTWGoldenCase& Case)
{
	FString Line = FString::Printf(TEXT("%d,%s,%s,%d,%d,%s,%s,"), Pass, *Case.Mesh.ToString(), *GetPresetLabel(Case), Case.Hulls,
								   Case.Vertices, *GoldenCsvHex(Case.OutputHash), *GoldenCsvHex(Case.InputHash));
	if (Case.Recorded)
	{
		Line += FString::Printf(TEXT("%d,%s"), Case.Recorded->Hulls, *GoldenCsvHex(Case.Recorded->OutputHash));
	}
	else
	{
		// One comma here, with those before and after it, leaves ExpectedHulls and ExpectedHash
		// empty and keeps Result in column 10.
		Line += TEXT(",");
	}
	// The label is rewritten for the file, for example INPUT_CHANGED to input-changed.
	Line +=
		FString::Printf(TEXT(",%s,%.6f,%.6f,%llu,%s,%d,%d,%.6f\n"), *GetResultLabel(Case).ToLower().Replace(TEXT("_"), TEXT("-")),
						Case.WallSeconds, Case.ThreadSeconds, static_cast<unsigned long long>(Case.ThreadCycles),
						*TW::QuoteCsvField(Case.Error), Case.SolverThreads, Case.SolverThreadsUsed, Case.ProcessSeconds);
	return Line;
}
} // namespace TW::Benchmark
