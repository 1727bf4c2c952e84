// The details-panel customization of the plug-in settings. It keeps the default layout until the settings page's
// own rows are built.
#pragma once

#include "CoreMinimal.h"
#include "IDetailCustomization.h"

class FTWSettingsCustomization : public IDetailCustomization
{
public:
	static TSharedRef<IDetailCustomization> MakeInstance();

	virtual void CustomizeDetails(IDetailLayoutBuilder& DetailBuilder) override;
};
