// UTWBenchmarkCommandlet: `-run=TWBenchmark` solves the benchmark meshes with the Draft, Balanced and Precise presets
// through the registered CoACD backend. With -GoldenHashes it runs the golden-output comparison (exit 0 only when
// every case matches the recorded table) and with -Record also writes a new table fragment; without it, it times the
// same cases once and reports hulls and seconds. Its usage text (HelpUsage) lists the parameters.
#pragma once

#include "CoreMinimal.h"
#include "Commandlets/Commandlet.h"

#include "TWBenchmarkCommandlet.generated.h"

UCLASS(Transient)
class TARNWICKEDITOR_API UTWBenchmarkCommandlet : public UCommandlet
{
	GENERATED_BODY()

public:
	explicit UTWBenchmarkCommandlet(const FObjectInitializer& ObjectInitializer);

	int32 Main(const FString& Params) override;
};
