#include "Fonts/FontCache.h"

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
		hb_font_destroy(Face->HarfBuzzFont);
		FT_Done_Face(Face->FreeTypeFace);
		delete Face;
	}
	if (Library)
	{
		FT_Done_FreeType(static_cast<FT_Library>(Library));
	}
}

FString FSlateFontCache::GetFontFile(const FName Typeface)
{
	const FString Name = Typeface.IsNone() ? FString(TEXT("Regular")) : Typeface.ToString();
	return FString(RobotoDir) + TEXT("Roboto-") + Name + TEXT(".ttf");
}

FSlateFontCache::FFace* FSlateFontCache::FindOrLoadFace(const FName Typeface)
{
	const FName Key = Typeface.IsNone() ? FName(TEXT("Regular")) : Typeface;
	if (FFace** Found = Faces.Find(Key))
	{
		return *Found;
	}
	FFace* Face = nullptr;
	const FString File = GetFontFile(Key);
	FT_Face FreeTypeFace = nullptr;
	if (Library && FT_New_Face(static_cast<FT_Library>(Library), *File, 0, &FreeTypeFace) == 0)
	{
		hb_blob_t* Blob = hb_blob_create_from_file(*File);
		hb_face_t* HarfBuzzFace = hb_face_create(Blob, 0);
		Face = new FFace();
		Face->FreeTypeFace = FreeTypeFace;
		Face->HarfBuzzFont = hb_font_create(HarfBuzzFace);
		Face->UnitsPerEm = FreeTypeFace->units_per_EM > 0 ? float(FreeTypeFace->units_per_EM) : 2048.0f;
		hb_face_destroy(HarfBuzzFace);
		hb_blob_destroy(Blob);
		OwnedFaces.Add(Face);
	}
	else if (Key != FName(TEXT("Regular")))
	{
		UE_LOG(LogSlateFonts, Warning, TEXT("Font face %s could not be loaded; using Regular."), *File);
		Face = FindOrLoadFace(TEXT("Regular"));
	}
	else
	{
		UE_LOG(LogSlateFonts, Error, TEXT("Font face %s could not be loaded (install fonts-roboto); text is not drawn."), *File);
	}
	Faces.Add(Key, Face);
	return Face;
}

TSharedRef<const FShapedGlyphSequence> FSlateFontCache::ShapeText(const FString& Text, const FSlateFontInfo& InFontInfo,
																   float FontScale)
{
	const float PixelSize = TW::GetFontPixelSize(InFontInfo, FontScale);
	const FString Key = FString::Printf(TEXT("%s|%.4f|"), *InFontInfo.TypefaceFontName.ToString(), PixelSize) + Text;
	if (const TSharedRef<const FShapedGlyphSequence>* Found = ShapeCache.Find(Key))
	{
		return *Found;
	}
	TSharedRef<FShapedGlyphSequence> Sequence = MakeShared<FShapedGlyphSequence>();
	Sequence->PixelSize = PixelSize;
	FFace* Face = FindOrLoadFace(InFontInfo.TypefaceFontName);
	if (Face && PixelSize > 0.0f)
	{
		Sequence->FontFace = Face->FreeTypeFace;
		Sequence->Ascent = float(Face->FreeTypeFace->ascender) * PixelSize / Face->UnitsPerEm;
		Sequence->Descent = -float(Face->FreeTypeFace->descender) * PixelSize / Face->UnitsPerEm;
		const int Scale = int(PixelSize * 64.0f);
		hb_font_set_scale(Face->HarfBuzzFont, Scale, Scale);
		hb_buffer_t* Buffer = hb_buffer_create();
		hb_buffer_add_utf8(Buffer, *Text, Text.Len(), 0, Text.Len());
		hb_buffer_guess_segment_properties(Buffer);
		hb_shape(Face->HarfBuzzFont, Buffer, nullptr, 0);
		unsigned int Count = 0;
		const hb_glyph_info_t* Infos = hb_buffer_get_glyph_infos(Buffer, &Count);
		const hb_glyph_position_t* Positions = hb_buffer_get_glyph_positions(Buffer, &Count);
		float Pen = 0.0f;
		for (unsigned int Index = 0; Index < Count; ++Index)
		{
			FShapedGlyphEntry& Glyph = Sequence->Glyphs.AddDefaulted_GetRef();
			Glyph.GlyphIndex = Infos[Index].codepoint;
			Glyph.X = Pen + float(Positions[Index].x_offset) / 64.0f;
			Glyph.Y = -float(Positions[Index].y_offset) / 64.0f;
			Glyph.XAdvance = float(Positions[Index].x_advance) / 64.0f;
			Glyph.SourceIndex = int32(Infos[Index].cluster);
			Pen += Glyph.XAdvance;
		}
		Sequence->Width = Pen;
		hb_buffer_destroy(Buffer);
	}
	if (ShapeCache.Num() >= MaxCachedShapes)
	{
		ShapeCache.Empty();
	}
	ShapeCache.Add(Key, Sequence);
	return Sequence;
}

float FSlateFontCache::GetMaxCharacterHeight(const FSlateFontInfo& InFontInfo, float FontScale)
{
	return ShapeText(FString(), InFontInfo, FontScale)->GetLineHeight();
}

float FSlateFontCache::GetBaseline(const FSlateFontInfo& InFontInfo, float FontScale)
{
	return ShapeText(FString(), InFontInfo, FontScale)->Ascent;
}
