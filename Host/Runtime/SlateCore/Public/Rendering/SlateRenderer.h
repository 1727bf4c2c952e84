// The renderer behind the Slate application: it turns one window's draw elements into pixels and loads the images
// brushes name. The host's renderer draws in software into memory; a renderer that presents to a real window gets
// the same elements through the same calls.
#pragma once

#include "CoreMinimal.h"
#include "Fonts/FontMeasure.h"
#include "Rendering/DrawElements.h"

class SLATECORE_API FSlateRenderer
{
public:
	virtual ~FSlateRenderer() = default;

	TSharedRef<FSlateFontMeasure> GetFontMeasureService() const { return TW::GetFontMeasure(); }

	// Draws the elements into a BGRA image of Size pixels, rows top to bottom, starting from transparent black.
	// False when the size is not positive or the surface could not be made.
	virtual bool DrawWindowToBuffer(const FSlateWindowElementList& ElementList, const FIntPoint& Size, TArray<FColor>& OutPixels) = 0;
	// The brush's image, loaded on first use; invalid when the brush draws an image that cannot be loaded. Brushes
	// without an image file (colours, rounded boxes) are always valid.
	virtual FSlateResourceHandle GetResourceHandle(const FSlateBrush& Brush) = 0;
};
