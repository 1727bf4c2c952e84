// The golden run's judgement of a pass against the recorded table, and the text of a new table for the next build.
#pragma once

#include "CoreMinimal.h"
#include "Batch/TWGoldenCase.h"

namespace TW::Benchmark
{
// The compiler of this build, where the engine would name its MSVC version.
FString GetGoldenCompilerText();

// The problems of one pass against the recorded table (a changed input hash is not one).
TArray<FString> CompareWithRecorded(const TArray<FTWGoldenCase>& Cases);
// The text of a new recorded table: a comment line, then one initializer line per case without an error.
FString WriteGoldenCasesTable(const TArray<FTWGoldenCase>& Cases);
} // namespace TW::Benchmark
