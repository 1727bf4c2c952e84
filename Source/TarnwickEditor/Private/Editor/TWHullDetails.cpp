#include "Editor/TWHullDetails.h"

#include "UObject/UnrealType.h"

void UTWHullDetails::PreEditChange(FProperty* PropertyAboutToChange)
{
	// The owner opens its transaction and snapshots the hull before the base class records the change.
	OnPreEditChange.ExecuteIfBound();
	Super::PreEditChange(PropertyAboutToChange);
}

void UTWHullDetails::PostEditChangeProperty(FPropertyChangedEvent& PropertyChangedEvent)
{
	Super::PostEditChangeProperty(PropertyChangedEvent);
	OnPostEditChange.ExecuteIfBound(PropertyChangedEvent.GetMemberPropertyName());
}
