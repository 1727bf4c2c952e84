// The default value widget of a details row for each property type: a check box for bools, a spin box clamped to
// ClampMin/ClampMax whose drag spans UIMin/UIMax (with the Units suffix), a combo for enums and GetOptions lists, a
// text box for names and strings, an asset picker for object references, the element count with add and clear
// buttons for arrays, a colour swatch for colours, and the text form for maps and sets. Other structs show their fields as child
// rows.
#pragma once

#include "CoreMinimal.h"
#include "Widgets/SWidget.h"

class FPropertyHandleImpl;

namespace TW
{
TSharedRef<SWidget> MakePropertyValueWidget(const TSharedRef<FPropertyHandleImpl>& Handle);
}
