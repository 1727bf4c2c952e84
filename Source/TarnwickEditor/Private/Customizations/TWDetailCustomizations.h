// Registration of the plug-in's details customizations with the property editor. Game thread only.
#pragma once

#include "CoreMinimal.h"

namespace TW
{
// Loads "PropertyEditor", registers the decomposition settings' and the plug-in settings' customizations and tells
// the property editor that customizations changed.
void RegisterDetailCustomizations();
// Does nothing unless "PropertyEditor" is loaded; otherwise removes both customizations and notifies it.
void UnregisterDetailCustomizations();
} // namespace TW
