// The details-panel customization of FTWDecompositionSettings, wherever a panel shows one. It keeps the default rows
// until the decomposition panel's own layout is built.
#pragma once

#include "CoreMinimal.h"
#include "IPropertyTypeCustomization.h"

class FTWDecompositionCustomization : public IPropertyTypeCustomization
{
public:
	static TSharedRef<IPropertyTypeCustomization> MakeInstance();

	virtual void CustomizeHeader(TSharedRef<IPropertyHandle> PropertyHandle, FDetailWidgetRow& HeaderRow,
								 IPropertyTypeCustomizationUtils& CustomizationUtils) override;
	virtual void CustomizeChildren(TSharedRef<IPropertyHandle> PropertyHandle, IDetailChildrenBuilder& ChildBuilder,
								   IPropertyTypeCustomizationUtils& CustomizationUtils) override;
};
