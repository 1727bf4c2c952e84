#include "Core/Decomposition/TWDecompositionBackendRegistry.h"
#include "Core/Decomposition/TWDecompositionPresets.h"
#include "Core/Generation/TWGpuBackendModule.h"
#include "Modules/ModuleManager.h"

#include <gtest/gtest.h>

namespace
{
FString Str(const FText& Text)
{
	return Text.ToString();
}

// A GPU module that is loaded but reports its backend unavailable.
class FTestGpuModule final : public ITWGpuBackendModule
{
public:
	FName GetBackendName() const override { return TEXT("Vantor"); }
	// The catalogue places this sentence between "Unavailable. " and the line about falling back
	// to CoACD. The name argument is ignored, so the same text comes back whichever backend is
	// asked about.
	FString GetBackendStatus(FName) const override { return TEXT("No CUDA device was found."); }
};
} // namespace

TEST(TWBackendCatalogue, OptionsTextsAndFlagsWithoutTheGpuModule)
{
	const TArray<FTWBackendOption> Options = TW::DecompositionPresets::GetBackendOptions();
	struct FCase
	{
		const TCHAR* Name;
		const TCHAR* DisplayName;
		bool bAvailable;
		bool bIsGpu;
		const TCHAR* Tooltip;
	};
	// Row order is part of the check, because row N is compared with option N of the catalogue.
	const FCase Cases[] = {
		{TEXT("CoACD"), TEXT("CoACD"), true, false, TEXT("Algorithm used to split the mesh into convex hulls.")},
		{TEXT("Native"), TEXT("Native Unreal"), true, false, TEXT("Algorithm used to split the mesh into convex hulls.")},
		{TEXT("Primitives"), TEXT("Primitive Decomposition"), true, false,
		 TEXT("Algorithm used to split the mesh into convex hulls.")},
		{TEXT("PrimitiveFirst"), TEXT("Primitives First, CoACD Residuals"), true, false,
		 TEXT("Algorithm used to split the mesh into convex hulls.")},
		{TEXT("Vantor"), TEXT("Vantor (NVIDIA GPU)"), false, true,
		 TEXT("Unavailable. Needs a CUDA-capable NVIDIA GPU. Generation falls back to CoACD.")},
	};
	// Stops the test on a wrong count, since the loop below indexes Options up to 4.
	ASSERT_EQ(Options.Num(), 5);
	for (int32 Index = 0; Index < 5; ++Index)
	{
		const FCase& Case = Cases[Index];
		const FTWBackendOption& Option = Options[Index];
		EXPECT_EQ(Option.Name, FName(Case.Name));
		EXPECT_EQ(Str(Option.DisplayName), Case.DisplayName);
		// Registered and available share one expected value: with no GPU module, Vantor is
		// neither, and the four others are both.
		EXPECT_EQ(Option.bRegistered, Case.bAvailable);
		EXPECT_EQ(Option.bAvailable, Case.bAvailable);
		EXPECT_EQ(Option.bIsGpu, Case.bIsGpu);
		// The option's own tooltip is filled only for an unavailable backend. GetBackendTooltip
		// then supplies the general sentence when that field is empty, which is why the table
		// still has a text for CoACD.
		EXPECT_EQ(Option.Tooltip.IsEmpty(), Case.bAvailable) << Case.Name;
		EXPECT_EQ(Str(TW::DecompositionPresets::GetBackendTooltip(Option)), Case.Tooltip);
		EXPECT_EQ(Str(TW::DecompositionPresets::GetBackendDisplayName(Case.Name)), Case.DisplayName);
	}
	EXPECT_EQ(TW::DecompositionPresets::GetAvailableBackendNames(),
			  (TArray<FName>{TEXT("CoACD"), TEXT("Native"), TEXT("Primitives"), TEXT("PrimitiveFirst")}));
	// An unknown name gives an unset optional instead of a default option, while the display name
	// falls back to the name itself, so a settings value with no catalogue entry can still be
	// shown.
	EXPECT_FALSE(TW::DecompositionPresets::FindBackendOption(TEXT("NoSuchBackend")).IsSet());
	EXPECT_EQ(Str(TW::DecompositionPresets::GetBackendDisplayName(TEXT("NoSuchBackend"))), TEXT("NoSuchBackend"));
	EXPECT_EQ(Str(TW::DecompositionPresets::GetBackendDisplayName(NAME_None)), TEXT("None"));
	// Known names include Vantor although it is unavailable; the available names above leave it
	// out.
	EXPECT_EQ(TW::DecompositionPresets::GetKnownBackendNames(),
			  (TArray<FName>{TEXT("CoACD"), TEXT("Native"), TEXT("Primitives"), TEXT("PrimitiveFirst"), TEXT("Vantor")}));
	EXPECT_EQ(TW::DecompositionPresets::GetTurboBackendName(), FName(TEXT("Vantor")));
}

