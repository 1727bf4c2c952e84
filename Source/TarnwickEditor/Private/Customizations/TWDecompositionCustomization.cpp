#include "Customizations/TWDecompositionCustomization.h"

TSharedRef<IPropertyTypeCustomization> FTWDecompositionCustomization::MakeInstance()
{
	return MakeShared<FTWDecompositionCustomization>();
}

void FTWDecompositionCustomization::CustomizeHeader(TSharedRef<IPropertyHandle>, FDetailWidgetRow&,
													IPropertyTypeCustomizationUtils&)
{
}

void FTWDecompositionCustomization::CustomizeChildren(TSharedRef<IPropertyHandle>, IDetailChildrenBuilder&,
													  IPropertyTypeCustomizationUtils&)
{
}
