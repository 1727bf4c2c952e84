// The host's Slate renderer: draws in software with cairo. Colours of draw elements are linear and are written
// sRGB-encoded; images are drawn as their files hold them, multiplied by the element's tint.
#pragma once

#include "Rendering/SlateRenderer.h"

class FSlateImageCache;

class SLATECAIRORENDERER_API FSlateCairoRenderer : public FSlateRenderer
{
public:
	FSlateCairoRenderer();
	virtual ~FSlateCairoRenderer() override;

	virtual bool DrawWindowToBuffer(const FSlateWindowElementList& ElementList, const FIntPoint& Size,
									TArray<FColor>& OutPixels) override;
	virtual FSlateResourceHandle GetResourceHandle(const FSlateBrush& Brush) override;

private:
	TUniquePtr<FSlateImageCache> Images;
	// cairo font faces made for FreeType faces, by FT_Face.
	TMap<void*, void*> FontFaces;
};
