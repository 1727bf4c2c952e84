// Image helpers: 8-bit BGRA pixels to and from PNG files (libpng).
#pragma once

#include "CoreMinimal.h"

class ENGINE_API FImageUtils
{
public:
	// Compresses ImageWidth by ImageHeight pixels, rows top to bottom, to an 8-bit RGBA PNG. DstData is left empty
	// when the size is not positive, does not match the pixels or compression fails.
	static void PNGCompressImageArray(int32 ImageWidth, int32 ImageHeight, const TArrayView64<const FColor>& SrcData,
									  TArray64<uint8>& DstData);
	// Reads a PNG (any bit depth or colour type) into 8-bit BGRA pixels; false with a reason when it is not a
	// readable PNG or larger than 16384 pixels on a side.
	static bool PNGDecompressImage(const TArray<uint8>& SrcData, TArray<FColor>& OutPixels, int32& OutWidth, int32& OutHeight,
								   FString& OutError);
};
