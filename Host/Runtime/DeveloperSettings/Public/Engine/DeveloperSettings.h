// UDeveloperSettings: a config class shown on a settings page: container ("Project" or "Editor"), category and
// section.
#pragma once

#include "UObject/Object.h"
#include "Internationalization/Text.h"
#include "DeveloperSettings.generated.h"

UCLASS(Abstract)
class DEVELOPERSETTINGS_API UDeveloperSettings : public UObject
{
	GENERATED_BODY()

public:
	// "Project" unless overridden.
	virtual FName GetContainerName() const { return FName(TEXT("Project")); }
	// CategoryName when set, else "Game".
	virtual FName GetCategoryName() const;
	// SectionName when set, else the class name.
	virtual FName GetSectionName() const;
	// The class's DisplayName metadata, else the section name with spaces.
	virtual FText GetSectionText() const;
	// The class tooltip.
	virtual FText GetSectionDescription() const;

protected:
	FName CategoryName;
	FName SectionName;
};