TEST(TWBackendCatalogue, TheGpuStatusComesOnlyFromALoadedModule)
{
	FModuleManager& Modules = FModuleManager::Get();
	// Registering only stores the factory. The module object is created when LoadModule runs, and
	// the module manager owns it from then on.
	Modules.RegisterStaticallyLinkedModule(TEXT("TarnwickGPU"), []() -> IModuleInterface* { return new FTestGpuModule(); });
	// The checks that follow mean something only while the module is registered but not loaded, so
	// a module loaded earlier ends the test here.
	ASSERT_FALSE(Modules.IsModuleLoaded(TEXT("TarnwickGPU")));
	EXPECT_EQ(Str(TW::DecompositionPresets::DescribeBackend(TEXT("Vantor")).Tooltip),
			  TEXT("Unavailable. Needs a CUDA-capable NVIDIA GPU. Generation falls back to CoACD."))
		<< "a module that is not loaded is not asked";
	EXPECT_FALSE(Modules.IsModuleLoaded(TEXT("TarnwickGPU"))) << "the catalogue never loads the module";

	// From here the same query finds a loaded module, and its status replaces the general "Needs a
	// CUDA-capable NVIDIA GPU." sentence.
	ASSERT_NE(Modules.LoadModule(TEXT("TarnwickGPU")), nullptr);
	const FTWBackendOption Vantor = TW::DecompositionPresets::DescribeBackend(TEXT("Vantor"));
	EXPECT_EQ(Str(Vantor.Tooltip), TEXT("Unavailable. No CUDA device was found.\nGeneration falls back to CoACD."));
	// A loaded module does not make the backend available; it only gives a more exact reason.
	EXPECT_FALSE(Vantor.bAvailable);
	// The test module answers for every name, so a catalogue that also asked it about CoACD would
	// show the CUDA text here.
	EXPECT_TRUE(Str(TW::DecompositionPresets::DescribeBackend(TEXT("CoACD")).Tooltip).IsEmpty());
	// Puts the process-wide state back to not loaded for tests that run later; the registration
	// itself stays.
	Modules.UnloadModule(TEXT("TarnwickGPU"));
}

TEST(TWBackendCatalogue, PresetTextsAndTheirTextFormWordForWord)
{
	struct FCase
	{
		ETWQualityPreset Preset;
		const TCHAR* Name;
		const TCHAR* Tooltip;
		const TCHAR* Values;
	};
	// Turbo has the same five numbers as Balanced and differs only in BackendName. The text form
	// lists just these six fields, so values such as Seed do not appear in it.
	const FCase Cases[] = {
		{ETWQualityPreset::Draft, TEXT("Draft"), TEXT("Fast and coarse. Fewer hulls and a lower sample resolution."),
		 TEXT("(BackendName=\"CoACD\",Threshold=0.1,MaxHulls=12,SampleResolution=500,SearchIterations=20,SearchDepth=3)")},
		{ETWQualityPreset::Balanced, TEXT("Balanced"), TEXT("Default quality for most meshes."),
		 TEXT("(BackendName=\"CoACD\",Threshold=0.05,MaxHulls=32,SampleResolution=2000,SearchIterations=60,SearchDepth=3)")},
		{ETWQualityPreset::Precise, TEXT("Precise"),
		 TEXT("Slow and tight. A finer threshold, a deeper search and a larger hull budget."),
		 TEXT("(BackendName=\"CoACD\",Threshold=0.025,MaxHulls=64,SampleResolution=500,SearchIterations=60,SearchDepth=4)")},
		{ETWQualityPreset::Turbo, TEXT("Turbo (GPU)"),
		 TEXT("Balanced quality on the GPU with Vantor. Needs an NVIDIA GPU and falls back to CoACD without one."),
		 TEXT("(BackendName=\"Vantor\",Threshold=0.05,MaxHulls=32,SampleResolution=2000,SearchIterations=60,SearchDepth=3)")},
	};
	EXPECT_EQ(TW::DecompositionPresets::GetPresets(),
			  (TArray<ETWQualityPreset>{ETWQualityPreset::Draft, ETWQualityPreset::Balanced, ETWQualityPreset::Precise,
										ETWQualityPreset::Turbo}));
	for (const FCase& Case : Cases)
	{
		EXPECT_EQ(Str(TW::DecompositionPresets::GetPresetDisplayName(Case.Preset)), Case.Name);
		EXPECT_EQ(Str(TW::DecompositionPresets::GetPresetTooltip(Case.Preset)), Case.Tooltip);
		const FTWDecompositionSettings Settings = TW::MakePresetDecompositionSettings(Case.Preset);
		EXPECT_EQ(TW::DecompositionPresets::FormatPresetValues(Settings), Case.Values);
		// Closes the circle from preset to settings and back. Turbo must return as Turbo here,
		// although its numbers equal those of Balanced.
		const TOptional<ETWQualityPreset> Match = TW::DecompositionPresets::FindMatchingPreset(Settings);
		// The optional is dereferenced on the next line, so an unset one has to end the test
		// first.
		ASSERT_TRUE(Match.IsSet()) << Case.Name;
		EXPECT_EQ(*Match, Case.Preset);
	}
	// A value outside the presets listed above yields empty text, not the text of some default
	// preset.
	EXPECT_TRUE(Str(TW::DecompositionPresets::GetPresetDisplayName(static_cast<ETWQualityPreset>(9))).IsEmpty());
	EXPECT_TRUE(Str(TW::DecompositionPresets::GetPresetTooltip(static_cast<ETWQualityPreset>(9))).IsEmpty());
}

