/*
 * Turns a pass into a list of problem texts, and a recorded pass into initializer rows that a
 * later build can compile in as its table.
 */
#include "Batch/TWGoldenTable.h"

#include "HAL/PlatformMisc.h"
#include "Misc/DateTime.h"
#include "Misc/EngineVersion.h"

namespace TW::Benchmark
{
FString GetGoldenCompilerText()
{
	return FString::Printf(TEXT("GCC %d.%d.%d"), __GNUC__, __GNUC_MINOR__, __GNUC_PATCHLEVEL__);
}

TArray<FString> CompareWithRecorded(const TArray<FTWGoldenCase>& Cases)
{
	TArray<FString> Problems;
	for (const FTWGoldenCase& Case : Cases)
	{
		const FString Label = FString::Printf(TEXT("%s %s"), *Case.Mesh.ToString(), *GetPresetLabel(Case));
		// Uses the same order of checks as GetResultLabel, but a case with a changed input falls
		// through the branches and adds nothing, even if its hulls differ.
		if (!Case.Error.IsEmpty())
		{
			Problems.Add(FString::Printf(TEXT("%s: %s"), *Label, *Case.Error));
		}
		else if (!Case.Recorded)
		{
			Problems.Add(FString::Printf(TEXT("%s: no recorded result (%d hulls, hash %016llx)"), *Label, Case.Hulls,
										 static_cast<unsigned long long>(Case.OutputHash)));
		}
		else if (Case.InputHash == Case.Recorded->InputHash &&
				 (Case.OutputHash != Case.Recorded->OutputHash || Case.Hulls != Case.Recorded->Hulls))
		{
			Problems.Add(FString::Printf(TEXT("%s: %d hulls, hash %016llx; recorded %d hulls, %016llx"), *Label, Case.Hulls,
										 static_cast<unsigned long long>(Case.OutputHash), Case.Recorded->Hulls,
										 static_cast<unsigned long long>(Case.Recorded->OutputHash)));
		}
	}
	return Problems;
}

FString WriteGoldenCasesTable(const TArray<FTWGoldenCase>& Cases)
{
	FString Text = FString::Printf(TEXT("// Recorded by TWBenchmark -GoldenHashes -Record on %s (UTC), UE %s, %s, %s.\n"),
								   *FDateTime::UtcNow().ToString(TEXT("%Y-%m-%d %H:%M")),
								   *FEngineVersion::Current().ToString(EVersionComponent::Patch), *GetGoldenCompilerText(),
								   *FPlatformMisc::GetCPUBrand().TrimStartAndEnd());
	// Only the given cases can get a row, so a table recorded with filters lacks the meshes and
	// presets they left out.
	for (const FTWGoldenCase& Case : Cases)
	{
		if (!Case.Error.IsEmpty())
		{
			continue;
		}
		// The values must follow the field order of FTWRecordedGoldenCase, output hash before
		// input hash; swapped, they would still compile. The preset is written by GetPresetName,
		// because a label such as Smooth is not one of the presets.
		Text +=
			FString::Printf(TEXT("\t\t{TEXT(\"%s\"), ETWQualityPreset::%s, %d, 0x%016llxull, 0x%016llxull"),
							*Case.Mesh.ToString(), *GetPresetName(Case.Preset), Case.Hulls,
							static_cast<unsigned long long>(Case.OutputHash), static_cast<unsigned long long>(Case.InputHash));
		if (Case.Variant)
		{
			Text += FString::Printf(TEXT(", TEXT(\"%s\")"), Case.Variant);
		}
		Text += TEXT("},\n");
	}
	return Text;
}
} // namespace TW::Benchmark
