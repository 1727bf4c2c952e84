/*
 * Turns text into positioned glyphs: FreeType opens the font files, HarfBuzz shapes, and
 * fontconfig finds a font for characters the chosen typeface lacks. ShapeText is the way in: on a
 * cache miss it gets the face, splits the text into runs of one face each and shapes the runs in
 * order with a shared pen. Faces are looked up by typeface, by file and by character, but these
 * maps only point at them; OwnedFaces is the list they are freed from.
 */
#include "Fonts/FontCache.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb.h>

DEFINE_LOG_CATEGORY_STATIC(LogSlateFonts, Log, All);

namespace
{
const TCHAR* const RobotoDir = TEXT("/usr/share/fonts/truetype/roboto/unhinted/RobotoTTF/");
// Shaped lines kept before the cache starts over; enough for every label of a large editor.
constexpr int32 MaxCachedShapes = 8192;
} // namespace

// One font opened in both libraries from the same file and index, so a glyph number found by
// HarfBuzz is valid in the FreeType face.
struct FSlateFontCache::FFace
{
	FT_Face FreeTypeFace = nullptr;
	hb_font_t* HarfBuzzFont = nullptr;
	float UnitsPerEm = 2048.0f;
};

FSlateFontCache& FSlateFontCache::Get()
{
	static FSlateFontCache Cache;
	return Cache;
}

FSlateFontCache::FSlateFontCache()
{
	FT_Library FreeType = nullptr;
	if (FT_Init_FreeType(&FreeType) != 0)
	{
		UE_LOG(LogSlateFonts, Error, TEXT("FreeType could not be initialized; text is not measured or drawn."));
	}
	Library = FreeType;
}

FSlateFontCache::~FSlateFontCache()
{
	// Fallback typefaces share the Regular face; each face is freed once.
	for (FFace* Face : OwnedFaces)
	{
		// Faces go before the library, because closing FreeType also frees the faces still open in
		// it and a later FT_Done_Face would touch freed memory.
		hb_font_destroy(Face->HarfBuzzFont);
		FT_Done_Face(Face->FreeTypeFace);
		delete Face;
	}
	if (Library)
	{
		FT_Done_FreeType(static_cast<FT_Library>(Library));
	}
	if (FontConfig)
	{
		FcConfigDestroy(static_cast<FcConfig*>(FontConfig));
	}
}

FString FSlateFontCache::GetFontFile(const FName Typeface)
{
	const FString Name = Typeface.IsNone() ? FString(TEXT("Regular")) : Typeface.ToString();
	// The typeface name is part of the file name: Bold gives Roboto-Bold.ttf in RobotoDir.
	return FString(RobotoDir) + TEXT("Roboto-") + Name + TEXT(".ttf");
}

FSlateFontCache::FFace* FSlateFontCache::LoadFaceFile(const FString& File, int32 FaceIndex)
{
	// The index belongs in the key because one collection file can hold several fonts.
	const FString Key = FString::Printf(TEXT("%s#%d"), *File, FaceIndex);
	if (FFace** Found = FacesByFile.Find(Key))
	{
		return *Found;
	}
	FFace* Face = nullptr;
	FT_Face FreeTypeFace = nullptr;
	if (Library && FT_New_Face(static_cast<FT_Library>(Library), *File, FaceIndex, &FreeTypeFace) == 0)
	{
		hb_blob_t* Blob = hb_blob_create_from_file(*File);
		hb_face_t* HarfBuzzFace = hb_face_create(Blob, unsigned(FaceIndex));
		Face = new FFace();
		Face->FreeTypeFace = FreeTypeFace;
		Face->HarfBuzzFont = hb_font_create(HarfBuzzFace);
		// The metrics are divided by this value, so a face that reports zero gets 2048 instead.
		Face->UnitsPerEm = FreeTypeFace->units_per_EM > 0 ? float(FreeTypeFace->units_per_EM) : 2048.0f;
		// The font holds a reference to the face, and the face one to the blob, so dropping ours
		// here leaves them alive until hb_font_destroy.
		hb_face_destroy(HarfBuzzFace);
		hb_blob_destroy(Blob);
		OwnedFaces.Add(Face);
	}
	// A null face is stored as well, so a file that failed is not opened again.
	FacesByFile.Add(Key, Face);
	return Face;
}

