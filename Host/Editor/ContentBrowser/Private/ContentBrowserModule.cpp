/*
 * Creates the content browser services when the module starts and destroys them when it shuts
 * down.
 */
#include "ContentBrowserModule.h"

#include "ContentBrowserSingleton.h"
#include "Modules/ModuleManager.h"

IMPLEMENT_MODULE(FContentBrowserModule, ContentBrowser)

void FContentBrowserModule::StartupModule()
{
	ContentBrowserSingleton = MakeUnique<FContentBrowserSingleton>();
}

void FContentBrowserModule::ShutdownModule()
{
	ContentBrowserSingleton.Reset();
}

IContentBrowserSingleton& FContentBrowserModule::Get() const
{
	// Get is valid only between StartupModule and ShutdownModule.
	check(ContentBrowserSingleton.IsValid());
	return *ContentBrowserSingleton;
}
