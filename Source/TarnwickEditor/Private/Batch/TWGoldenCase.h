// The records of the golden-output run: one row of the recorded table compiled into this build, one solved case,
// and their labels.
#pragma once

#include "CoreMinimal.h"
#include "Authoring/TWHullTypes.h"

// One row of the recorded table (static data compiled in from TWGoldenOutputCases.inl).
struct FTWRecordedGoldenCase
{
	const TCHAR* Mesh;
	ETWQualityPreset Preset;
	int32 Hulls;
	uint64 OutputHash;
	uint64 InputHash;
	const TCHAR* Variant = nullptr;
};

// One solved case.
struct FTWGoldenCase
{
	FName Mesh;
	ETWQualityPreset Preset = ETWQualityPreset::Balanced;
	const TCHAR* Variant = nullptr;
	int32 Hulls = 0;
	int32 Vertices = 0; // sum of the hulls' vertex counts
	uint64 OutputHash = 0;
	uint64 InputHash = 0;
	double WallSeconds = 0.0;
	double ThreadSeconds = -1.0;  // ThreadCycles over the time-stamp counter rate; -1 until solved
	uint64 ThreadCycles = 0;	  // the solving thread's CPU time in time-stamp counter ticks (FPlatformTime)
	double ProcessSeconds = -1.0; // CPU seconds of the whole process; -1 until solved
	int32 SolverThreads = 0;
	int32 SolverThreadsUsed = 0;
	FString Error;
	const FTWRecordedGoldenCase* Recorded = nullptr;
};

namespace TW::Benchmark
{
// The table compiled into this build, built once per process.
TArrayView<const FTWRecordedGoldenCase> GetRecordedGoldenCases();
// The first recorded row of that mesh, preset and variant (both none, or equal text), or null.
const FTWRecordedGoldenCase* FindRecordedGoldenCase(FName MeshName, ETWQualityPreset Preset, const TCHAR* Variant);

// "Draft", "Balanced", "Precise" or "Turbo".
FString GetPresetName(ETWQualityPreset Preset);
// The variant when set, else the preset's name.
FString GetPresetLabel(const FTWGoldenCase& Case);
// ERROR, UNRECORDED, INPUT_CHANGED, MATCH or MISMATCH, first match wins.
FString GetResultLabel(const FTWGoldenCase& Case);
} // namespace TW::Benchmark
