/*
 * Creates the payload for a dragged hull row and answers type queries, so a drop target can
 * recognize it and read back what New stored.
 */
#include "Widgets/TWHullListDragDropOp.h"

#include "Widgets/Views/SListView.h"

#define LOCTEXT_NAMESPACE "TarnwickHullList"

bool FTWHullListDragDropOp::IsOfTypeImpl(const FString& Type) const
{
	return Type.Equals(GetTypeId(), ESearchCase::IgnoreCase) ||
		   Type.Equals(FDecoratedDragDropOp::GetTypeId(), ESearchCase::IgnoreCase);
}

TSharedRef<FTWHullListDragDropOp> FTWHullListDragDropOp::New(const FGuid& InHullId,
															 const TSharedPtr<SListView<TSharedPtr<FGuid>>>& InSourceListView)
{
	TSharedRef<FTWHullListDragDropOp> Operation = MakeShared<FTWHullListDragDropOp>();
	Operation->HullId = InHullId;
	Operation->SourceListView = InSourceListView;
	// CurrentHoverText is shown now; DefaultHoverText is what a reset restores after a target has
	// changed it.
	Operation->DefaultHoverText = LOCTEXT("ReorderHullDrag", "Reorder Hull");
	Operation->CurrentHoverText = Operation->DefaultHoverText;
	Operation->Construct();
	return Operation;
}

#undef LOCTEXT_NAMESPACE
