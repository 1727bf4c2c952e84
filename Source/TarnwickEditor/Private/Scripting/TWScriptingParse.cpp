// The number, switch and name readers of the console verbs and the library. Numbers are read the same way in every
// process locale: a decimal point is always ".".
#include "Scripting/TWScripting.h"

#include "Scripting/Records/TWEditorActions.h"
#include "UObject/Class.h"

#include <charconv>
#include <cmath>
#include <string>

namespace TW::Scripting
{
namespace
{
// A fixed set of six ASCII characters keeps the answer independent of the locale; a no-break
// space, for instance, is not a blank here.
bool IsScriptBlank(TCHAR Character)
{
	return Character == TEXT(' ') || Character == TEXT('\t') || Character == TEXT('\n') || Character == TEXT('\r') ||
		   Character == TEXT('\v') || Character == TEXT('\f');
}

// The first character after leading blanks and signs, or 0 at the end of the text.
TCHAR FirstCharacterAfterBlanksAndSigns(const FString& Text)
{
	for (const TCHAR Character : Text)
	{
		if (!IsScriptBlank(Character) && Character != TEXT('+') && Character != TEXT('-'))
		{
			return Character;
		}
	}
	return 0;
}

// Blank, hyphen and underscore removed, lower case.
FString NormalizeScriptEnumWord(const FString& Text)
{
	FString Out;
	Out.Reserve(Text.Len());
	for (const TCHAR Character : Text)
	{
		if (!IsScriptBlank(Character) && Character != TEXT('-') && Character != TEXT('_'))
		{
			Out.AppendChar(FChar::ToLower(Character));
		}
	}
	return Out;
}
} // namespace

// Reads at most one sign and then digits up to the first other character, so "-12abc" gives -12
// and "abc" is refused. OutValue is 0 after any refusal.
bool ParseInt(const FString& Text, int32& OutValue)
{
	OutValue = 0;
	int32 Index = 0;
	while (Index < Text.Len() && IsScriptBlank(Text[Index]))
	{
		++Index;
	}
	bool bNegative = false;
	if (Index < Text.Len() && (Text[Index] == TEXT('+') || Text[Index] == TEXT('-')))
	{
		bNegative = Text[Index++] == TEXT('-');
	}
	// Digits accumulate as a negative number, whose range holds the most negative int32.
	int64 Negated = 0;
	bool bAnyDigit = false;
	for (; Index < Text.Len() && Text[Index] >= TEXT('0') && Text[Index] <= TEXT('9'); ++Index)
	{
		bAnyDigit = true;
		Negated = Negated * 10 - (Text[Index] - TEXT('0'));
		// Testing after each digit stops a long text before the int64 can overflow: the value was
		// within int32 before this step, so ten times it plus a digit still fits.
		if (Negated < int64(TNumericLimits<int32>::Min()))
		{
			return false;
		}
	}
	if (!bAnyDigit)
	{
		return false;
	}
	const int64 Value = bNegative ? Negated : -Negated;
	// "2147483648" passes the loop because its negative fits int32, but the positive value does
	// not and is refused here. "-2147483648" is accepted.
	if (Value > int64(TNumericLimits<int32>::Max()))
	{
		return false;
	}
	OutValue = int32(Value);
	return OutValue != 0 || FirstCharacterAfterBlanksAndSigns(Text) == TEXT('0');
}

// std::from_chars ignores the locale but accepts neither leading blanks nor a plus sign, so both
// are skipped by hand and only a minus is passed on.
bool ParseDouble(const FString& Text, double& OutValue)
{
	OutValue = 0.0;
	std::string Narrow;
	Narrow.reserve(size_t(Text.Len()));
	int32 Index = 0;
	while (Index < Text.Len() && IsScriptBlank(Text[Index]))
	{
		++Index;
	}
	if (Index < Text.Len() && Text[Index] == TEXT('+'))
	{
		++Index;
	}
	else if (Index < Text.Len() && Text[Index] == TEXT('-'))
	{
		Narrow.push_back('-');
		++Index;
	}
	// Copying stops at the first non-ASCII character, since narrowing could turn it into a digit:
	// U+0131 cut to eight bits would be "1".
	for (; Index < Text.Len() && uint32(Text[Index]) < 128u; ++Index)
	{
		Narrow.push_back(char(Text[Index]));
	}
	double Value = 0.0;
	const std::from_chars_result Result = std::from_chars(Narrow.data(), Narrow.data() + Narrow.size(), Value);
	// A text such as "1e999" sets the error code, whereas "inf" and "nan" parse without error and
	// need the finite test. The end pointer is not examined, so "2.5cm" reads as 2.5.
	if (Result.ec != std::errc() || !std::isfinite(Value))
	{
		return false;
	}
	OutValue = Value;
	if (Value != 0.0)
	{
		return true;
	}
	// A zero counts only when a digit 0 comes before anything but a decimal point: "0", ".0", "-0.0".
	for (const TCHAR Character : Text)
	{
		if (IsScriptBlank(Character) || Character == TEXT('+') || Character == TEXT('-') || Character == TEXT('.'))
		{
			continue;
		}
		return Character == TEXT('0');
	}
	return false;
}

// "Walkable Faces", "walkable-faces" and "WALKABLE_FACES" all reduce to walkablefaces. The lowest
// index wins when several entries match, and OutValue is left alone on failure.
bool ParseEnumByName(const FString& Text, const UEnum* Enum, int64& OutValue)
{
	const FString Word = NormalizeScriptEnumWord(Text);
	// A text made only of separators, such as "--", is empty by now and would otherwise match an
	// entry with an empty display name.
	if (Word.IsEmpty() || !Enum)
	{
		return false;
	}
	// The last entry is the _MAX the reflection appends.
	for (int32 Index = 0; Index + 1 < Enum->NumEnums(); ++Index)
	{
		if (NormalizeScriptEnumWord(Enum->GetNameStringByIndex(Index)).Equals(Word, ESearchCase::IgnoreCase) ||
			NormalizeScriptEnumWord(Enum->GetDisplayNameTextByIndex(Index).ToString()).Equals(Word, ESearchCase::IgnoreCase))
		{
			OutValue = Enum->GetValueByIndex(Index);
			return true;
		}
	}
	return false;
}

FString JoinEnumNames(const UEnum* Enum)
{
	TArray<FString> Names;
	// Testing Enum in the loop condition makes a null enum give an empty string.
	for (int32 Index = 0; Enum && Index + 1 < Enum->NumEnums(); ++Index)
	{
		Names.Add(Enum->GetNameStringByIndex(Index));
	}
	return FString::Join(Names, TEXT(", "));
}

bool ParsePreviewName(const FString& Text, ETWEditorPreview& OutPreview)
{
	static const TPair<const TCHAR*, ETWEditorPreview> Aliases[] = {
		{TEXT("collision"), ETWEditorPreview::Collision},	 {TEXT("solid"), ETWEditorPreview::SolidCollision},
		{TEXT("paint"), ETWEditorPreview::PaintOverlay},	 {TEXT("heatmap"), ETWEditorPreview::DistanceHeatmap},
		{TEXT("walkable"), ETWEditorPreview::WalkableFaces}, {TEXT("overlaps"), ETWEditorPreview::OverlapPairs},
		{TEXT("hidden"), ETWEditorPreview::HiddenCollision},
	};
	// Aliases go first, so they win over an enumerator of the same name. They must match exactly
	// apart from case; a text with extra blanks or hyphens can still match an enumerator below.
	for (const TPair<const TCHAR*, ETWEditorPreview>& Alias : Aliases)
	{
		if (Text.Equals(Alias.Key, ESearchCase::IgnoreCase))
		{
			OutPreview = Alias.Value;
			return true;
		}
	}
	int64 Value = 0;
	if (!ParseEnumByName(Text, StaticEnum<ETWEditorPreview>(), Value))
	{
		return false;
	}
	OutPreview = ETWEditorPreview(Value);
	return true;
}
} // namespace TW::Scripting
