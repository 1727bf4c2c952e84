// The decomposition settings of each quality preset, built from the defaults of FTWDecompositionSettings.
#pragma once

#include "CoreMinimal.h"
#include "Authoring/TWDecompositionSettings.h"
#include "Authoring/TWHullTypes.h"

namespace TW
{
// Draft: MaxHulls 12, Threshold 0.1, SampleResolution 500, SearchIterations 20. Precise: MaxHulls 64, Threshold 0.025,
// SampleResolution 500, SearchDepth 4. Turbo: BackendName Vantor. Balanced and any other value: the defaults.
TARNWICKEDITOR_API FTWDecompositionSettings MakePresetDecompositionSettings(ETWQualityPreset Preset);
} // namespace TW
