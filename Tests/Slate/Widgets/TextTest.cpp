/*
 * Checks that measuring, shaping, wrapping and painting text agree with one another. The plain
 * tests ask the font measure, the font cache and the wrapping function directly, while the fixture
 * tests open a window, take a screenshot and compare the bright pixels with the measured size.
 * Expected widths are mostly measured at run time, so they follow the font instead of being fixed
 * numbers. One test compares its screenshot with a stored reference picture instead.
 */
#include "Fonts/FontCache.h"
#include "Fonts/FontMeasure.h"
#include "Framework/Text/TextWrapping.h"
#include "SlateReferenceImage.h"
#include "SlateTestFixture.h"
#include "Styling/CoreStyle.h"
#include "Widgets/Layout/SBox.h"
#include "Widgets/SBoxPanel.h"
#include "Widgets/Text/STextBlock.h"

namespace
{
// Columns and rows of the picture where some pixel is brighter than the dark window background.
struct FInk
{
	// These values describe an empty box that the first bright pixel replaces through Min and Max.
	// Right stays -1 when nothing was drawn, which a test uses to tell a blank picture. Right and
	// Bottom lie one past the last bright pixel, so columns 3 to 5 give 3 and 6, a width of 3.
	int32 Left = INT32_MAX, Top = INT32_MAX, Right = -1, Bottom = -1;
	TArray<bool> RowHasInk;
};

FInk FindInk(const TArray<FColor>& Pixels, const FIntVector& Size)
{
	FInk Ink;
	Ink.RowHasInk.Init(false, Size.Y);
	for (int32 Y = 0; Y < Size.Y; ++Y)
	{
		for (int32 X = 0; X < Size.X; ++X)
		{
			// Pixels are stored row by row. Only green is compared, and pixels at 96 or below
			// count as background, so faint glyph edges are left out.
			if (Pixels[Y * Size.X + X].G > 96)
			{
				Ink.Left = FMath::Min(Ink.Left, X);
				Ink.Right = FMath::Max(Ink.Right, X + 1);
				Ink.Top = FMath::Min(Ink.Top, Y);
				Ink.Bottom = FMath::Max(Ink.Bottom, Y + 1);
				Ink.RowHasInk[Y] = true;
			}
		}
	}
	return Ink;
}

// Counts runs of neighbouring rows with ink by their first row: ink in rows 2, 3 and 7 makes two
// bands.
int32 CountInkBands(const FInk& Ink)
{
	int32 Bands = 0;
	for (int32 Y = 0; Y < Ink.RowHasInk.Num(); ++Y)
	{
		// Row 0 is tested first so that the row above it is never read.
		if (Ink.RowHasInk[Y] && (Y == 0 || !Ink.RowHasInk[Y - 1]))
		{
			++Bands;
		}
	}
	return Bands;
}
} // namespace

class SlateText : public FSlateTestFixture
{
};

TEST(FSlateFontMeasure, MeasuresRobotoByPointSizeAtNinetySixDotsPerInch)
{
	const TSharedRef<FSlateFontMeasure> Measure = TW::GetFontMeasure();
	const FSlateFontInfo Regular = FCoreStyle::GetDefaultFontStyle("Regular", 10.0f);
	// The height checked below comes to 2400 / 2048 * 13.33 = 15.625 pixels; it depends on the
	// font and not on the letters.
	const FVector2D Small = Measure->Measure(FString(TEXT("Collision hulls")), Regular);
	const FVector2D Large = Measure->Measure(FString(TEXT("Collision hulls")), FCoreStyle::GetDefaultFontStyle("Regular", 20.0f));
	// Roboto's line is 2400 of 2048 units per em; 10 points are 13.33 pixels.
	EXPECT_NEAR(Small.Y, 2400.0 / 2048.0 * 40.0 / 3.0, 0.05);
	EXPECT_GT(Small.X, 60.0);
	EXPECT_NEAR(Large.X / Small.X, 2.0, 0.03);
	EXPECT_GT(Measure->Measure(FString(TEXT("Collision hulls")), FCoreStyle::GetDefaultFontStyle("Bold", 10.0f)).X, Small.X);
	// An unknown typeface falls back to Regular.
	EXPECT_EQ(Measure->Measure(FString(TEXT("Collision hulls")), FCoreStyle::GetDefaultFontStyle("NoSuchFace", 10.0f)), Small);
	// A line break adds a whole line height, so the two lines measure exactly twice one.
	EXPECT_EQ(Measure->Measure(FString(TEXT("a\nbb")), Regular).Y, 2.0 * Small.Y);
	EXPECT_EQ(Measure->FindCharacterIndexAtOffset(TEXT("abc"), Regular, 0), 0);
	// An offset beyond the text gives the position after its last character, 3 for three letters,
	// not the last character's index.
	EXPECT_EQ(Measure->FindCharacterIndexAtOffset(TEXT("abc"), Regular, 1000), 3);
}

