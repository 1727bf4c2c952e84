// The contents of the application style set.
#pragma once

class FSlateStyleSet;

namespace TW
{
// Adds the engine's editor brushes, margins, fonts and colours to the set.
void FillAppStyle(FSlateStyleSet& Style);
// Adds the styles of the standard widgets (buttons, check boxes, text fields, progress bars...).
void FillAppWidgetStyles(FSlateStyleSet& Style);
} // namespace TW
