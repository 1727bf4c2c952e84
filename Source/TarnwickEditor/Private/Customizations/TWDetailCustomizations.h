// Registration of the plug-in's details customizations with the property editor. Game thread only.
#pragma once

#include "CoreMinimal.h"

namespace TW
{
// Loads "PropertyEditor", registers the plug-in-settings customization and tells the property editor that
// customizations changed. The decomposition settings keep the default rows.
void RegisterDetailCustomizations();
// Does nothing unless "PropertyEditor" is loaded; otherwise removes the customization and notifies it.
void UnregisterDetailCustomizations();
} // namespace TW
