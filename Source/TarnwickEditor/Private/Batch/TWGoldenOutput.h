// The golden-output run: each benchmark mesh solved with the Draft, Balanced and Precise presets directly through the
// registered CoACD backend, its prepared input and raw output hashed and compared with the table recorded by an
// earlier run of this build ("-Record"), every case written to Golden.csv. Log lines go to LogTarnwick. Game thread.
#pragma once

#include "CoreMinimal.h"
#include "Authoring/TWHullTypes.h"
#include "Core/Generation/TWCollisionResult.h"

struct FTWMesh;
struct FTWDecompositionSettings;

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

namespace TWBenchmark
{
// The table compiled into this build, built once per process.
TArrayView<const FTWRecordedGoldenCase> GetRecordedGoldenCases();

// The variant when set, else "Draft", "Balanced", "Precise" or "Turbo".
FString GetPresetLabel(const FTWGoldenCase& Case);
// ERROR, UNRECORDED, INPUT_CHANGED, MATCH or MISMATCH, first match wins.
FString GetResultLabel(const FTWGoldenCase& Case);

// FNV-1a over the vertex count, the vertices, the triangle count and the triangles, from the start value that the
// solver output hash uses.
uint64 HashInputMesh(const FTWMesh& Mesh);

// Prepares the whole mesh as a generation would and runs the registered CoACD backend on it: no fallback, budget or
// post-processing. OutInputHash stays 0 when the preparation fails.
FTWCollisionResult RunCoACDBackend(const FTWMesh& Mesh, const FTWDecompositionSettings& Settings, uint64& OutInputHash);

// Solves one mesh with one preset (and optional variant) and appends the case.
void SolveCase(TArray<FTWGoldenCase>& Cases, FName MeshName, const FTWMesh& Mesh, ETWQualityPreset Preset, const TCHAR* Variant);
// The cases whose mesh and preset label pass the filters (empty filters pass everything; entries compare ignoring
// case), meshes in name order, Draft, Balanced and Precise each, and RuntimeDemoBowl's "Smooth" variant.
TArray<FTWGoldenCase> SolveSelectedCases(const TArray<FString>& MeshFilter, const TArray<FString>& PresetFilter);

// The problems of one pass against the recorded table (a changed input hash is not one).
TArray<FString> CompareWithRecorded(const TArray<FTWGoldenCase>& Cases);
// The text of a new recorded table: a comment line, then one initializer line per case without an error.
FString WriteGoldenCasesTable(const TArray<FTWGoldenCase>& Cases);

// The whole run; 0 when every case passed (and, when recording, the table was written), 1 otherwise. A solver thread
// count above 0 overrides tw.CoACD.MaxThreads for the run.
int32 RunGoldenHashes(const TArray<FString>& MeshFilter, const TArray<FString>& PresetFilter, bool bRecord, int32 Passes,
					  const FString& OutputFolder, int32 SolverThreads);
} // namespace TWBenchmark
