/*
 * Hooks two detail layouts into the property editor and takes them out again: the struct layout is
 * handled here, the class layout is delegated to FTWSettingsCustomization.
 */
#include "Customizations/TWDetailCustomizations.h"

#include "Authoring/TWDecompositionSettings.h"
#include "Customizations/TWDecompositionCustomization.h"
#include "Customizations/TWSettingsCustomization.h"
#include "Modules/ModuleManager.h"
#include "PropertyEditorModule.h"

namespace
{
const FName TWDetailsPropertyEditorName(TEXT("PropertyEditor"));
} // namespace

void TW::RegisterDetailCustomizations()
{
	FPropertyEditorModule& PropertyEditor = FModuleManager::LoadModuleChecked<FPropertyEditorModule>(TWDetailsPropertyEditorName);
	// Keyed by the struct's reflected name; UnregisterDetailCustomizations must pass the same name
	// to remove this entry.
	PropertyEditor.RegisterCustomPropertyTypeLayout(
		FTWDecompositionSettings::StaticStruct()->GetFName(),
		FOnGetPropertyTypeCustomizationInstance::CreateStatic(&FTWDecompositionCustomization::MakeInstance));
	FTWSettingsCustomization::Register();
	PropertyEditor.NotifyCustomizationModuleChanged();
}

void TW::UnregisterDetailCustomizations()
{
	// During shutdown the property editor may already be gone, and GetModuleChecked below would
	// then assert.
	if (!FModuleManager::Get().IsModuleLoaded(TWDetailsPropertyEditorName))
	{
		return;
	}
	FPropertyEditorModule& PropertyEditor = FModuleManager::GetModuleChecked<FPropertyEditorModule>(TWDetailsPropertyEditorName);
	PropertyEditor.UnregisterCustomPropertyTypeLayout(FTWDecompositionSettings::StaticStruct()->GetFName());
	FTWSettingsCustomization::Unregister();
	PropertyEditor.NotifyCustomizationModuleChanged();
}
