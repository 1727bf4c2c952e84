// IDetailGroup: a named, collapsible group of rows that a customization adds under its header (AddGroup); the
// group's header shows its display name with an expander.
#pragma once

#include "CoreMinimal.h"
#include "IDetailPropertyRow.h"

class IPropertyHandle;

class PROPERTYEDITOR_API IDetailGroup
{
public:
	virtual ~IDetailGroup() = default;
	virtual FName GetGroupName() const = 0;
	virtual IDetailPropertyRow& AddPropertyRow(TSharedRef<IPropertyHandle> PropertyHandle) = 0;
	// Shows the rows of the group (true) or only its header (false) when the panel is built.
	virtual void ToggleExpansion(bool bExpand) = 0;
	virtual bool GetExpansionState() const = 0;
};