// Roboto has no check mark and no CJK characters: they come from the installed fallback faces, never as boxes.
TEST(FSlateFontCache, CharactersRobotoLacksComeFromAFallbackFace)
{
	const FString Text = TEXT("OK \u2713 \u5B8C\u6210 \u2192 done");
	const TSharedRef<const FShapedGlyphSequence> Shaped =
		FSlateFontCache::Get().ShapeText(Text, FCoreStyle::GetDefaultFontStyle("Regular", 10.0f));
	ASSERT_NE(Shaped->FontFace, nullptr);
	TSet<void*> Faces;
	for (const FShapedGlyphEntry& Glyph : Shaped->Glyphs)
	{
		// Glyph 0 is the one a font draws for characters it lacks.
		EXPECT_NE(Glyph.GlyphIndex, 0u) << "a box at byte " << Glyph.SourceIndex;
		EXPECT_NE(Glyph.FontFace, nullptr);
		Faces.Add(Glyph.FontFace);
	}
	// Two is the least possible, Roboto and one fallback; the check mark and the Chinese
	// characters may come from different faces.
	EXPECT_GE(Faces.Num(), 2);
	// Latin text stays in Roboto, and the clusters keep their places in the whole text.
	EXPECT_EQ(Shaped->Glyphs[0].FontFace, Shaped->FontFace);
	EXPECT_EQ(Shaped->Glyphs.Last().FontFace, Shaped->FontFace);
	// The last letter belongs to a later run, so its index shows that positions count from the
	// start of the whole text and not of the run.
	EXPECT_EQ(Shaped->Glyphs.Last().SourceIndex, Text.Len() - 1);
	// Glyph 3 follows O, K and the blank.
	EXPECT_NE(Shaped->Glyphs[3].FontFace, Shaped->FontFace) << "the check mark";
	// Strictly rising positions show that the runs of different faces are laid end to end; a run
	// starting at 0 again would fail here.
	for (int32 Index = 1; Index < Shaped->Glyphs.Num(); ++Index)
		EXPECT_GT(Shaped->Glyphs[Index].X, Shaped->Glyphs[Index - 1].X);
}

TEST(TWWrapText, BreaksAtBlanksThenBetweenCharactersOfLongWords)
{
	const FSlateFontInfo Font = FCoreStyle::GetDefaultFontStyle("Regular", 10.0f);
	// Widths are given in multiples of this word: 1.5 times holds one "hull" but not two.
	const double WordWidth = TW::GetFontMeasure()->Measure(FString(TEXT("hull")), Font).X;
	struct FCase
	{
		const TCHAR* Text;
		float Width;
		TArray<FString> Lines;
	};
	// Empty text still gives one empty line, and a width of 0 turns wrapping off. Blanks at a
	// break are dropped however many there are, while an empty line between two line breaks is
	// kept.
	const FCase Cases[] = {
		{TEXT(""), 100.0f, {TEXT("")}},
		{TEXT("hull hull"), 0.0f, {TEXT("hull hull")}},
		{TEXT("hull hull"), float(WordWidth * 1.5), {TEXT("hull"), TEXT("hull")}},
		{TEXT("hull   hull"), float(WordWidth * 1.5), {TEXT("hull"), TEXT("hull")}},
		{TEXT("a\n\nb"), 100.0f, {TEXT("a"), TEXT(""), TEXT("b")}},
	};
	for (const FCase& Case : Cases)
	{
		EXPECT_EQ(TW::WrapText(Case.Text, Font, Case.Width), Case.Lines) << Case.Text << " at " << Case.Width;
	}
	// A word wider than the width alone breaks between characters; nothing is lost.
	const TArray<FString> Broken = TW::WrapText(TEXT("convexdecomposition"), Font, float(WordWidth));
	EXPECT_GT(Broken.Num(), 2);
	FString Joined;
	for (const FString& Line : Broken)
	{
		// A line without characters would mean that the breaking made no progress.
		EXPECT_FALSE(Line.IsEmpty());
		// The small allowance covers the rounding of the width, which is passed as a float but
		// compared as a double.
		EXPECT_LE(TW::GetFontMeasure()->Measure(Line, Font).X, WordWidth + 1e-6);
		Joined += Line;
	}
	EXPECT_EQ(Joined, TEXT("convexdecomposition"));
}

