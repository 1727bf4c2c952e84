// Text shaping for measuring and drawing: the Roboto faces of the system's fonts-roboto package, loaded with
// FreeType and shaped with HarfBuzz. Sizes are in points at 96 dots per inch, as the engine's fonts are, so a
// 10 point font is 13.33 pixels high at scale 1. A font's typeface picks the face ("Regular", "Bold", "Italic",
// "Light", "Medium", "BoldItalic", ...); an unknown typeface, or one whose file is missing, falls back to Regular.
// Game thread only.
#pragma once

#include "CoreMinimal.h"
#include "Fonts/SlateFontInfo.h"

struct FShapedGlyphEntry
{
	uint32 GlyphIndex = 0;
	// Pen position of the glyph's origin from the start of the line, and its offset from the baseline, in pixels.
	float X = 0.0f;
	float Y = 0.0f;
	float XAdvance = 0.0f;
	// Byte index of the first character of the glyph's cluster in the shaped UTF-8 text.
	int32 SourceIndex = 0;
};

// One line of text shaped at one pixel size: the glyphs, the line's width, and the face's vertical metrics.
class FShapedGlyphSequence
{
public:
	TArray<FShapedGlyphEntry> Glyphs;
	float Width = 0.0f;
	// Baseline below the top of the line, and the descent below the baseline (positive), in pixels.
	float Ascent = 0.0f;
	float Descent = 0.0f;
	float PixelSize = 0.0f;
	// The FreeType face (FT_Face) the glyph indices belong to; null when no font could be loaded.
	void* FontFace = nullptr;

	float GetLineHeight() const { return Ascent + Descent; }
};

class SLATECORE_API FSlateFontCache
{
public:
	static FSlateFontCache& Get();

	// Shapes one line (newlines are not interpreted). Results are cached per text, font and scale.
	TSharedRef<const FShapedGlyphSequence> ShapeText(const FString& Text, const FSlateFontInfo& InFontInfo, float FontScale = 1.0f);
	// The line height and ascent of the font without shaping any text.
	float GetMaxCharacterHeight(const FSlateFontInfo& InFontInfo, float FontScale = 1.0f);
	float GetBaseline(const FSlateFontInfo& InFontInfo, float FontScale = 1.0f);
	// The font file a typeface maps to, whether or not it exists.
	static FString GetFontFile(const FName Typeface);

	~FSlateFontCache();

private:
	FSlateFontCache();
	struct FFace;
	FFace* FindOrLoadFace(const FName Typeface);

	void* Library = nullptr;
	TMap<FName, FFace*> Faces;
	TArray<FFace*> OwnedFaces;
	TMap<FString, TSharedRef<const FShapedGlyphSequence>> ShapeCache;
};

// Pixel size of a font: points at 96 dots per inch, times the scale.
namespace TW
{
inline float GetFontPixelSize(const FSlateFontInfo& InFontInfo, float FontScale)
{
	return FMath::Max(0.0f, InFontInfo.Size) * (96.0f / 72.0f) * FontScale;
}
} // namespace TW
