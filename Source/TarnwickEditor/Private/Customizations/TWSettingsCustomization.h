// The details customization of the plug-in settings: the DefaultBackend row picks a backend of the catalogue by its
// display name, lists the backends that cannot run as disabled and explains a stored name the catalogue does not
// list; every other setting keeps its standard row. Game thread only.
#pragma once

#include "CoreMinimal.h"
#include "IDetailCustomization.h"

class IPropertyHandle;
class SWidget;

class FTWSettingsCustomization : public IDetailCustomization
{
public:
	static TSharedRef<IDetailCustomization> MakeInstance();
	// The class layout of UTWSettings with the property editor, and its removal (nothing once it is unloaded).
	static void Register();
	static void Unregister();

	virtual void CustomizeDetails(IDetailLayoutBuilder& DetailBuilder) override;

	FText GetBackendText() const;
	FText GetBackendComboTooltip() const;
	TSharedRef<SWidget> BuildBackendMenu();
	void OnBackendSelected(FName Backend);
	bool IsBackendChecked(FName Backend) const;

private:
	// True, with the name, when the handle reads as one name.
	bool ReadBackend(FName& OutName) const;

	TSharedPtr<IPropertyHandle> DefaultBackendHandle;
};
