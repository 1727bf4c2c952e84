// Screenshots compared with the reference pictures under Tests/Slate/References.
#pragma once

#include "ImageUtils.h"
#include "Misc/FileHelper.h"
#include "Misc/Paths.h"

#include <cstdlib>

#include <gtest/gtest.h>

namespace TW
{
// In the source tree whose root the build gives (TW_SOURCE_ROOT), wherever the tests run from.
inline FString ReferenceFile(const TCHAR* Name)
{
	return FPaths::Combine(TEXT(TW_SOURCE_ROOT), TEXT("Tests/Slate/References"), Name) + TEXT(".png");
}

// Compares the picture with the stored reference: every channel of every pixel within Tolerance. With
// TW_RECORD_SLATE_REFERENCES set, the picture becomes the reference instead.
inline void ExpectMatchesReference(const TCHAR* Name, const TArray<FColor>& Pixels, const FIntVector& Size, int32 Tolerance = 16)
{
	TArray<FColor> Opaque = Pixels;
	for (FColor& Pixel : Opaque)
	{
		Pixel.A = 255;
	}
	const FString File = ReferenceFile(Name);
	if (std::getenv("TW_RECORD_SLATE_REFERENCES") != nullptr)
	{
		TArray64<uint8> Png;
		FImageUtils::PNGCompressImageArray(Size.X, Size.Y, Opaque, Png);
		ASSERT_TRUE(FFileHelper::SaveArrayToFile(Png, *File));
		return;
	}
	TArray<uint8> Png;
	ASSERT_TRUE(FFileHelper::LoadFileToArray(Png, *File))
		<< "no reference " << *File << " (record with TW_RECORD_SLATE_REFERENCES=1)";
	TArray<FColor> Reference;
	int32 Width = 0, Height = 0;
	FString Error;
	ASSERT_TRUE(FImageUtils::PNGDecompressImage(Png, Reference, Width, Height, Error)) << *Error;
	ASSERT_EQ(Width, Size.X);
	ASSERT_EQ(Height, Size.Y);
	int32 Worst = 0;
	int32 WorstIndex = 0;
	for (int32 Index = 0; Index < Reference.Num(); ++Index)
	{
		const FColor& A = Reference[Index];
		const FColor& B = Opaque[Index];
		const int32 Difference = FMath::Max(FMath::Max(FMath::Abs(A.R - B.R), FMath::Abs(A.G - B.G)), FMath::Abs(A.B - B.B));
		if (Difference > Worst)
		{
			Worst = Difference;
			WorstIndex = Index;
		}
	}
	EXPECT_LE(Worst, Tolerance) << "worst pixel at (" << WorstIndex % Width << ", " << WorstIndex / Width << ") of " << Name;
}
} // namespace TW
