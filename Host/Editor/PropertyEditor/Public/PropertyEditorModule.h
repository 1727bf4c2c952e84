// The "PropertyEditor" module: the registries of details customizations, by class name (without its U prefix, as
// the engine names classes) and by struct type name (without its F prefix). Details panels ask it which
// customization to make. Game thread only.
#pragma once

#include "CoreMinimal.h"
#include "Modules/ModuleInterface.h"
#include "IDetailsView.h"
#include "PropertyEditorDelegates.h"

class PROPERTYEDITOR_API FPropertyEditorModule : public IModuleInterface
{
public:
	virtual void StartupModule() override {}
	virtual void ShutdownModule() override;

	// A new details panel showing no object yet.
	TSharedRef<IDetailsView> CreateDetailView(const FDetailsViewArgs& DetailsViewArgs);

	// Registers (or replaces) the customization of the class's details panel.
	void RegisterCustomClassLayout(FName ClassName, FOnGetDetailCustomizationInstance DetailLayoutDelegate);
	void UnregisterCustomClassLayout(FName ClassName);
	// Registers (or replaces) the customization of every property of the struct type.
	void RegisterCustomPropertyTypeLayout(FName PropertyTypeName,
										  FOnGetPropertyTypeCustomizationInstance PropertyTypeLayoutDelegate);
	void UnregisterCustomPropertyTypeLayout(FName PropertyTypeName);

	// Tells open details panels that customizations changed, so they rebuild with the current registries.
	void NotifyCustomizationModuleChanged();
	// Broadcast by NotifyCustomizationModuleChanged; details panels subscribe to it.
	FSimpleMulticastDelegate& OnCustomizationModuleChanged() { return CustomizationModuleChanged; }

	// The registered factory; unbound when none is registered.
	FOnGetDetailCustomizationInstance FindCustomClassLayout(FName ClassName) const;
	FOnGetPropertyTypeCustomizationInstance FindCustomPropertyTypeLayout(FName PropertyTypeName) const;

private:
	TMap<FName, FOnGetDetailCustomizationInstance> ClassLayouts;
	TMap<FName, FOnGetPropertyTypeCustomizationInstance> PropertyTypeLayouts;
	FSimpleMulticastDelegate CustomizationModuleChanged;
};
