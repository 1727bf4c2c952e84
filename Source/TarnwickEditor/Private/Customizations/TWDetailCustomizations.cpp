#include "Customizations/TWDetailCustomizations.h"

#include "Customizations/TWDecompositionCustomization.h"
#include "Customizations/TWSettingsCustomization.h"
#include "Modules/ModuleManager.h"
#include "PropertyEditorModule.h"

namespace
{
// The property editor names struct types without their F prefix and classes without their U prefix.
const FName DecompositionSettingsTypeName(TEXT("TWDecompositionSettings"));
const FName SettingsClassName(TEXT("TWSettings"));
const FName PropertyEditorModuleName(TEXT("PropertyEditor"));
} // namespace

void TW::RegisterDetailCustomizations()
{
	FPropertyEditorModule& PropertyEditor =
		FModuleManager::LoadModuleChecked<FPropertyEditorModule>(PropertyEditorModuleName);
	PropertyEditor.RegisterCustomPropertyTypeLayout(
		DecompositionSettingsTypeName,
		FOnGetPropertyTypeCustomizationInstance::CreateStatic(&FTWDecompositionCustomization::MakeInstance));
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
	PropertyEditor.UnregisterCustomPropertyTypeLayout(DecompositionSettingsTypeName);
	PropertyEditor.UnregisterCustomClassLayout(SettingsClassName);
	PropertyEditor.NotifyCustomizationModuleChanged();
}
