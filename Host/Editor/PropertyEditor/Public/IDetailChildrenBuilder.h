// IDetailChildrenBuilder: where a property type customization adds the child rows under its header row.
#pragma once

#include "CoreMinimal.h"
#include "DetailWidgetRow.h"
#include "IDetailGroup.h"
#include "IDetailPropertyRow.h"

class IDetailCategoryBuilder;

class PROPERTYEDITOR_API IDetailChildrenBuilder
{
public:
	virtual ~IDetailChildrenBuilder() = default;
	virtual IDetailPropertyRow& AddProperty(TSharedRef<IPropertyHandle> PropertyHandle) = 0;
	virtual FDetailWidgetRow& AddCustomRow(const FText& SearchString) = 0;
	// A group after the rows added so far, collapsed until ToggleExpansion; the reference stays valid while the
	// builder lives.
	virtual IDetailGroup& AddGroup(FName GroupName, const FText& LocalizedDisplayName, bool bStartExpanded = false) = 0;
	virtual IDetailCategoryBuilder& GetParentCategory() const = 0;
};
