/*
 * Converts between FColor pixels and PNG bytes with libpng's simplified API. Both directions
 * accept sides from 1 to MaxPngSide and leave the output array empty on failure, which is the only
 * sign of failure the compressor gives.
 */
#include "ImageUtils.h"

#include <png.h>

namespace
{
// At this limit an image has 2^28 pixels, so the pixel count still fits an int32.
constexpr int32 MaxPngSide = 16384;
}

void FImageUtils::PNGCompressImageArray(int32 ImageWidth, int32 ImageHeight, const TArrayView64<const FColor>& SrcData,
										TArray64<uint8>& DstData)
{
	DstData.Reset();
	if (ImageWidth <= 0 || ImageHeight <= 0 || ImageWidth > MaxPngSide || ImageHeight > MaxPngSide ||
		SrcData.Num() != int64(ImageWidth) * ImageHeight)
	{
		return;
	}
	png_image Image = {};
	Image.version = PNG_IMAGE_VERSION;
	Image.width = png_uint_32(ImageWidth);
	Image.height = png_uint_32(ImageHeight);
	Image.format = PNG_FORMAT_BGRA;
	png_alloc_size_t Size = 0;
	// With no output buffer, libpng only reports the size needed. The second call then writes into
	// a buffer of that size.
	if (!png_image_write_to_memory(&Image, nullptr, &Size, 0, SrcData.GetData(), 0, nullptr) || Size == 0)
	{
		png_image_free(&Image);
		return;
	}
	DstData.SetNumUninitialized(int32(Size));
	if (!png_image_write_to_memory(&Image, DstData.GetData(), &Size, 0, SrcData.GetData(), 0, nullptr))
	{
		DstData.Reset();
	}
	else
	{
		// Size now holds the bytes actually written.
		DstData.SetNum(int32(Size));
	}
	png_image_free(&Image);
}

bool FImageUtils::PNGDecompressImage(const TArray<uint8>& SrcData, TArray<FColor>& OutPixels, int32& OutWidth, int32& OutHeight,
									 FString& OutError)
{
	OutPixels.Reset();
	OutWidth = 0;
	OutHeight = 0;
	png_image Image = {};
	Image.version = PNG_IMAGE_VERSION;
	if (!png_image_begin_read_from_memory(&Image, SrcData.GetData(), size_t(SrcData.Num())))
	{
		OutError = FString(TEXT("not a readable PNG: ")) + Image.message;
		png_image_free(&Image);
		return false;
	}
	if (Image.width == 0 || Image.height == 0 || Image.width > png_uint_32(MaxPngSide) || Image.height > png_uint_32(MaxPngSide))
	{
		OutError = FString::Printf(TEXT("PNG size %ux%u is outside 1..%d"), Image.width, Image.height, MaxPngSide);
		png_image_free(&Image);
		return false;
	}
	// Chosen between begin and finish, so libpng converts whatever the file holds to FColor's byte
	// order.
	Image.format = PNG_FORMAT_BGRA;
	OutPixels.SetNumUninitialized(int32(Image.width * Image.height));
	if (!png_image_finish_read(&Image, nullptr, OutPixels.GetData(), 0, nullptr))
	{
		OutError = FString(TEXT("PNG data is damaged: ")) + Image.message;
		OutPixels.Reset();
		png_image_free(&Image);
		return false;
	}
	// Set only after decoding succeeds, so a failed read reports a size of zero.
	OutWidth = int32(Image.width);
	OutHeight = int32(Image.height);
	return true;
}
