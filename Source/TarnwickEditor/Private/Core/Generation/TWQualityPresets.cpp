/*
 * Starts from the defaults of FTWDecompositionSettings and overwrites just the fields a preset
 * changes, so Draft keeps the default SearchDepth, Turbo changes the backend alone, and a preset
 * without a case gets plain defaults.
 */
#include "Core/Generation/TWQualityPresets.h"

#include "Core/Generation/TWBackendNames.h"

namespace TW
{
FTWDecompositionSettings MakePresetDecompositionSettings(ETWQualityPreset Preset)
{
	FTWDecompositionSettings Settings;
	switch (Preset)
	{
		case ETWQualityPreset::Draft:
			Settings.MaxHulls = 12;
			Settings.Threshold = 0.1;
			Settings.SampleResolution = 500;
			Settings.SearchIterations = 20;
			break;
		case ETWQualityPreset::Precise:
			Settings.MaxHulls = 64;
			Settings.Threshold = 0.025;
			Settings.SampleResolution = 500;
			Settings.SearchDepth = 4;
			break;
		case ETWQualityPreset::Turbo:
			Settings.BackendName = FName(TW::VantorBackendName);
			break;
		default:
			break;
	}
	return Settings;
}
} // namespace TW
