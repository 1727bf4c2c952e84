// The drag and drop of a tab handle: the tab being moved, until a stack takes it.
#pragma once

#include "Input/DragAndDrop.h"
#include "Widgets/Docking/SDockTab.h"

class FDockingDragOperation : public FDragDropOperation
{
public:
	DRAG_DROP_OPERATOR_TYPE(FDockingDragOperation, FDragDropOperation)

	explicit FDockingDragOperation(const TSharedRef<SDockTab>& InTab) : TabBeingDragged(InTab) {}
	const TSharedRef<SDockTab>& GetTabBeingDragged() const { return TabBeingDragged; }

private:
	TSharedRef<SDockTab> TabBeingDragged;
};
