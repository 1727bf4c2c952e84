/*
 * Checks which settings each quality preset changes from the defaults, how the hull count warning
 * threshold is stored and which backends are offered without the GPU module. Expected presets are
 * built by editing default settings, so a new default value carries over to both sides, and only
 * an undocumented difference fails.
 */
#include "Core/Decomposition/TWDecompositionPresets.h"
#include "Core/Generation/TWHullCountWarning.h"
#include "Core/Generation/TWQualityPresets.h"
#include "UObject/Class.h"

#include <gtest/gtest.h>

namespace
{
bool SameSettings(const FTWDecompositionSettings& A, const FTWDecompositionSettings& B)
{
	// Compares the reflected properties of the struct, so a new property is covered automatically,
	// but a member without UPROPERTY would go unnoticed.
	return FTWDecompositionSettings::StaticStruct()->CompareScriptStruct(&A, &B);
}
} // namespace

TEST(TWQualityPresets, EachPresetDiffersFromTheDefaultsOnlyWhereDocumented)
{
	struct FCase
	{
		ETWQualityPreset Preset;
		void (*Expect)(FTWDecompositionSettings&);
	};
	// Balanced changes nothing, so it equals the defaults. The value 200 names no preset and also
	// gives the defaults.
	const FCase Cases[] = {
		{ETWQualityPreset::Draft,
		 [](FTWDecompositionSettings& S)
		 {
			 S.MaxHulls = 12;
			 S.Threshold = 0.1;
			 S.SampleResolution = 500;
			 S.SearchIterations = 20;
		 }},
		{ETWQualityPreset::Balanced, [](FTWDecompositionSettings&) {}},
		{ETWQualityPreset::Precise,
		 [](FTWDecompositionSettings& S)
		 {
			 S.MaxHulls = 64;
			 S.Threshold = 0.025;
			 S.SampleResolution = 500;
			 S.SearchDepth = 4;
		 }},
		{ETWQualityPreset::Turbo, [](FTWDecompositionSettings& S) { S.BackendName = TEXT("Vantor"); }},
		{ETWQualityPreset(200), [](FTWDecompositionSettings&) {}},
	};
	for (const FCase& Case : Cases)
	{
		FTWDecompositionSettings Expected;
		Case.Expect(Expected);
		EXPECT_TRUE(SameSettings(TW::MakePresetDecompositionSettings(Case.Preset), Expected)) << int32(Case.Preset);
	}
}

TEST(TWHullCountWarning, StoresTheLastValueWithNegativesAsZero)
{
	// The threshold outlives this test, so the old value is kept and put back at the end.
	const int32 Saved = TW::GetHullCountWarningThreshold();
	// Pairs of the value set and the value read back; -5 is stored as 0.
	const int32 Cases[][2] = {{10, 10}, {0, 0}, {-5, 0}, {1, 1}, {32, 32}};
	for (const auto& Case : Cases)
	{
		TW::SetHullCountWarningThreshold(Case[0]);
		EXPECT_EQ(TW::GetHullCountWarningThreshold(), Case[1]) << Case[0];
	}

	TW::SetHullCountWarningThreshold(Saved);
}

TEST(TWDecompositionPresets, AvailableBackendsAreTheBuiltInOnesInCatalogueOrderWithoutTheGpuBackend)
{
	const TArray<FName> Names = TW::DecompositionPresets::GetAvailableBackendNames();
	EXPECT_EQ(Names, (TArray<FName>{TEXT("CoACD"), TEXT("Native"), TEXT("Primitives"), TEXT("PrimitiveFirst")}));
	EXPECT_FALSE(Names.Contains(FName(TEXT("Vantor"))));
	// The backend of the default preset must be one that works without the GPU module.
	EXPECT_TRUE(Names.Contains(TW::MakePresetDecompositionSettings(ETWQualityPreset::Balanced).BackendName));
}
