/*
 * Holds the selected objects and broadcasts one event, shared by all sets and carrying the set
 * concerned, when its list changes.
 */
#include "Selection.h"

USelection::FOnSelectionChanged USelection::SelectionChangedEvent;

void USelection::Select(UObject* InObject, bool bSelect)
{
	check(InObject);
	const bool bWasSelected = IsSelected(InObject);
	// Repeating a state does nothing, which keeps duplicates out of the list.
	if (bSelect == bWasSelected)
		return;
	if (bSelect)
		SelectedObjects.Add(InObject);
	else
		SelectedObjects.Remove(InObject);
	SelectionChangedEvent.Broadcast(this);
}

void USelection::DeselectAll(UClass* InClass)
{
	const int32 Before = SelectedObjects.Num();
	// Without a class everything goes, null slots included; with one, null slots stay.
	SelectedObjects.RemoveAll([&](UObject* Object) { return !InClass || (Object && Object->IsA(InClass)); });
	if (SelectedObjects.Num() != Before)
		SelectionChangedEvent.Broadcast(this);
}

bool USelection::IsSelected(const UObject* InObject) const
{
	for (UObject* Object : SelectedObjects)
		if (Object == InObject)
			return true;
	return false;
}
