// The lines of Golden.csv: one header, one line per solved case and pass, in the header's column order.
#pragma once

#include "CoreMinimal.h"
#include "Batch/TWGoldenCase.h"

namespace TW::Benchmark
{
// The header line, ended by a line feed.
FString GetGoldenCsvHeader();
// One case of one pass, ended by a line feed; the error quoted, the recorded columns empty without a recorded row.
FString MakeGoldenCsvLine(int32 Pass, const FTWGoldenCase& Case);
} // namespace TW::Benchmark
