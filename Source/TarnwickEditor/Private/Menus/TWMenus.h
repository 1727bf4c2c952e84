// The plug-in's menu extensions (Content Browser asset menus, Static Mesh editor toolbar), added from a tool-menus
// start-up callback under the menu owner "Tarnwick". Game thread only.
#pragma once

#include "CoreMinimal.h"

class FTWMenus
{
public:
	// Registers the start-up callback and keeps its handle.
	static void Register();
	// Removes the start-up callback and clears the handle; then, only while the "ToolMenus" module is loaded and
	// its object exists, removes every menu entry of the owner "Tarnwick".
	static void Unregister();

	// Empty before Register and after Unregister.
	static FDelegateHandle StartupCallbackHandle;

private:
	static void RegisterMenus();
};
