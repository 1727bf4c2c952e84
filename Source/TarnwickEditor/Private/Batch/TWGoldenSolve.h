// Solving the golden cases: each benchmark mesh prepared as a generation would prepare it and run through the
// registered CoACD backend alone, timed by wall clock, thread and process CPU time, its input and output hashed, and
// logged as a TW_GOLDEN line to LogTarnwick. Game thread.
#pragma once

#include "CoreMinimal.h"
#include "Batch/TWGoldenCase.h"
#include "Core/Generation/TWCollisionResult.h"

struct FTWMesh;
struct FTWDecompositionSettings;

namespace TW::Benchmark
{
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
} // namespace TW::Benchmark
