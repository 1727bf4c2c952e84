// Customizes how one struct property is shown in details panels: its header row and its child rows.
#pragma once

#include "CoreMinimal.h"

class IPropertyHandle;
class IDetailChildrenBuilder;
class IPropertyUtilities;
class FDetailWidgetRow;

// What a property type customization may use of the panel that shows it.
class IPropertyTypeCustomizationUtils
{
public:
	virtual ~IPropertyTypeCustomizationUtils() = default;
	virtual TSharedPtr<IPropertyUtilities> GetPropertyUtilities() const = 0;
};

class IPropertyTypeCustomization : public TSharedFromThis<IPropertyTypeCustomization>
{
public:
	virtual ~IPropertyTypeCustomization() = default;

	virtual void CustomizeHeader(TSharedRef<IPropertyHandle> PropertyHandle, FDetailWidgetRow& HeaderRow,
								 IPropertyTypeCustomizationUtils& CustomizationUtils) = 0;
	virtual void CustomizeChildren(TSharedRef<IPropertyHandle> PropertyHandle, IDetailChildrenBuilder& ChildBuilder,
								   IPropertyTypeCustomizationUtils& CustomizationUtils) = 0;
};
