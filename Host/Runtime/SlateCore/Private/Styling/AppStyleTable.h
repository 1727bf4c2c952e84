// The contents of the application style set.
#pragma once

class FSlateStyleSet;

namespace TW
{
// Adds the engine's editor brushes, margins, fonts and colours to the set.
void FillAppStyle(FSlateStyleSet& Style);
} // namespace TW
