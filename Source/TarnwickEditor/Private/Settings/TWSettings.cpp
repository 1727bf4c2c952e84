/*
 * Validates the plugin's config values once, on the class default object, and hands the hull-count
 * threshold to the generation code. PostInitProperties first replaces unusable numbers with
 * defaults, then pushes the threshold; a later edit in the settings panel pushes it again. The
 * remaining methods supply the panel's category, texts and backend choices.
 */
#include "Settings/TWSettings.h"

#include "Authoring/TWWalkableSlope.h"
#include "Core/Generation/TWHullCountWarning.h"
#include "Core/Decomposition/TWDecompositionPresets.h"
#include "Internationalization/Internationalization.h"
#include "Misc/Optional.h"
#include "TWLog.h"
#include "UObject/UnrealType.h"

#include <cmath>

UTWSettings::UTWSettings()
{
	CategoryName = TEXT("Plugins");
	SectionName = TEXT("Tarnwick");
}

void UTWSettings::PostInitProperties()
{
	Super::PostInitProperties();
	// The flag test limits the check to the class default object, so a bad value is logged once
	// and not again for each further instance.
	if (HasAnyFlags(RF_ClassDefaultObject))
	{
		KeepValidConfigValues();
		ApplyHullCountWarningThreshold();
	}
}

namespace
{
// Whole numbers print without decimals, so 64.0 reads "64". Finiteness is tested first, which
// sends NaN and infinity to the general conversion.
FString FormatNumber(double Value)
{
	return std::isfinite(Value) && Value == std::floor(Value) && std::abs(Value) < 1e15 ? FString::Printf(TEXT("%.0f"), Value)
																						: LexToSanitizedString(Value);
}

// Resets Value to Default with a warning when it is not finite or lies outside Min..Max (no upper limit when Max is
// unset).
template <typename T> void KeepInRange(T& Value, T Default, double Min, TOptional<double> Max, const TCHAR* Name)
{
	const double Number = double(Value);
	// Both limits are inclusive: 255 hull vertices pass, 256 fall back to 64. NaN needs the
	// explicit finite test to be reported as a bad value.
	if (std::isfinite(Number) && Number >= Min && (!Max.IsSet() || Number <= Max.GetValue()))
	{
		return;
	}
	const FString Limits = Max.IsSet()
							   ? FString::Printf(TEXT("outside %s..%s"), *FormatNumber(Min), *FormatNumber(Max.GetValue()))
							   : FString::Printf(TEXT("below %s"), *FormatNumber(Min));
	UE_LOG(LogTarnwick, Warning, TEXT("Tarnwick settings: %s=%s is %s; the default %s is used."), Name, *FormatNumber(Number),
		   *Limits, *FormatNumber(double(Default)));
	Value = Default;
}
} // namespace

void UTWSettings::KeepValidConfigValues()
{
	const TOptional<double> Unbounded = TOptional<double>();
	// T is deduced from both the field and the default, so each default literal must have exactly
	// the field's type, as 0.1f does for a float.
	KeepInRange(MaxHullVertices, 64, 4, 255.0, TEXT("MaxHullVertices"));
	KeepInRange(CostWarningThreshold, 150.0, 1, Unbounded, TEXT("CostWarningThreshold"));
	KeepInRange(RemapDistanceTolerance, 0.1f, 0.000001, Unbounded, TEXT("RemapDistanceTolerance"));
	KeepInRange(ProxyTriangleThreshold, 200000, 1, Unbounded, TEXT("ProxyTriangleThreshold"));
	KeepInRange(FallbackLOD, 0, 0, 31.0, TEXT("FallbackLOD"));
	KeepInRange(DefaultWalkableSlopeDegrees, TW::DefaultWalkableSlopeDegrees, 0, 90.0, TEXT("DefaultWalkableSlopeDegrees"));
	// A negative threshold is kept, since it is the way to switch the warning off; the log only
	// makes that visible.
	if (HullCountWarningThreshold < 0)
	{
		UE_LOG(LogTarnwick, Warning,
			   TEXT("Tarnwick settings: HullCountWarningThreshold=%d is negative, which turns the hull-count warning off."),
			   HullCountWarningThreshold);
	}
	// An unknown backend name is also kept and only reported, unlike the numbers above.
	if (!TW::DecompositionPresets::FindBackendOption(DefaultBackend).IsSet())
	{
		UE_LOG(LogTarnwick, Warning,
			   TEXT("Tarnwick settings: DefaultBackend=%s names no decomposition backend; new hulls take it, and their "
					"generation reports the backend as unavailable."),
			   *DefaultBackend.ToString());
	}
}

void UTWSettings::PostEditChangeProperty(FPropertyChangedEvent& PropertyChangedEvent)
{
	Super::PostEditChangeProperty(PropertyChangedEvent);
	// The generation code holds its own threshold, so an edit has no effect there until it is
	// pushed again.
	ApplyHullCountWarningThreshold();
}

FName UTWSettings::GetCategoryName() const
{
	return FName(TEXT("Plugins"));
}

FText UTWSettings::GetSectionText() const
{
	return NSLOCTEXT("TWSettings", "Section", "Tarnwick");
}

FText UTWSettings::GetSectionDescription() const
{
	return NSLOCTEXT("TWSettings", "Description", "Defaults for collision authoring and generation.");
}

TArray<FName> UTWSettings::GetBackendOptions()
{
	return TW::DecompositionPresets::GetAvailableBackendNames();
}

void UTWSettings::ApplyHullCountWarningThreshold() const
{
	TW::SetHullCountWarningThreshold(HullCountWarningThreshold);
}