TEST(TWBackendCatalogue, MatchingComparesFiveNumbersAndTurboOnlyByItsBackend)
{
	using TW::DecompositionPresets::FindMatchingPreset;
	FTWDecompositionSettings Settings;
	// The argument of Get is returned when nothing matched, so it is chosen to differ from the
	// expected preset; otherwise a missing match would pass unnoticed. Default settings count as
	// Balanced.
	EXPECT_EQ(FindMatchingPreset(Settings).Get(ETWQualityPreset::Turbo), ETWQualityPreset::Balanced);
	// The threshold is compared with a tolerance: 0.05 + 5e-10 still matches Balanced, while a
	// further 1e-7 brings the difference to about 1.005e-7 and the match is lost.
	Settings.Threshold += 5e-10;
	EXPECT_EQ(FindMatchingPreset(Settings).Get(ETWQualityPreset::Turbo), ETWQualityPreset::Balanced);
	Settings.Threshold += 1e-7;
	EXPECT_FALSE(FindMatchingPreset(Settings).IsSet());

	// Native with Draft's numbers is still Draft. The backend matters only when it is the GPU one,
	// and Seed and MaxVertices take no part in matching.
	FTWDecompositionSettings NativeDraft = TW::MakePresetDecompositionSettings(ETWQualityPreset::Draft);
	NativeDraft.BackendName = TEXT("Native");
	NativeDraft.Seed = 99;
	NativeDraft.MaxVertices = 8;
	EXPECT_EQ(FindMatchingPreset(NativeDraft).Get(ETWQualityPreset::Turbo), ETWQualityPreset::Draft);

	// Copies Draft's numbers, such as 12 hulls. With the Vantor backend only Turbo is a candidate,
	// and Turbo has 32 hulls, so nothing matches.
	FTWDecompositionSettings VantorDraft = NativeDraft;
	VantorDraft.BackendName = TEXT("Vantor");
	EXPECT_FALSE(FindMatchingPreset(VantorDraft).IsSet()) << "GPU settings match Turbo or nothing";
	FTWDecompositionSettings VantorBalanced;
	VantorBalanced.BackendName = TEXT("Vantor");
	EXPECT_EQ(FindMatchingPreset(VantorBalanced).Get(ETWQualityPreset::Draft), ETWQualityPreset::Turbo);
}

TEST(TWBackendCatalogue, ApplyingAPresetKeepsTheBackendUnlessSwitchingToOrFromTurbo)
{
	using TW::DecompositionPresets::ApplyPreset;
	// Sets fields that no preset covers to unusual values, so that losing them while applying a
	// preset becomes visible.
	FTWDecompositionSettings Native;
	Native.BackendName = TEXT("Native");
	Native.Seed = 7;
	Native.MaxVertices = 16;
	Native.bProtectWalkableClearance = true;

	const FTWDecompositionSettings ToTurbo = ApplyPreset(Native, ETWQualityPreset::Turbo);
	EXPECT_EQ(ToTurbo.BackendName, FName(TEXT("Vantor")));
	EXPECT_EQ(ToTurbo.Seed, 7);
	EXPECT_EQ(ToTurbo.MaxVertices, 16);
	EXPECT_TRUE(ToTurbo.bProtectWalkableClearance);
	// MatchesPreset ignores the backend: these settings name Vantor and the Balanced preset names
	// CoACD, yet their numbers agree.
	EXPECT_TRUE(TW::DecompositionPresets::MatchesPreset(ToTurbo, TW::MakePresetDecompositionSettings(ETWQualityPreset::Balanced)));

	// Leaving Turbo selects CoACD. The Native backend used before Turbo is not remembered, because
	// the settings hold only the current name.
	const FTWDecompositionSettings BackFromTurbo = ApplyPreset(ToTurbo, ETWQualityPreset::Draft);
	EXPECT_EQ(BackFromTurbo.BackendName, FName(TEXT("CoACD")));
	EXPECT_EQ(BackFromTurbo.MaxHulls, 12);

	// Starts again from the Native settings, not from the Turbo result. Between non-GPU presets
	// only the numbers change, and the backend stays.
	const FTWDecompositionSettings NativePrecise = ApplyPreset(Native, ETWQualityPreset::Precise);
	EXPECT_EQ(NativePrecise.BackendName, FName(TEXT("Native")));
	EXPECT_EQ(NativePrecise.Threshold, 0.025);
	EXPECT_EQ(NativePrecise.SearchDepth, 4);
	EXPECT_EQ(NativePrecise.Seed, 7);
}
