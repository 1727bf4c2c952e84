// IDetailChildrenBuilder: where a property type customization adds the child rows under its header row.
#pragma once

#include "CoreMinimal.h"
#include "DetailWidgetRow.h"
#include "IDetailPropertyRow.h"

class IDetailCategoryBuilder;

class PROPERTYEDITOR_API IDetailChildrenBuilder
{
public:
	virtual ~IDetailChildrenBuilder() = default;
	virtual IDetailPropertyRow& AddProperty(TSharedRef<IPropertyHandle> PropertyHandle) = 0;
	virtual FDetailWidgetRow& AddCustomRow(const FText& SearchString) = 0;
	virtual IDetailCategoryBuilder& GetParentCategory() const = 0;
};
