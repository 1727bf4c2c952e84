// The core style's fonts: the Roboto family at a typeface and size.
#pragma once

#include "Fonts/SlateFontInfo.h"

class SLATECORE_API FCoreStyle
{
public:
	// "Regular", "Bold", "Italic", ... at Size points.
	static FSlateFontInfo GetDefaultFontStyle(const FName TypefaceName, const float Size);
};
