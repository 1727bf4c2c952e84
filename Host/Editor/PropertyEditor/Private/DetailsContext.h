// FDetailsContext: what the property handles of one details panel share: the edited objects, one handle per
// property path, and the panel to tell about changes (which may be gone; handles then only edit the objects).
#pragma once

#include "CoreMinimal.h"
#include "IDetailsView.h"

class FPropertyHandleImpl;

class FDetailsContext : public TSharedFromThis<FDetailsContext>
{
public:
	explicit FDetailsContext(const TArray<TWeakObjectPtr<UObject>>& InObjects) : Objects(InObjects) {}

	const TArray<TWeakObjectPtr<UObject>>& GetObjects() const { return Objects; }
	// The live objects in panel order, or an empty array when any of them is gone.
	TArray<UObject*> GetLiveObjects() const;

	// The one handle of Property under Parent (null for a member of the objects); ArrayIndex for array elements.
	TSharedRef<FPropertyHandleImpl> FindOrMakeHandle(const TSharedPtr<FPropertyHandleImpl>& Parent, FProperty* Property,
													 int32 ArrayIndex = INDEX_NONE);
	// A handle that is never valid, for paths that name no property.
	TSharedRef<FPropertyHandleImpl> MakeInvalidHandle();

	// The panel's read-only rule and its change listeners. All may be unbound.
	FIsPropertyReadOnly IsPropertyReadOnly;
	// Called after every change made through a handle; bStructural when elements were added or removed.
	TFunction<void(const FPropertyChangedEvent&, bool bStructural)> OnPropertyChanged;
	TFunction<void()> OnRefreshRequested;

private:
	TArray<TWeakObjectPtr<UObject>> Objects;
	TMap<FString, TSharedRef<FPropertyHandleImpl>> Handles;
};
