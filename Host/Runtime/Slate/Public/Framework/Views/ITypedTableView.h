// The typed side of a list, tile or tree view that its rows call: selection, clicks, expansion. Rows of item type T
// talk to their owner through ITypedTableView<T>.
#pragma once

#include "CoreMinimal.h"
#include "Input/Events.h"

namespace ESelectionMode
{
enum Type : int32
{
	// Nothing can be selected.
	None,
	// One item at most; a click selects it.
	Single,
	// One item at most; a click on the selected item deselects it.
	SingleToggle,
	// Any number; control-click toggles, shift-click selects the range from the last clicked item.
	Multi,
};
}

namespace ETableViewMode
{
enum Type : int32
{
	List,
	Tile,
	Tree,
};
}

template <typename ItemType> class ITypedTableView
{
public:
	virtual ~ITypedTableView() = default;

	virtual ESelectionMode::Type Private_GetSelectionMode() const = 0;
	virtual ETableViewMode::Type Private_GetTableViewMode() const = 0;
	virtual bool Private_IsItemSelected(const ItemType& TheItem) const = 0;
	// Whether the view has keyboard focus (selected rows are then drawn as active).
	virtual bool Private_HasFocus() const = 0;
	// The item the row widget was generated for; null when the row is not one of the view's current rows.
	virtual const ItemType* Private_ItemFromWidget(const class ITableRow* TheWidget) const = 0;
	// A left click on the row: selection by mode and modifier keys, then the click handler.
	virtual void Private_OnItemClicked(ItemType TheItem, const FPointerEvent& MouseEvent) = 0;
	// A right click: selects the item alone unless it is selected already.
	virtual void Private_OnItemRightClicked(ItemType TheItem) = 0;
	// True when a double-click handler ran.
	virtual bool Private_OnItemDoubleClicked(ItemType TheItem) = 0;
	virtual bool Private_DoesItemHaveChildren(int32 ItemIndexInList) const = 0;
	virtual int32 Private_GetNestingDepth(int32 ItemIndexInList) const = 0;
	virtual bool Private_IsItemExpanded(const ItemType& TheItem) const = 0;
	virtual void Private_SetItemExpansion(ItemType TheItem, bool bShouldBeExpanded) = 0;
};