FSlateFontCache::FFace* FSlateFontCache::FindOrLoadFace(const FName Typeface)
{
	const FName Key = Typeface.IsNone() ? FName(TEXT("Regular")) : Typeface;
	if (FFace** Found = Faces.Find(Key))
	{
		return *Found;
	}
	const FString File = GetFontFile(Key);
	FFace* Face = LoadFaceFile(File, 0);
	if (!Face && Key != FName(TEXT("Regular")))
	{
		UE_LOG(LogSlateFonts, Warning, TEXT("Font face %s could not be loaded; using Regular."), *File);
		// Recurses one level at most, since a call for Regular cannot enter this branch. The
		// Regular face is then stored under the missing typeface's name too, so the warning comes
		// once.
		Face = FindOrLoadFace(TEXT("Regular"));
	}
	else if (!Face)
	{
		UE_LOG(LogSlateFonts, Error, TEXT("Font face %s could not be loaded (install fonts-roboto); text is not drawn."), *File);
	}
	Faces.Add(Key, Face);
	return Face;
}

// Asks fontconfig for a scalable font with the character. The answer, null included, is kept for
// each character, so neither the search nor the warning is repeated.
FSlateFontCache::FFace* FSlateFontCache::FindFallbackFace(uint32 Codepoint)
{
	if (FFace** Found = FallbackFaces.Find(Codepoint))
	{
		return *Found;
	}
	if (!FontConfig)
	{
		FontConfig = FcInitLoadConfigAndFonts();
	}
	FFace* Face = nullptr;
	FcConfig* Config = static_cast<FcConfig*>(FontConfig);
	FcPattern* Pattern = FcPatternCreate();
	FcCharSet* Wanted = FcCharSetCreate();
	FcCharSetAddChar(Wanted, Codepoint);
	FcPatternAddCharSet(Pattern, FC_CHARSET, Wanted);
	FcPatternAddBool(Pattern, FC_SCALABLE, FcTrue);
	// fontconfig requires both substitution steps before FcFontMatch; without them the match can
	// be wrong.
	FcConfigSubstitute(Config, Pattern, FcMatchPattern);
	FcDefaultSubstitute(Pattern);
	FcResult Result = FcResultNoMatch;
	if (FcPattern* Match = Config ? FcFontMatch(Config, Pattern, &Result) : nullptr)
	{
		// The best match is only the nearest font: it serves when it really has the character.
		FcChar8* File = nullptr;
		int Index = 0;
		FcCharSet* Has = nullptr;
		if (FcPatternGetString(Match, FC_FILE, 0, &File) == FcResultMatch &&
			FcPatternGetCharSet(Match, FC_CHARSET, 0, &Has) == FcResultMatch && FcCharSetHasChar(Has, Codepoint))
		{
			FcPatternGetInteger(Match, FC_INDEX, 0, &Index);
			// File points into memory of Match, so it must be used before Match is destroyed
			// below.
			Face = LoadFaceFile(FString(reinterpret_cast<const char*>(File)), Index);
		}
		FcPatternDestroy(Match);
	}
	FcCharSetDestroy(Wanted);
	FcPatternDestroy(Pattern);
	if (!Face)
	{
		UE_LOG(LogSlateFonts, Warning, TEXT("No installed font has the character U+%04X; it is drawn as a box."), Codepoint);
	}
	FallbackFaces.Add(Codepoint, Face);
	return Face;
}

// Returns byte ranges that follow one another, each with the face that draws it. For "ab", a
// three-byte character found only in a fallback font, then "c", the runs are 0 to 2, 2 to 5 and 5
// to 6. Empty text gives no runs.
TArray<FSlateFontCache::FFaceRun> FSlateFontCache::SplitIntoFaceRuns(const FString& Text, FFace* Primary)
{
	// HarfBuzz decodes the UTF-8: before shaping, a buffer's entries are the characters with their byte offsets.
	hb_buffer_t* Characters = hb_buffer_create();
	hb_buffer_add_utf8(Characters, *Text, Text.Len(), 0, Text.Len());
	unsigned int Count = 0;
	const hb_glyph_info_t* Infos = hb_buffer_get_glyph_infos(Characters, &Count);
	TArray<FFaceRun> Runs;
	for (unsigned int Index = 0; Index < Count; ++Index)
	{
		const uint32 Codepoint = Infos[Index].codepoint;
		FFace* Face = Primary;
		// Controls and spaces stay with the primary face, so runs break only where a glyph needs another font.
		if (Codepoint > 0x20 && FT_Get_Char_Index(Primary->FreeTypeFace, Codepoint) == 0)
		{
			// With no fallback the character stays with the primary face, whose missing-glyph box
			// then stands for it.
			if (FFace* Fallback = FindFallbackFace(Codepoint))
			{
				Face = Fallback;
			}
		}
		const int32 Start = int32(Infos[Index].cluster);
		if (Runs.Num() > 0 && Runs.Last().Face == Face)
		{
			continue;
		}
		if (Runs.Num() > 0)
		{
			Runs.Last().End = Start;
		}
		// The end is provisional: the next run, if one starts, pulls it back to its own start.
		Runs.Add(FFaceRun{Face, Start, Text.Len()});
	}
	hb_buffer_destroy(Characters);
	return Runs;
}

