// The golden-output run: each benchmark mesh solved with the Draft, Balanced and Precise presets directly through the
// registered CoACD backend, its prepared input and raw output hashed and compared with the table recorded by an
// earlier run of this build ("-Record"), every case written to Golden.csv. Log lines go to LogTarnwick. Game thread.
#pragma once

#include "CoreMinimal.h"
#include "Batch/TWGoldenCase.h"
#include "Batch/TWGoldenSolve.h"
#include "Batch/TWGoldenTable.h"

namespace TW::Benchmark
{
// The whole run; 0 when every case passed (and, when recording, the table was written), 1 otherwise. A solver thread
// count above 0 overrides tw.CoACD.MaxThreads for the run.
int32 RunGoldenHashes(const TArray<FString>& MeshFilter, const TArray<FString>& PresetFilter, bool bRecord, int32 Passes,
					  const FString& OutputFolder, int32 SolverThreads);
} // namespace TW::Benchmark
