// What a list, tile or tree view asks of the rows it generates.
#pragma once

#include "CoreMinimal.h"

class SWidget;

class ITableRow
{
public:
	virtual ~ITableRow() = default;

	virtual TSharedRef<SWidget> AsWidget() = 0;
	// The row's position in the list's items (in a tree: in the expanded, flattened items).
	virtual void SetIndexInList(int32 InIndexInList) = 0;
	virtual int32 GetIndexInList() = 0;
	virtual bool IsItemExpanded() const = 0;
	virtual void ToggleExpansion() = 0;
	// Depth in a tree: 0 for roots and in lists.
	virtual int32 GetIndentLevel() const = 0;
	// Non-zero when the item has children (trees only).
	virtual int32 DoesItemHaveChildren() const = 0;
	// The widget the row was made with (without selection border or expander).
	virtual TSharedPtr<SWidget> GetContent() = 0;
};
