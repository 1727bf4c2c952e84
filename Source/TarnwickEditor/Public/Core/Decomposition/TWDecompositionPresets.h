// The backend and preset catalogue: which decomposition backends the pickers offer (the GPU backend Vantor by name,
// although no delivered module registers it), and the quality presets with their names, matching, text form and
// application. Stateless apart from the GPU backend's name; safe from any thread (the registry locks itself).
#pragma once

#include "CoreMinimal.h"
#include "Authoring/TWDecompositionSettings.h"
#include "Authoring/TWHullTypes.h"
#include "Core/Generation/TWQualityPresets.h"
#include "Misc/Optional.h"

// One backend as the pickers show it.
struct FTWBackendOption
{
	FName Name;
	FText DisplayName;
	bool bRegistered = false; // the registry holds a backend of that name
	bool bAvailable = false;  // registered, and its IsAvailable answered true
	bool bIsGpu = false;	  // Name is the GPU backend's name
	FText Tooltip;			  // status or unavailability text; may be empty
};

namespace TW::DecompositionPresets
{
// CoACD, Native, Primitives, PrimitiveFirst, Vantor.
TARNWICKEDITOR_API TArray<FName> GetKnownBackendNames();
TARNWICKEDITOR_API FTWBackendOption DescribeBackend(FName Name);
// The known names, then any other registered name in the registry's sorted order, each described.
TARNWICKEDITOR_API TArray<FTWBackendOption> GetBackendOptions();
// The names of the options that can run, in GetBackendOptions order; never Vantor unless something registers it.
TARNWICKEDITOR_API TArray<FName> GetAvailableBackendNames();
// Unset for a name that is neither known nor registered.
TARNWICKEDITOR_API TOptional<FTWBackendOption> FindBackendOption(FName Name);
// "None" for the empty name; else the option's display text, or the name's own text.
TARNWICKEDITOR_API FText GetBackendDisplayName(FName Name);
// The option's tooltip, or "Algorithm used to split the mesh into convex hulls." when it has none.
TARNWICKEDITOR_API FText GetBackendTooltip(const FTWBackendOption& Option);

// Draft, Balanced, Precise, Turbo.
TARNWICKEDITOR_API TArray<ETWQualityPreset> GetPresets();
TARNWICKEDITOR_API FText GetPresetDisplayName(ETWQualityPreset Preset);
TARNWICKEDITOR_API FText GetPresetTooltip(ETWQualityPreset Preset);
// The Turbo preset's backend (Vantor).
TARNWICKEDITOR_API FName GetTurboBackendName();

// Same Threshold (within 1e-9), MaxHulls, SampleResolution, SearchIterations and SearchDepth; nothing else compared.
TARNWICKEDITOR_API bool MatchesPreset(const FTWDecompositionSettings& A, const FTWDecompositionSettings& B);
// Settings of the Turbo backend match Turbo or nothing; others the first of Draft, Balanced, Precise they match.
TARNWICKEDITOR_API TOptional<ETWQualityPreset> FindMatchingPreset(const FTWDecompositionSettings& Settings);
// The struct's text form of the six preset fields, e.g.
// (BackendName="CoACD",Threshold=0.1,MaxHulls=12,SampleResolution=500,SearchIterations=20,SearchDepth=3).
TARNWICKEDITOR_API FString FormatPresetValues(const FTWDecompositionSettings& Settings);
// The preset's five numbers over the current settings; its backend only when switching to or from Turbo.
TARNWICKEDITOR_API FTWDecompositionSettings ApplyPreset(const FTWDecompositionSettings& Current, ETWQualityPreset Preset);
} // namespace TW::DecompositionPresets
