// USelection: the editor's set of selected objects (actors, components or assets), in selection order.
#pragma once

#include "Delegates/DelegateCombinations.h"
#include "UObject/Object.h"
#include "UObject/ObjectPtr.h"
#include "Selection.generated.h"

UCLASS()
class UNREALED_API USelection : public UObject
{
	GENERATED_BODY()

public:
	DECLARE_MULTICAST_DELEGATE_OneParam(FOnSelectionChanged, UObject*);
	// Broadcast with the selection set after every change.
	static FOnSelectionChanged SelectionChangedEvent;

	void Select(UObject* InObject, bool bSelect = true);
	void Deselect(UObject* InObject) { Select(InObject, false); }
	void DeselectAll(UClass* InClass = nullptr);
	bool IsSelected(const UObject* InObject) const;
	int32 Num() const { return SelectedObjects.Num(); }
	UObject* GetSelectedObject(int32 Index) const
	{
		return SelectedObjects.IsValidIndex(Index) ? SelectedObjects[Index].Get() : nullptr;
	}
	template <class T> int32 GetSelectedObjects(TArray<T*>& OutObjects) const
	{
		OutObjects.Reset();
		for (UObject* Object : SelectedObjects)
			if (Object && Object->IsA(T::StaticClass()))
				OutObjects.Add(static_cast<T*>(Object));
		return OutObjects.Num();
	}
	// The first selected object of class T, or null.
	template <class T> T* GetTop() const
	{
		for (UObject* Object : SelectedObjects)
			if (Object && Object->IsA(T::StaticClass()))
				return static_cast<T*>(Object);
		return nullptr;
	}

	UPROPERTY()
	TArray<TObjectPtr<UObject>> SelectedObjects;
};
