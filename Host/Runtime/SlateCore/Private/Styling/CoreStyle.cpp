/*
 * Builds a Roboto font description from a typeface name and size.
 */
#include "Styling/CoreStyle.h"

FSlateFontInfo FCoreStyle::GetDefaultFontStyle(const FName TypefaceName, const float Size)
{
	return FSlateFontInfo(TEXT("Roboto"), Size, TypefaceName);
}