TEST_F(SlateText, PaintedGlyphsStayInsideTheMeasuredBox)
{
	TSharedPtr<STextBlock> Text;
	OpenWindow(SNew(SBox)
				   .HAlign(HAlign_Left)
				   .VAlign(VAlign_Top)
				   .Padding(10.0f)[SAssignNew(Text, STextBlock).Text(FText::FromString(TEXT("Hamburgefonstiv 0123 [QA]")))],
			   FVector2D(300.0, 60.0));
	const FVector2D Measured = TW::GetFontMeasure()->Measure(FString(TEXT("Hamburgefonstiv 0123 [QA]")), Text->GetFont());
	EXPECT_EQ(Text->GetDesiredSize(), Measured);

	TArray<FColor> Pixels;
	FIntVector Size;
	ASSERT_TRUE(App().TakeScreenshot(Text.ToSharedRef(), Pixels, Size));
	// A screenshot of the block alone is cut to the block, so its width is the measured width
	// rounded to whole pixels.
	EXPECT_EQ(Size.X, FMath::RoundToInt32(Measured.X));
	// The window around the block, to see ink that would spill out of it.
	TSharedRef<SWindow> Window = App().GetTopLevelWindows()[0];
	ASSERT_TRUE(App().TakeScreenshot(Window, Pixels, Size));
	const FInk Ink = FindInk(Pixels, Size);
	ASSERT_GE(Ink.Right, 0) << "no text was drawn";
	// The padding of 10 puts the block at 10, 10. One pixel of spill is allowed at the sides and
	// none above.
	EXPECT_GE(Ink.Left, 10 - 1);
	EXPECT_LE(Ink.Right, FMath::CeilToInt(10 + Measured.X) + 1);
	EXPECT_GE(Ink.Top, 10);
	EXPECT_LE(Ink.Bottom, FMath::CeilToInt(10 + Measured.Y));
	// The ink covers most of the measured width: measuring and drawing shape the text alike.
	EXPECT_GT(Ink.Right - Ink.Left, Measured.X * 0.9);
}

TEST_F(SlateText, WrappedTextPaintsOneBandPerMeasuredLine)
{
	const FString Sentence = TEXT("Simple collision is made of boxes, spheres, capsules and convex hulls around the mesh.");
	TSharedPtr<STextBlock> Text;
	// clang-format off
	OpenWindow(SNew(SVerticalBox) + SVerticalBox::Slot().AutoHeight()
		[SAssignNew(Text, STextBlock).Text(FText::FromString(Sentence)).WrapTextAt(150.0f)], FVector2D(200.0, 200.0));
	// clang-format on
	const TArray<FString> Lines = Text->GetWrappedLines();
	ASSERT_GE(Lines.Num(), 3);
	// Measuring an empty string still gives the height of one line.
	const double LineHeight = TW::GetFontMeasure()->Measure(FString(), Text->GetFont()).Y;
	EXPECT_DOUBLE_EQ(Text->GetDesiredSize().Y, LineHeight * Lines.Num());
	for (const FString& Line : Lines)
	{
		EXPECT_LE(TW::GetFontMeasure()->Measure(Line, Text->GetFont()).X, 150.0) << *Line;
	}
	TArray<FColor> Pixels;
	FIntVector Size;
	ASSERT_TRUE(App().TakeScreenshot(Text.ToSharedRef(), Pixels, Size));
	// Bands match lines only while at least one row without ink separates neighbouring lines, so
	// lines set too close together would fail here as well.
	EXPECT_EQ(CountInkBands(FindInk(Pixels, Size)), Lines.Num());
	EXPECT_LE(FindInk(Pixels, Size).Right, 151);
}

