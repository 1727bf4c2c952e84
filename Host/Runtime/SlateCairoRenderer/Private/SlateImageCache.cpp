/*
 * Loads brush images into cairo surfaces and keeps the results, failed loads included, in one map
 * for the life of the cache. FindOrLoad picks a key, loads on a miss and stores what it got;
 * FindOrMakeTinted builds on it and stores a multiplied copy in the same map under a prefixed key.
 * The cache releases the surfaces in its destructor, so a caller must not destroy one it was
 * given.
 */
#include "SlateImageCache.h"

#include "Misc/Paths.h"

#include <librsvg/rsvg.h>

DEFINE_LOG_CATEGORY_STATIC(LogSlateImages, Log, All);

namespace
{
FString MakeKey(const FString& File, const FIntPoint& PixelSize)
{
	return FString::Printf(TEXT("%dx%d|"), PixelSize.X, PixelSize.Y) + File;
}

float EncodeTintSRGB(float Linear)
{
	const float C = FMath::Clamp(Linear, 0.0f, 1.0f);
	// The standard sRGB curve, a straight line near black and a power above it: 0.5 becomes about
	// 0.735.
	return C <= 0.0031308f ? C * 12.92f : 1.055f * FMath::Pow(C, 1.0f / 2.4f) - 0.055f;
}

cairo_surface_t* LoadSvg(const FString& File, const FIntPoint& PixelSize)
{
	GError* Error = nullptr;
	RsvgHandle* Handle = rsvg_handle_new_from_file(*File, &Error);
	if (Handle == nullptr)
	{
		if (Error)
		{
			g_error_free(Error);
		}
		return nullptr;
	}
	cairo_surface_t* Surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, PixelSize.X, PixelSize.Y);
	cairo_t* Context = cairo_create(Surface);
	const RsvgRectangle Viewport = {0.0, 0.0, double(PixelSize.X), double(PixelSize.Y)};
	const bool bRendered = rsvg_handle_render_document(Handle, Context, &Viewport, &Error);
	cairo_destroy(Context);
	g_object_unref(Handle);
	if (!bRendered)
	{
		if (Error)
		{
			g_error_free(Error);
		}
		cairo_surface_destroy(Surface);
		return nullptr;
	}
	cairo_surface_flush(Surface);
	return Surface;
}

cairo_surface_t* LoadPng(const FString& File)
{
	cairo_surface_t* Surface = cairo_image_surface_create_from_png(*File);
	// On failure cairo hands back an error surface rather than null, so only the status tells.
	if (cairo_surface_status(Surface) != CAIRO_STATUS_SUCCESS)
	{
		cairo_surface_destroy(Surface);
		return nullptr;
	}
	return Surface;
}
} // namespace

FSlateImageCache::~FSlateImageCache()
{
	for (const TPair<FString, cairo_surface_t*>& Pair : Surfaces)
	{
		if (Pair.Value)
		{
			cairo_surface_destroy(Pair.Value);
		}
	}
}

cairo_surface_t* FSlateImageCache::Load(const FString& File, const FIntPoint& PixelSize)
{
	const FString Extension = FPaths::GetExtension(File).ToLower();
	if (Extension == TEXT("svg"))
	{
		// Bounds the memory of one rendering: at 4 bytes a pixel, 8192 by 8192 already takes 256
		// MiB.
		if (PixelSize.X <= 0 || PixelSize.Y <= 0 || PixelSize.X > 8192 || PixelSize.Y > 8192)
		{
			return nullptr;
		}
		return LoadSvg(File, PixelSize);
	}
	if (Extension == TEXT("png"))
	{
		return LoadPng(File);
	}
	return nullptr;
}

cairo_surface_t* FSlateImageCache::FindOrLoad(const FString& File, const FIntPoint& PixelSize)
{
	const bool bVector = FPaths::GetExtension(File).ToLower() == TEXT("svg");
	// A PNG has one size, so requests for it share one entry; an SVG gets an entry for each size.
	const FString Key = bVector ? MakeKey(File, PixelSize) : File;
	if (cairo_surface_t** Found = Surfaces.Find(Key))
	{
		// Can be null: a failed load is stored too, so the file is not read again for this key.
		return *Found;
	}
	cairo_surface_t* Surface = Load(File, PixelSize);
	if (Surface == nullptr && !ReportedFailures.Contains(File))
	{
		ReportedFailures.Add(File);
		UE_LOG(LogSlateImages, Warning, TEXT("The image %s could not be loaded."), *File);
	}
	Surfaces.Add(Key, Surface);
	return Surface;
}

cairo_surface_t* FSlateImageCache::FindOrMakeTinted(const FString& File, const FIntPoint& PixelSize, const FLinearColor& Tint)
{
	// Tints that round to the same 8-bit colour share one copy, so tiny changes of tint do not
	// fill the map.
	const FColor Quantized = Tint.ToFColor(true);
	const FString Key = FString::Printf(TEXT("tint %08x|"), Quantized.ToPackedARGB()) + MakeKey(File, PixelSize);
	if (cairo_surface_t** Found = Surfaces.Find(Key))
	{
		return *Found;
	}
	cairo_surface_t* Source = FindOrLoad(File, PixelSize);
	cairo_surface_t* Tinted = nullptr;
	if (Source)
	{
		const int32 Width = cairo_image_surface_get_width(Source);
		const int32 Height = cairo_image_surface_get_height(Source);
		Tinted = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, Width, Height);
		cairo_surface_flush(Source);
		const int32 SourceStride = cairo_image_surface_get_stride(Source);
		const int32 TintedStride = cairo_image_surface_get_stride(Tinted);
		const uint8* SourceData = cairo_image_surface_get_data(Source);
		uint8* TintedData = cairo_image_surface_get_data(Tinted);
		const float Alpha = FMath::Clamp(Tint.A, 0.0f, 1.0f);
		// Premultiplied BGRA: colour channels take the tint and its alpha, alpha takes the alpha.
		const float Factors[4] = {EncodeTintSRGB(Tint.B) * Alpha, EncodeTintSRGB(Tint.G) * Alpha, EncodeTintSRGB(Tint.R) * Alpha,
								  Alpha};
		for (int32 Y = 0; Y < Height; ++Y)
		{
			const uint8* SourceRow = SourceData + Y * SourceStride;
			uint8* TintedRow = TintedData + Y * TintedStride;
			for (int32 X = 0; X < Width * 4; ++X)
			{
				// Premultiplied colour lets one multiplication per byte do the whole tint: 200
				// times 0.5 gives 100. Factors of at most 1 keep the result within a byte.
				TintedRow[X] = uint8(FMath::RoundToInt32(float(SourceRow[X]) * Factors[X % 4]));
			}
		}
		// The pixels were written without cairo's drawing calls, so it must be told before it
		// draws from the surface.
		cairo_surface_mark_dirty(Tinted);
	}
	Surfaces.Add(Key, Tinted);
	return Tinted;
}
