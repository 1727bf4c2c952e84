// FStyleColors: the named colours of the editor's dark theme, as style colours widgets can take.
#pragma once

#include "Styling/SlateColor.h"

struct SLATECORE_API FStyleColors
{
	static const FSlateColor Foreground;
	static const FSlateColor Primary;
	static const FSlateColor Warning;
	static const FSlateColor Error;
};
