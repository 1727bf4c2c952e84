#include "Settings/TWSettings.h"

#include "Core/Generation/TWHullCountWarning.h"
#include "Core/Generation/TWDecompositionPresets.h"
#include "Internationalization/Internationalization.h"
#include "UObject/UnrealType.h"

UTWSettings::UTWSettings()
{
	CategoryName = TEXT("Plugins");
	SectionName = TEXT("Tarnwick");
}

void UTWSettings::PostInitProperties()
{
	Super::PostInitProperties();
	if (HasAnyFlags(RF_ClassDefaultObject))
		ApplyHullCountWarningThreshold();
}

void UTWSettings::PostEditChangeProperty(FPropertyChangedEvent& PropertyChangedEvent)
{
	Super::PostEditChangeProperty(PropertyChangedEvent);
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
	return TWDecompositionPresets::GetAvailableBackendNames();
}

void UTWSettings::ApplyHullCountWarningThreshold() const
{
	TW::SetHullCountWarningThreshold(HullCountWarningThreshold);
}
