// The menu of the backend pickers of the details customizations: one radio entry per option of the backend
// catalogue, in catalogue order, labelled by its display name with its tooltip; an option that cannot run is listed
// but disabled (as it was when the menu was built). Game thread only.
#pragma once

#include "CoreMinimal.h"
#include "Templates/Function.h"

class SWidget;

namespace TW
{
TSharedRef<SWidget> BuildBackendPickerMenu(TFunction<void(FName)> OnSelected, TFunction<bool(FName)> IsChecked);
} // namespace TW
