// Text shaping for measuring and drawing: the Roboto faces of the system's fonts-roboto package, loaded with
// FreeType and shaped with HarfBuzz. Sizes are in points at 96 dots per inch, as the engine's fonts are, so a
// 10 point font is 13.33 pixels high at scale 1. A font's typeface picks the face ("Regular", "Bold", "Italic",
// "Light", "Medium", "BoldItalic", ...); an unknown typeface, or one whose file is missing, falls back to Regular.
// Characters the Roboto face lacks (symbols such as a check mark, CJK text) are shaped with the installed font that
// fontconfig picks for them (the Noto and DejaVu faces of scripts/deps); a character no font has shows as Roboto's
// missing-glyph box and is logged once. Game thread only.
#pragma once

#include "CoreMinimal.h"
#include "Fonts/SlateFontInfo.h"
#include "Misc/Crc.h"

struct FShapedGlyphEntry
{
	uint32 GlyphIndex = 0;
	// Pen position of the glyph's origin from the start of the line, and its offset from the baseline, in pixels.
	float X = 0.0f;
	float Y = 0.0f;
	float XAdvance = 0.0f;
	// Byte index of the first character of the glyph's cluster in the shaped UTF-8 text.
	int32 SourceIndex = 0;
	// The FreeType face (FT_Face) the glyph index belongs to: the sequence's face or a fallback face.
	void* FontFace = nullptr;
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
	// The FreeType face (FT_Face) of the font's typeface, whose metrics the line has; null when no font could be
	// loaded. Glyphs of fallback faces name their own.
	void* FontFace = nullptr;

	float GetLineHeight() const { return Ascent + Descent; }
};

class SLATECORE_API FSlateFontCache
{
public:
	static FSlateFontCache& Get();

	// Shapes one line (newlines are not interpreted). Results are cached per text, font and scale.
	TSharedRef<const FShapedGlyphSequence> ShapeText(const FString& Text, const FSlateFontInfo& InFontInfo,
													 float FontScale = 1.0f);
	// The line height and ascent of the font without shaping any text.
	float GetMaxCharacterHeight(const FSlateFontInfo& InFontInfo, float FontScale = 1.0f);
	float GetBaseline(const FSlateFontInfo& InFontInfo, float FontScale = 1.0f);
	// The font file a typeface maps to, whether or not it exists.
	static FString GetFontFile(const FName Typeface);

	~FSlateFontCache();

private:
	FSlateFontCache();
	struct FFace;
	// A stretch of the text, [Start, End) in bytes, that one face shapes.
	struct FFaceRun
	{
		FFace* Face = nullptr;
		int32 Start = 0;
		int32 End = 0;
	};
	FFace* FindOrLoadFace(const FName Typeface);
	// The text cut where the face changes: Primary, or a fallback face for characters Primary lacks.
	TArray<FFaceRun> SplitIntoFaceRuns(const FString& Text, FFace* Primary);
	// Shapes the run at PixelSize after the glyphs so far, moving the pen along.
	static void ShapeRun(const FString& Text, const FFaceRun& Run, float PixelSize, float& InOutPen,
						 TArray<FShapedGlyphEntry>& OutGlyphs);
	// The face of the file, loaded once; null when it cannot be loaded.
	FFace* LoadFaceFile(const FString& File, int32 FaceIndex);
	// The installed face fontconfig picks for a character Roboto lacks; null when no font has it.
	FFace* FindFallbackFace(uint32 Codepoint);

	void* Library = nullptr;
	// The fontconfig configuration (FcConfig), loaded on the first character that needs a fallback.
	void* FontConfig = nullptr;
	TMap<FName, FFace*> Faces;
	TMap<FString, FFace*> FacesByFile;
	TMap<uint32, FFace*> FallbackFaces;
	TArray<FFace*> OwnedFaces;
	// Shaped runs by font and text. Texts that differ only in case shape differently ("Pelvis", "pelvis"), so the keys
	// compare case-sensitively, unlike the map's default for FString.
	struct FShapeCacheKeyFuncs : TDefaultMapKeyFuncs<FString, TSharedRef<const FShapedGlyphSequence>, false>
	{
		static bool Matches(const FString& A, const FString& B) { return A.Equals(B, ESearchCase::CaseSensitive); }
		static uint32 GetKeyHash(const FString& Key) { return FCrc::MemCrc32(*Key, Key.Len() * int32(sizeof(TCHAR))); }
	};
	TMap<FString, TSharedRef<const FShapedGlyphSequence>, FDefaultSetAllocator, FShapeCacheKeyFuncs> ShapeCache;
};

// Pixel size of a font: points at 96 dots per inch, times the scale.
namespace TW
{
inline float GetFontPixelSize(const FSlateFontInfo& InFontInfo, float FontScale)
{
	return FMath::Max(0.0f, InFontInfo.Size) * (96.0f / 72.0f) * FontScale;
}
} // namespace TW
