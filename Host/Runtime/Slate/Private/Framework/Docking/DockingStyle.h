// The brushes of the docking widgets: the tab well, the tab handles in front and behind, and the content area.
#pragma once

#include "Styling/SlateBrush.h"

namespace TW::Docking
{
const FSlateBrush* GetTabWellBrush();
const FSlateBrush* GetForegroundTabBrush();
const FSlateBrush* GetBackgroundTabBrush();
const FSlateBrush* GetContentAreaBrush();
// The line under the tab well and around the stack that a dragged tab would go to.
const FSlateBrush* GetDropTargetBrush();
} // namespace TW::Docking
