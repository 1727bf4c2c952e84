// Customizes how one struct property is shown in details panels: its header row and its child rows.
#pragma once

#include "CoreMinimal.h"

class IPropertyHandle;
class IDetailChildrenBuilder;
class IPropertyTypeCustomizationUtils;
class FDetailWidgetRow;

class IPropertyTypeCustomization : public TSharedFromThis<IPropertyTypeCustomization>
{
public:
	virtual ~IPropertyTypeCustomization() = default;

	virtual void CustomizeHeader(TSharedRef<IPropertyHandle> PropertyHandle, FDetailWidgetRow& HeaderRow,
								 IPropertyTypeCustomizationUtils& CustomizationUtils) = 0;
	virtual void CustomizeChildren(TSharedRef<IPropertyHandle> PropertyHandle, IDetailChildrenBuilder& ChildBuilder,
								   IPropertyTypeCustomizationUtils& CustomizationUtils) = 0;
};
