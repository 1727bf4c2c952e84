/*
 * Works out the names and texts that describe a settings object, preferring what is set on the
 * object or in its class metadata and otherwise falling back to "Game" or the class name.
 */
#include "Engine/DeveloperSettings.h"

#include "ReflectionRegistry.h"

FName UDeveloperSettings::GetCategoryName() const
{
	return CategoryName.IsNone() ? FName(TEXT("Game")) : CategoryName;
}
FName UDeveloperSettings::GetSectionName() const
{
	return SectionName.IsNone() ? GetClass()->GetFName() : SectionName;
}
FText UDeveloperSettings::GetSectionText() const
{
	if (const FString* Display = GetClass()->FindMetaData(TEXT("DisplayName")))
		return FText::FromString(*Display);
	return FText::FromString(NameToDisplayString(GetSectionName().ToString(), false));
}
FText UDeveloperSettings::GetSectionDescription() const
{
	return GetClass()->GetToolTipText();
}
