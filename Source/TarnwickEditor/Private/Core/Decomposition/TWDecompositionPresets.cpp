/*
 * Describes backends and quality presets for display and converts between presets and settings.
 * Backend descriptions combine a fixed list of known names with the live registry and, for the GPU
 * backend, the status from its module if loaded, so a backend can be described even when it is not
 * registered. Preset functions compare or copy five tuning values and treat the backend name
 * separately, because the Turbo preset is tied to its backend. Nothing is cached between calls
 * except the GPU backend's name.
 */
#include "Core/Decomposition/TWDecompositionPresets.h"

#include "Core/Decomposition/TWDecompositionBackendRegistry.h"
#include "Core/Generation/TWBackendNames.h"
#include "Core/Generation/TWGpuBackendModule.h"
#include "Modules/ModuleManager.h"

#include <cmath>

#define LOCTEXT_NAMESPACE "TWDecompositionPresets"

namespace TW::DecompositionPresets
{
namespace
{
const FName& GetGpuBackendName()
{
	static const FName Name(TW::VantorBackendName);
	return Name;
}

// The GPU module's status of the backend; empty unless the module named TarnwickGPU (whose module object is a GPU
// backend module) is already loaded and serves that name. The module is never loaded from here.
FString GetGpuModuleStatus(FName Name)
{
	// GetModulePtr returns null for a module that is not loaded and casts without a type check, so
	// the module of this name must implement ITWGpuBackendModule.
	const ITWGpuBackendModule* GpuModule = FModuleManager::GetModulePtr<ITWGpuBackendModule>(TEXT("TarnwickGPU"));
	if (!GpuModule || GpuModule->GetBackendName() != Name)
	{
		return FString();
	}
	return GpuModule->GetBackendStatus(Name);
}
} // namespace

TArray<FName> GetKnownBackendNames()
{
	return {FName(TW::CoACDBackendName), FName(TW::NativeBackendName), FName(TW::PrimitivesBackendName),
			FName(TW::PrimitiveFirstBackendName), GetGpuBackendName()};
}

FTWBackendOption DescribeBackend(FName Name)
{
	FTWBackendOption Option;
	Option.Name = Name;
	Option.bIsGpu = Name == GetGpuBackendName();
	// The shared pointer keeps the backend alive through the calls below, even if it is
	// unregistered meanwhile. They run outside the registry's lock.
	const TSharedPtr<ITWDecompositionBackend, ESPMode::ThreadSafe> Backend = FTWDecompositionBackendRegistry::Get().Find(Name);
	Option.bRegistered = Backend.IsValid();
	Option.bAvailable = Backend.IsValid() && Backend->IsAvailable();
	if (Backend)
	{
		Option.DisplayName = Backend->GetDisplayName();
	}
	else if (Option.bIsGpu)
	{
		Option.DisplayName = LOCTEXT("VantorName", "Vantor (NVIDIA GPU)");
	}
	else
	{
		Option.DisplayName = FText::FromName(Name);
	}

	const FString Status = Option.bIsGpu ? GetGpuModuleStatus(Name) : FString();
	const FText StatusText = Status.IsEmpty() ? FText::GetEmpty() : FText::AsCultureInvariant(Status);
	// An available backend without a status keeps an empty tooltip here, and GetBackendTooltip
	// then substitutes the general text.
	if (Option.bAvailable)
	{
		Option.Tooltip = StatusText;
	}
	else if (Option.bIsGpu)
	{
		Option.Tooltip =
			Status.IsEmpty()
				? LOCTEXT("VantorUnavailable", "Unavailable. Needs a CUDA-capable NVIDIA GPU. Generation falls back to CoACD.")
				: FText::Format(LOCTEXT("VantorUnavailableStatus", "Unavailable. {0}\nGeneration falls back to CoACD."),
								StatusText);
	}
	else
	{
		Option.Tooltip =
			LOCTEXT("BackendUnavailable", "Unavailable in this editor session. Generation fails until it is available.");
	}
	return Option;
}

TArray<FTWBackendOption> GetBackendOptions()
{
	TArray<FName> Names = GetKnownBackendNames();
	// Known names come first in their fixed order, and AddUnique skips those the registry repeats.
	// The registry lists available backends only, so an unavailable one appears here only if its
	// name is known.
	for (const FName& Name : FTWDecompositionBackendRegistry::Get().GetBackendNames(false))
	{
		Names.AddUnique(Name);
	}
	TArray<FTWBackendOption> Options;
	Options.Reserve(Names.Num());
	for (const FName& Name : Names)
	{
		Options.Add(DescribeBackend(Name));
	}
	return Options;
}

TArray<FName> GetAvailableBackendNames()
{
	TArray<FName> Names;
	for (const FTWBackendOption& Option : GetBackendOptions())
	{
		if (Option.bAvailable)
		{
			Names.Add(Option.Name);
		}
	}
	return Names;
}

TOptional<FTWBackendOption> FindBackendOption(FName Name)
{
	// Unlike GetBackendOptions, this also finds a backend that is registered but unavailable and
	// not among the known names. Unset means the name is neither known nor registered.
	if (GetKnownBackendNames().Contains(Name) || FTWDecompositionBackendRegistry::Get().Find(Name))
	{
		return DescribeBackend(Name);
	}
	return {};
}

FText GetBackendDisplayName(FName Name)
{
	if (Name.IsNone())
	{
		return LOCTEXT("NoBackend", "None");
	}
	const TOptional<FTWBackendOption> Option = FindBackendOption(Name);
	if (Option.IsSet() && !Option->DisplayName.IsEmpty())
	{
		return Option->DisplayName;
	}
	return FText::FromName(Name);
}

FText GetBackendTooltip(const FTWBackendOption& Option)
{
	return Option.Tooltip.IsEmpty() ? LOCTEXT("BackendEntryTip", "Algorithm used to split the mesh into convex hulls.")
									: Option.Tooltip;
}

TArray<ETWQualityPreset> GetPresets()
{
	return {ETWQualityPreset::Draft, ETWQualityPreset::Balanced, ETWQualityPreset::Precise, ETWQualityPreset::Turbo};
}

FText GetPresetDisplayName(ETWQualityPreset Preset)
{
	switch (Preset)
	{
		case ETWQualityPreset::Draft:
			return LOCTEXT("Draft", "Draft");
		case ETWQualityPreset::Balanced:
			return LOCTEXT("Balanced", "Balanced");
		case ETWQualityPreset::Precise:
			return LOCTEXT("Precise", "Precise");
		case ETWQualityPreset::Turbo:
			return LOCTEXT("Turbo", "Turbo (GPU)");
	}
	// Reached only for a value outside the enumerators; the switch has no default case.
	return FText::GetEmpty();
}

FText GetPresetTooltip(ETWQualityPreset Preset)
{
	switch (Preset)
	{
		case ETWQualityPreset::Draft:
			return LOCTEXT("DraftTip", "Fast and coarse. Fewer hulls and a lower sample resolution.");
		case ETWQualityPreset::Balanced:
			return LOCTEXT("BalancedTip", "Default quality for most meshes.");
		case ETWQualityPreset::Precise:
			return LOCTEXT("PreciseTip", "Slow and tight. A finer threshold, a deeper search and a larger hull budget.");
		case ETWQualityPreset::Turbo:
			return LOCTEXT("TurboTip",
						   "Balanced quality on the GPU with Vantor. Needs an NVIDIA GPU and falls back to CoACD without one.");
	}
	return FText::GetEmpty();
}

FName GetTurboBackendName()
{
	return TW::MakePresetDecompositionSettings(ETWQualityPreset::Turbo).BackendName;
}

bool MatchesPreset(const FTWDecompositionSettings& A, const FTWDecompositionSettings& B)
{
	// The backend name is left out on purpose of the comparison, so callers must check it
	// themselves. Threshold gets a tolerance for rounding: 0.05 and 0.0500000005 differ by 5e-10
	// and match, while 0.05 and 0.050001 do not.
	return std::abs(A.Threshold - B.Threshold) <= 1e-9 && A.MaxHulls == B.MaxHulls && A.SampleResolution == B.SampleResolution &&
		   A.SearchIterations == B.SearchIterations && A.SearchDepth == B.SearchDepth;
}

TOptional<ETWQualityPreset> FindMatchingPreset(const FTWDecompositionSettings& Settings)
{
	// The Turbo backend can match only the Turbo preset. Settings that use it with other values
	// return unset, even if those values equal Draft, Balanced or Precise.
	if (Settings.BackendName == GetTurboBackendName())
	{
		if (MatchesPreset(Settings, TW::MakePresetDecompositionSettings(ETWQualityPreset::Turbo)))
		{
			return ETWQualityPreset::Turbo;
		}
		return {};
	}
	// With any other backend the name does not matter, so a preset still matches after switching
	// between them. The first match wins if two presets share all five values.
	for (const ETWQualityPreset Preset : {ETWQualityPreset::Draft, ETWQualityPreset::Balanced, ETWQualityPreset::Precise})
	{
		if (MatchesPreset(Settings, TW::MakePresetDecompositionSettings(Preset)))
		{
			return Preset;
		}
	}
	return {};
}

FString FormatPresetValues(const FTWDecompositionSettings& Settings)
{
	// Builds Unreal's struct text form, such as (BackendName="X",Threshold=0.05,MaxHulls=32,...),
	// so the keys must stay equal to the property names. SanitizeFloat trims trailing zeros but
	// keeps one decimal, so 1 becomes 1.0.
	return FString::Printf(TEXT("(%s=\"%s\",%s=%s,%s=%d,%s=%d,%s=%d,%s=%d)"), TEXT("BackendName"),
						   *Settings.BackendName.ToString(), TEXT("Threshold"), *FString::SanitizeFloat(Settings.Threshold),
						   TEXT("MaxHulls"), Settings.MaxHulls, TEXT("SampleResolution"), Settings.SampleResolution,
						   TEXT("SearchIterations"), Settings.SearchIterations, TEXT("SearchDepth"), Settings.SearchDepth);
}

FTWDecompositionSettings ApplyPreset(const FTWDecompositionSettings& Current, ETWQualityPreset Preset)
{
	// Starting from a copy keeps every setting that the preset does not cover.
	FTWDecompositionSettings Settings = Current;
	const FTWDecompositionSettings PresetSettings = TW::MakePresetDecompositionSettings(Preset);
	Settings.Threshold = PresetSettings.Threshold;
	Settings.MaxHulls = PresetSettings.MaxHulls;
	Settings.SampleResolution = PresetSettings.SampleResolution;
	Settings.SearchIterations = PresetSettings.SearchIterations;
	Settings.SearchDepth = PresetSettings.SearchDepth;
	// The backend changes only when entering or leaving Turbo. Draft applied to settings with a
	// non-Turbo backend keeps that backend, but applied to the Turbo backend it takes Draft's own,
	// since FindMatchingPreset would not recognise Draft values on the Turbo backend.
	if (Preset == ETWQualityPreset::Turbo || Current.BackendName == GetTurboBackendName())
	{
		Settings.BackendName = PresetSettings.BackendName;
	}
	return Settings;
}
} // namespace TW::DecompositionPresets

#undef LOCTEXT_NAMESPACE
