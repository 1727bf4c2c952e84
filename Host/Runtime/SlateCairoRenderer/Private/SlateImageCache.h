// Images of brushes as cairo surfaces: PNG files at their own size, SVG files rendered at the size asked for, and
// tinted copies. A file that cannot be read is reported once and gives no surface.
#pragma once

#include "CoreMinimal.h"

#include <cairo.h>

class FSlateImageCache
{
public:
	~FSlateImageCache();

	// Null when the file is missing, unreadable or neither PNG nor SVG. PixelSize is used for SVG files only.
	cairo_surface_t* FindOrLoad(const FString& File, const FIntPoint& PixelSize);
	// The image with every channel multiplied by the sRGB tint (alpha by its alpha).
	cairo_surface_t* FindOrMakeTinted(const FString& File, const FIntPoint& PixelSize, const FLinearColor& Tint);

private:
	cairo_surface_t* Load(const FString& File, const FIntPoint& PixelSize);

	TMap<FString, cairo_surface_t*> Surfaces;
	TSet<FString> ReportedFailures;
};
