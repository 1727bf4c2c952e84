// FText::Format: argument substitution, the plural modifier and backquote escapes.
#include "Internationalization/Text.h"

#include "Misc/Char.h"

#include <cmath>
#include <functional>

namespace
{
using FArgumentLookup = std::function<const FFormatArgumentValue*(const FString& Name)>;

// A backquote before any other character is ordinary text and stays in the output.
bool IsEscapable(TCHAR Char)
{
	return Char == '{' || Char == '}' || Char == '`';
}

// English cardinal plural category of a numeric argument: "one" for exactly 1, "other" for everything else.
// Non-numeric arguments have no category.
const TCHAR* GetPluralCategory(const FFormatArgumentValue& Value)
{
	bool bIsOne = false;
	switch (Value.GetType())
	{
		case EFormatArgumentType::Int:
			bIsOne = Value.GetIntValue() == 1;
			break;
		case EFormatArgumentType::UInt:
			bIsOne = Value.GetUIntValue() == 1;
			break;
		case EFormatArgumentType::Float:
			bIsOne = Value.GetFloatValue() == 1.0f;
			break;
		case EFormatArgumentType::Double:
			bIsOne = Value.GetDoubleValue() == 1.0;
			break;
		default:
			return nullptr;
	}
	return bIsOne ? "one" : "other";
}

// Parses "key=value,key=value" (the text between the modifier's parentheses). Values may be double-quoted; a
// backquote keeps the next character from ending a value (the value is formatted afterwards, which drops the
// backquote). Returns the raw value of Category, else of "other", else an empty string.
FString FindPluralForm(const FString& Arguments, const TCHAR* Category)
{
	FString Other;
	int32 Index = 0;
	const int32 Length = Arguments.Len();
	while (Index < Length)
	{
		const int32 KeyStart = Index;
		while (Index < Length && Arguments[Index] != '=' && Arguments[Index] != ',')
		{
			++Index;
		}
		const FString Key = Arguments.Mid(KeyStart, Index - KeyStart).TrimStartAndEnd();
		FString Value;
		if (Index < Length && Arguments[Index] == '=')
		{
			++Index;
			while (Index < Length && FChar::IsWhitespace(Arguments[Index]))
			{
				++Index;
			}
			const bool bQuoted = Index < Length && Arguments[Index] == '"';
			if (bQuoted)
			{
				++Index;
			}
			const int32 ValueStart = Index;
			while (Index < Length && (bQuoted ? Arguments[Index] != '"' : Arguments[Index] != ','))
			{
				// Steps over a backquote and its successor together, so "`," doesn't end an
				// unquoted value. The bounds test lets a final backquote count as a single
				// character.
				Index += (Arguments[Index] == '`' && Index + 1 < Length) ? 2 : 1;
			}
			Value = Arguments.Mid(ValueStart, Index - ValueStart);
			if (bQuoted)
			{
				// Passes the closing quote and drops anything between it and the next comma.
				++Index;
				while (Index < Length && Arguments[Index] != ',')
				{
					++Index;
				}
			}
			else
			{
				// Only unquoted values lose trailing whitespace; quotes are the way to keep it.
				Value.TrimEndInline();
			}
		}
		// Skips the comma. At the end of the text this moves Index past Length, which the loop
		// condition allows for.
		++Index;
		if (Key.Equals(Category))
		{
			return Value;
		}
		if (Key.Equals("other"))
		{
			// Remembered, not returned, because the wanted category may still follow. If "other"
			// is repeated as a fallback, the last one wins.
			Other = Value;
		}
	}
	return Other;
}

// Finds the ')' that closes a modifier's argument list starting at Index, skipping quoted text and escapes.
int32 FindModifierEnd(const FString& Pattern, int32 Index)
{
	bool bInQuotes = false;
	for (; Index < Pattern.Len(); ++Index)
	{
		const TCHAR Char = Pattern[Index];
		// Skips whatever character follows, including a quote or parenthesis, so escaped ones
		// neither toggle quoting nor close the list.
		if (Char == '`' && Index + 1 < Pattern.Len())
		{
			++Index;
		}
		else if (Char == '"')
		{
			bInQuotes = !bInQuotes;
		}
		else if (Char == ')' && !bInQuotes)
		{
			return Index;
		}
	}
	return INDEX_NONE;
}

// Copies the pattern from left to right, replacing each placeholder it can resolve and leaving the
// rest as written. Selected plural forms go through it again with the same lookup, so they may
// contain placeholders and escapes.
FString FormatPattern(const FString& Pattern, const FArgumentLookup& Lookup)
{
	FString Result;
	Result.Reserve(Pattern.Len());
	const int32 Length = Pattern.Len();
	int32 Index = 0;
	while (Index < Length)
	{
		const TCHAR Char = Pattern[Index];
		if (Char == '`' && Index + 1 < Length && IsEscapable(Pattern[Index + 1]))
		{
			Result += Pattern[Index + 1];
			Index += 2;
			continue;
		}
		int32 Close = INDEX_NONE;
		if (Char == '{')
		{
			Close = Pattern.Find("}", ESearchCase::CaseSensitive, ESearchDir::FromStart, Index + 1);
		}
		const FString Name = Close != INDEX_NONE ? Pattern.Mid(Index + 1, Close - Index - 1) : FString();
		// Emits just this character and resumes after it, so a stray brace doesn't hide a later
		// placeholder: in "{a{b}" the name "a{b" is rejected, "{a" is copied, and "{b}" is then
		// substituted.
		if (Close == INDEX_NONE || Name.IsEmpty() || Name.Contains("{"))
		{
			Result += Char;
			++Index;
			continue;
		}

		static const FString PluralModifier("|plural(");
		const bool bHasPlural = Pattern.Mid(Close + 1, PluralModifier.Len()).Equals(PluralModifier, ESearchCase::IgnoreCase);
		// Without a closing parenthesis the modifier is ignored: the argument is substituted and
		// "|plural(" is copied as text.
		const int32 ModifierEnd = bHasPlural ? FindModifierEnd(Pattern, Close + 1 + PluralModifier.Len()) : INDEX_NONE;
		const FFormatArgumentValue* Value = Lookup(Name);
		if (ModifierEnd != INDEX_NONE)
		{
			const int32 ArgumentsStart = Close + 1 + PluralModifier.Len();
			const TCHAR* Category = Value ? GetPluralCategory(*Value) : nullptr;
			if (Category)
			{
				// The chosen form replaces the whole placeholder, number included.
				// "{N}|plural(one=item,other={N} items)" gives "item" for 1 and "3 items" for 3.
				Result +=
					FormatPattern(FindPluralForm(Pattern.Mid(ArgumentsStart, ModifierEnd - ArgumentsStart), Category), Lookup);
			}
			else
			{
				// An unknown or non-numeric argument leaves the placeholder and its modifier as
				// written.
				Result += Pattern.Mid(Index, ModifierEnd + 1 - Index);
			}
			Index = ModifierEnd + 1;
			continue;
		}
		if (Value)
		{
			// The inserted text isn't scanned again, so braces inside an argument stay literal.
			Result += Value->ToFormattedString();
		}
		else
		{
			Result += Pattern.Mid(Index, Close + 1 - Index);
		}
		Index = Close + 1;
	}
	return Result;
}
} // namespace

FText FText::Format(FTextFormat Fmt, FFormatOrderedArguments InArguments)
{
	const FArgumentLookup Lookup = [&InArguments](const FString& Name) -> const FFormatArgumentValue*
	{
		int32 ArgumentIndex = 0;
		// The digit test rejects names starting with a sign or space, whatever the parser accepts.
		// Name[0] exists because FormatPattern never looks up an empty name.
		if (!LexTryParseString(ArgumentIndex, *Name) || !FChar::IsDigit(Name[0]) || !InArguments.IsValidIndex(ArgumentIndex))
		{
			return nullptr;
		}
		return &InArguments[ArgumentIndex];
	};
	return FromString(FormatPattern(Fmt.GetSourceText().ToString(), Lookup));
}

FText FText::Format(FTextFormat Fmt, FFormatNamedArguments InArguments)
{
	// Find's null for an unknown name is what makes FormatPattern keep the placeholder.
	const FArgumentLookup Lookup = [&InArguments](const FString& Name) { return InArguments.Find(Name); };
	return FromString(FormatPattern(Fmt.GetSourceText().ToString(), Lookup));
}
