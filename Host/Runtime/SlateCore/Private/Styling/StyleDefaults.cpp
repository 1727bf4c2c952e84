/*
 * Supplies the shared no-draw brush and fallback font, each built on first use and kept until
 * exit.
 */
#include "Styling/StyleDefaults.h"

#include "Brushes/SlateNoResource.h"

const FSlateBrush* FStyleDefaults::GetNoBrush()
{
	static const FSlateNoResource NoBrush;
	return &NoBrush;
}

const FSlateFontInfo& FStyleDefaults::GetFontInfo()
{
	static const FSlateFontInfo DefaultFont(TEXT("Roboto"), 10.0f, TEXT("Regular"));
	return DefaultFont;
}
