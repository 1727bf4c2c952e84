/*
 * Splits text into lines no wider than a given width, using measured font widths. Text is first
 * cut at newlines, then each paragraph is wrapped greedily, at a blank where possible and inside a
 * word otherwise. The result has at least one line, even for empty text.
 */
#include "Framework/Text/TextWrapping.h"

#include "Fonts/FontMeasure.h"

namespace
{
double LineWidth(const FString& Line, const FSlateFontInfo& Font, float FontScale)
{
	return TW::GetFontMeasure()->Measure(Line, Font, FontScale).X;
}

bool IsBlank(TCHAR Character)
{
	return Character == ' ' || Character == '\t';
}

void WrapParagraph(const FString& Paragraph, const FSlateFontInfo& Font, float WrapWidth, float FontScale, TArray<FString>& OutLines)
{
	FString Rest = Paragraph;
	while (!Rest.IsEmpty())
	{
		if (WrapWidth <= 0.0f || LineWidth(Rest, Font, FontScale) <= WrapWidth)
		{
			OutLines.Add(Rest);
			return;
		}
		// The longest prefix that fits, at least one character.
		int32 Fit = 1;
		while (Fit < Rest.Len() && LineWidth(Rest.Left(Fit + 1), Font, FontScale) <= WrapWidth)
		{
			++Fit;
		}
		int32 Break = Fit;
		// Starts at Fit, the first character that did not fit, because a blank there lets the
		// whole prefix stand. For "ab cd" with room for two characters, Fit is 2, and the lines
		// become "ab" and "cd". Index 0 is left out so that every pass consumes something.
		for (int32 Index = Fit; Index > 0; --Index)
		{
			if (IsBlank(Rest[Index]))
			{
				Break = Index;
				break;
			}
		}
		FString Line = Rest.Left(Break);
		while (Line.Len() > 0 && IsBlank(Line[Line.Len() - 1]))
		{
			Line.LeftChopInline(1);
		}
		OutLines.Add(Line);
		int32 Next = Break;
		while (Next < Rest.Len() && IsBlank(Rest[Next]))
		{
			++Next;
		}
		Rest = Rest.Mid(Next);
	}
}
} // namespace

TArray<FString> TW::WrapText(const FString& Text, const FSlateFontInfo& Font, float WrapWidth, float FontScale)
{
	TArray<FString> Paragraphs;
	Text.ParseIntoArray(Paragraphs, TEXT("\n"), false);
	TArray<FString> Lines;
	for (const FString& Paragraph : Paragraphs)
	{
		if (Paragraph.IsEmpty())
		{
			// Keeps blank lines, which WrapParagraph would drop because its loop does not run for
			// empty input.
			Lines.Add(FString());
			continue;
		}
		WrapParagraph(Paragraph, Font, WrapWidth, FontScale, Lines);
	}
	if (Lines.Num() == 0)
	{
		Lines.Add(FString());
	}
	return Lines;
}
