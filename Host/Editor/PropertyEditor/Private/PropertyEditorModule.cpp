/*
 * Keeps the registry of detail customizations and creates details views. Class layouts and
 * property type layouts sit in two separate maps keyed by name, each filled and emptied by its own
 * register and unregister pair and read by its own find method. Registering or unregistering tells
 * no listener by itself; that takes a separate call to NotifyCustomizationModuleChanged.
 */
#include "PropertyEditorModule.h"

#include "Modules/ModuleManager.h"
#include "SDetailsView.h"

IMPLEMENT_MODULE(FPropertyEditorModule, PropertyEditor)

void FPropertyEditorModule::ShutdownModule()
{
	ClassLayouts.Empty();
	PropertyTypeLayouts.Empty();
	CustomizationModuleChanged.Clear();
}

void FPropertyEditorModule::RegisterCustomClassLayout(FName ClassName, FOnGetDetailCustomizationInstance DetailLayoutDelegate)
{
	// A none name is refused here, while Add replaces any delegate already stored under the same
	// name, so the last registration wins.
	check(!ClassName.IsNone());
	ClassLayouts.Add(ClassName, MoveTemp(DetailLayoutDelegate));
}

void FPropertyEditorModule::UnregisterCustomClassLayout(FName ClassName)
{
	ClassLayouts.Remove(ClassName);
}

void FPropertyEditorModule::RegisterCustomPropertyTypeLayout(FName PropertyTypeName,
															 FOnGetPropertyTypeCustomizationInstance PropertyTypeLayoutDelegate)
{
	check(!PropertyTypeName.IsNone());
	PropertyTypeLayouts.Add(PropertyTypeName, MoveTemp(PropertyTypeLayoutDelegate));
}

void FPropertyEditorModule::UnregisterCustomPropertyTypeLayout(FName PropertyTypeName)
{
	PropertyTypeLayouts.Remove(PropertyTypeName);
}

void FPropertyEditorModule::NotifyCustomizationModuleChanged()
{
	CustomizationModuleChanged.Broadcast();
}

FOnGetDetailCustomizationInstance FPropertyEditorModule::FindCustomClassLayout(FName ClassName) const
{
	// Returns a copy; a name that was not registered gives an unbound delegate, so callers test
	// IsBound before executing.
	const FOnGetDetailCustomizationInstance* Found = ClassLayouts.Find(ClassName);
	return Found ? *Found : FOnGetDetailCustomizationInstance();
}

FOnGetPropertyTypeCustomizationInstance FPropertyEditorModule::FindCustomPropertyTypeLayout(FName PropertyTypeName) const
{
	const FOnGetPropertyTypeCustomizationInstance* Found = PropertyTypeLayouts.Find(PropertyTypeName);
	return Found ? *Found : FOnGetPropertyTypeCustomizationInstance();
}

TSharedRef<IDetailsView> FPropertyEditorModule::CreateDetailView(const FDetailsViewArgs& DetailsViewArgs)
{
	return SNew(SDetailsView, DetailsViewArgs);
}
