/*
 * Looks up the recorded row for a solved case and labels cases for the log and Golden.csv, with
 * the rows held in a static array so that the pointers cases keep in Recorded stay valid.
 */
#include "Batch/TWGoldenCase.h"

namespace TW::Benchmark
{
TArrayView<const FTWRecordedGoldenCase> GetRecordedGoldenCases()
{
	static const TArray<FTWRecordedGoldenCase> Cases = {
#include "TWGoldenOutputCases.inl"
	};
	return Cases;
}

const FTWRecordedGoldenCase* FindRecordedGoldenCase(FName MeshName, ETWQualityPreset Preset, const TCHAR* Variant)
{
	for (const FTWRecordedGoldenCase& Row : GetRecordedGoldenCases())
	{
		// FName equality ignores case and Strcmp does not, so the mesh name matches in any case
		// but the variant only exactly.
		const bool bSameVariant = (Row.Variant == nullptr && Variant == nullptr) ||
								  (Row.Variant && Variant && FCString::Strcmp(Row.Variant, Variant) == 0);
		if (Row.Preset == Preset && bSameVariant && FName(Row.Mesh) == MeshName)
		{
			return &Row;
		}
	}
	return nullptr;
}

FString GetPresetName(ETWQualityPreset Preset)
{
	switch (Preset)
	{
		case ETWQualityPreset::Draft:
			return TEXT("Draft");
		case ETWQualityPreset::Balanced:
			return TEXT("Balanced");
		case ETWQualityPreset::Precise:
			return TEXT("Precise");
		case ETWQualityPreset::Turbo:
			return TEXT("Turbo");
	}
	return TEXT("Balanced");
}

FString GetPresetLabel(const FTWGoldenCase& Case)
{
	return Case.Variant ? FString(Case.Variant) : GetPresetName(Case.Preset);
}

FString GetResultLabel(const FTWGoldenCase& Case)
{
	if (!Case.Error.IsEmpty())
	{
		return TEXT("ERROR");
	}
	if (!Case.Recorded)
	{
		return TEXT("UNRECORDED");
	}
	// Comes before the output check, so a changed input reads INPUT_CHANGED even when the hulls or
	// the output hash differ too.
	if (Case.InputHash != Case.Recorded->InputHash)
	{
		return TEXT("INPUT_CHANGED");
	}
	if (Case.OutputHash == Case.Recorded->OutputHash && Case.Hulls == Case.Recorded->Hulls)
	{
		return TEXT("MATCH");
	}
	return TEXT("MISMATCH");
}
} // namespace TW::Benchmark
