// FTWHullListDragDropOp: the payload of a hull row dragged to reorder the list: the dragged hull and the list view it
// started in (held weakly, so a drop on another list, or after its list is gone, is refused).
#pragma once

#include "CoreMinimal.h"
#include "Framework/DragAndDrop/DecoratedDragDropOp.h"

template <typename ItemType> class SListView;

class FTWHullListDragDropOp : public FDecoratedDragDropOp
{
public:
	static FString GetTypeId() { return TEXT("FTWHullListDragDropOp"); }
	// True for this type and for FDecoratedDragDropOp, letter case ignored.
	bool IsOfTypeImpl(const FString& Type) const override;

	static TSharedRef<FTWHullListDragDropOp> New(const FGuid& InHullId,
												 const TSharedPtr<SListView<TSharedPtr<FGuid>>>& InSourceListView);

	FGuid HullId;
	TWeakPtr<SListView<TSharedPtr<FGuid>>> SourceListView;
};