TEST_F(SlateText, AutoWrapFollowsTheArrangedWidth)
{
	TSharedPtr<STextBlock> Text;
	TSharedRef<SBox> Box =
		SNew(SBox).WidthOverride(120.0f)
			[SAssignNew(Text, STextBlock).Text(FText::FromString(TEXT("one two three four five six seven"))).AutoWrapText(true)];
	OpenWindow(SNew(SVerticalBox) + SVerticalBox::Slot().AutoHeight().HAlign(HAlign_Left)[Box], FVector2D(400.0, 200.0));
	App().Tick(0.0f); // the first tick gives the block its width
	EXPECT_GT(Text->GetWrappedLines().Num(), 1);
	Box->SetWidthOverride(FOptionalSize(390.0f));
	// Wrapping follows the width from the arrangement, so one tick hands the block its new width
	// and a second lays the text out with it.
	App().Tick(0.0f);
	App().Tick(0.0f);
	EXPECT_EQ(Text->GetWrappedLines().Num(), 1);
}

TEST_F(SlateText, FallbackCharactersMatchTheirReferencePicture)
{
	TSharedRef<STextBlock> Text =
		SNew(STextBlock).Text(FText::FromString(TEXT("Baked \u2713  \u78B0\u649E\u4F53  \u2190 \u2192 \u00D7")));
	OpenWindow(SNew(SBox).HAlign(HAlign_Left).VAlign(VAlign_Top).Padding(6.0f)[Text], FVector2D(240.0, 32.0));
	TArray<FColor> Pixels;
	FIntVector Size;
	ASSERT_TRUE(App().TakeScreenshot(App().GetTopLevelWindows()[0], Pixels, Size));
	// The whole window is compared, so changing the text, the padding or the window size also
	// changes what the reference has to show.
	TW::ExpectMatchesReference(TEXT("FallbackCharacters"), Pixels, Size);
}

// Texts that differ only in case are shaped apart: a menu's "Pelvis" drawn after a tree row's "pelvis" keeps its
// capital, and each of them shapes to its own glyphs in either order.
TEST(FSlateFontCache, TextsThatDifferOnlyInCaseShapeToTheirOwnGlyphs)
{
	const FSlateFontInfo Font = FCoreStyle::GetDefaultFontStyle("Regular", 10.0f);
	const TCHAR* const Pairs[][2] = {{TEXT("pelvis"), TEXT("Pelvis")}, {TEXT("HEAD"), TEXT("head")}, {TEXT("sPiNe"), TEXT("SpInE")}};
	for (const auto& Pair : Pairs)
	{
		const TSharedRef<const FShapedGlyphSequence> First = FSlateFontCache::Get().ShapeText(Pair[0], Font);
		// This is asked while the first text's glyphs may still be cached; a lookup that ignored
		// case would hand them back. Every pair differs in its first letter, so glyph 0 is enough
		// to tell them apart.
		const TSharedRef<const FShapedGlyphSequence> Second = FSlateFontCache::Get().ShapeText(Pair[1], Font);
		ASSERT_EQ(First->Glyphs.Num(), Second->Glyphs.Num()) << Pair[0];
		EXPECT_NE(First->Glyphs[0].GlyphIndex, Second->Glyphs[0].GlyphIndex) << Pair[0] << " and " << Pair[1];
		EXPECT_EQ(FSlateFontCache::Get().ShapeText(Pair[0], Font)->Glyphs[0].GlyphIndex, First->Glyphs[0].GlyphIndex)
			<< "a text shaped again keeps its glyphs";
	}
}
