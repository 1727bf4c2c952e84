#include "Customizations/TWSettingsCustomization.h"

TSharedRef<IDetailCustomization> FTWSettingsCustomization::MakeInstance()
{
	return MakeShared<FTWSettingsCustomization>();
}

void FTWSettingsCustomization::CustomizeDetails(IDetailLayoutBuilder&) {}
