#include "Editor/TWContextSettings.h"

#include "UObject/UnrealType.h"

void UTWCharacterGenerationSettings::PreEditChange(FProperty* PropertyAboutToChange)
{
	OnPreEditChange.ExecuteIfBound();
	Super::PreEditChange(PropertyAboutToChange);
}

void UTWCharacterGenerationSettings::PostEditChangeProperty(FPropertyChangedEvent& PropertyChangedEvent)
{
	Super::PostEditChangeProperty(PropertyChangedEvent);
	// A slider drag sends a change per mouse move; changing LOD or twist bones reloads the skeleton tree, so the editor
	// hears only the final value.
	if ((PropertyChangedEvent.ChangeType & EPropertyChangeType::Interactive) != 0)
	{
		return;
	}
	OnPostEditChange.ExecuteIfBound(PropertyChangedEvent.GetMemberPropertyName());
}
