#include "Customizations/TWDetailCustomizations.h"

#include "Customizations/TWSettingsCustomization.h"
#include "Modules/ModuleManager.h"
#include "PropertyEditorModule.h"

namespace
{
// The property editor names classes without their U prefix.
const FName SettingsClassName(TEXT("TWSettings"));
const FName PropertyEditorModuleName(TEXT("PropertyEditor"));
} // namespace

void TW::RegisterDetailCustomizations()
{
	FPropertyEditorModule& PropertyEditor =
		FModuleManager::LoadModuleChecked<FPropertyEditorModule>(PropertyEditorModuleName);
	PropertyEditor.RegisterCustomClassLayout(
		SettingsClassName, FOnGetDetailCustomizationInstance::CreateStatic(&FTWSettingsCustomization::MakeInstance));
	PropertyEditor.NotifyCustomizationModuleChanged();
}

void TW::UnregisterDetailCustomizations()
{
	if (!FModuleManager::Get().IsModuleLoaded(PropertyEditorModuleName))
	{
		return;
	}
	FPropertyEditorModule& PropertyEditor = FModuleManager::GetModuleChecked<FPropertyEditorModule>(PropertyEditorModuleName);
	PropertyEditor.UnregisterCustomClassLayout(SettingsClassName);
	PropertyEditor.NotifyCustomizationModuleChanged();
}