void FSlateFontCache::ShapeRun(const FString& Text, const FFaceRun& Run, float PixelSize, float& InOutPen,
							   TArray<FShapedGlyphEntry>& OutGlyphs)
{
	// HarfBuzz works here in 64ths of a pixel, so 13.5 pixels become 864. The scale is set for
	// each run because the same font object serves every size.
	const int Scale = int(PixelSize * 64.0f);
	hb_font_set_scale(Run.Face->HarfBuzzFont, Scale, Scale);
	hb_buffer_t* Buffer = hb_buffer_create();
	// The whole text is the context, so clusters keep their byte offsets in it.
	hb_buffer_add_utf8(Buffer, *Text, Text.Len(), unsigned(Run.Start), Run.End - Run.Start);
	hb_buffer_guess_segment_properties(Buffer);
	hb_shape(Run.Face->HarfBuzzFont, Buffer, nullptr, 0);
	unsigned int Count = 0;
	const hb_glyph_info_t* Infos = hb_buffer_get_glyph_infos(Buffer, &Count);
	const hb_glyph_position_t* Positions = hb_buffer_get_glyph_positions(Buffer, &Count);
	for (unsigned int Index = 0; Index < Count; ++Index)
	{
		FShapedGlyphEntry& Glyph = OutGlyphs.AddDefaulted_GetRef();
		// After shaping, this field holds a glyph index and no longer a character.
		Glyph.GlyphIndex = Infos[Index].codepoint;
		// The offset shifts this glyph alone; the pen moves on by the advance only.
		Glyph.X = InOutPen + float(Positions[Index].x_offset) / 64.0f;
		// HarfBuzz counts y upwards and the glyph's Y runs downwards, hence the sign.
		Glyph.Y = -float(Positions[Index].y_offset) / 64.0f;
		Glyph.XAdvance = float(Positions[Index].x_advance) / 64.0f;
		Glyph.SourceIndex = int32(Infos[Index].cluster);
		Glyph.FontFace = Run.Face->FreeTypeFace;
		InOutPen += Glyph.XAdvance;
	}
	hb_buffer_destroy(Buffer);
}

TSharedRef<const FShapedGlyphSequence> FSlateFontCache::ShapeText(const FString& Text, const FSlateFontInfo& InFontInfo,
																  float FontScale)
{
	const float PixelSize = TW::GetFontPixelSize(InFontInfo, FontScale);
	// The text comes last, so a bar inside it cannot be mistaken for a separator:
	// "Bold|13.3333|Save".
	const FString Key = FString::Printf(TEXT("%s|%.4f|"), *InFontInfo.TypefaceFontName.ToString(), PixelSize) + Text;
	if (const TSharedRef<const FShapedGlyphSequence>* Found = ShapeCache.Find(Key))
	{
		return *Found;
	}
	TSharedRef<FShapedGlyphSequence> Sequence = MakeShared<FShapedGlyphSequence>();
	Sequence->PixelSize = PixelSize;
	FFace* Face = FindOrLoadFace(InFontInfo.TypefaceFontName);
	// Without a face or a positive size the sequence stays without glyphs, and it is cached like
	// any other.
	if (Face && PixelSize > 0.0f)
	{
		Sequence->FontFace = Face->FreeTypeFace;
		// Converts font units to pixels: an ascender of 1900 at 20 pixels and 2048 units per em
		// gives about 18.6. FreeType's descender is normally negative, so the next line flips it
		// to a positive depth.
		Sequence->Ascent = float(Face->FreeTypeFace->ascender) * PixelSize / Face->UnitsPerEm;
		Sequence->Descent = -float(Face->FreeTypeFace->descender) * PixelSize / Face->UnitsPerEm;
		float Pen = 0.0f;
		for (const FFaceRun& Run : SplitIntoFaceRuns(Text, Face))
		{
			ShapeRun(Text, Run, PixelSize, Pen, Sequence->Glyphs);
		}
		Sequence->Width = Pen;
	}
	if (ShapeCache.Num() >= MaxCachedShapes)
	{
		// Sequences still held by callers survive this through their shared references.
		ShapeCache.Empty();
	}
	ShapeCache.Add(Key, Sequence);
	return Sequence;
}

float FSlateFontCache::GetMaxCharacterHeight(const FSlateFontInfo& InFontInfo, float FontScale)
{
	// Empty text yields no glyphs but still gets the line metrics, and goes through the same
	// cache.
	return ShapeText(FString(), InFontInfo, FontScale)->GetLineHeight();
}

float FSlateFontCache::GetBaseline(const FSlateFontInfo& InFontInfo, float FontScale)
{
	return ShapeText(FString(), InFontInfo, FontScale)->Ascent;
}
