/*
 * Supplies the fallbacks for a settings page's category and section names, and takes the section's
 * text and description from the object's class.
 */
#include "Engine/DeveloperSettings.h"

#include "UObject/Class.h"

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
	return GetClass()->GetDisplayNameText();
}
FText UDeveloperSettings::GetSectionDescription() const
{
	return GetClass()->GetToolTipText();
}
