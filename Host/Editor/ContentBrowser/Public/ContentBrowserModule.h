// The "ContentBrowser" module.
#pragma once

#include "IContentBrowserSingleton.h"
#include "Modules/ModuleInterface.h"

class CONTENTBROWSER_API FContentBrowserModule : public IModuleInterface
{
public:
	virtual void StartupModule() override;
	virtual void ShutdownModule() override;

	// Valid between start-up and shut-down.
	virtual IContentBrowserSingleton& Get() const;

private:
	TUniquePtr<IContentBrowserSingleton> ContentBrowserSingleton;
};
