#include "Misc/Parse.h"

#include "Misc/Char.h"
#include "Misc/CString.h"

namespace
{
// Start of the text after Match, or null.
const TCHAR* FindValueStart(const TCHAR* Stream, const TCHAR* Match)
{
	if (!Stream || !Match || !*Match)
	{
		return nullptr;
	}
	const TCHAR* Found = FCString::Strifind(Stream, Match, true);
	return Found ? Found + FCString::Strlen(Match) : nullptr;
}

FString ReadUnquotedOrQuoted(const TCHAR* Start, bool bShouldStopOnSeparator)
{
	if (*Start == '"')
	{
		const TCHAR* End = Start + 1;
		while (*End && *End != '"')
		{
			++End;
		}
		return FString(static_cast<int32>(End - Start - 1), Start + 1);
	}
	const TCHAR* End = Start;
	while (*End && !FChar::IsWhitespace(*End) && !(bShouldStopOnSeparator && (*End == ',' || *End == ')')))
	{
		++End;
	}
	return FString(static_cast<int32>(End - Start), Start);
}
template <typename T, typename ConvertType>
bool ReadNumber(const TCHAR* Stream, const TCHAR* Match, T& OutValue, ConvertType Convert)
{
	const TCHAR* Start = FindValueStart(Stream, Match);
	if (!Start)
	{
		return false;
	}
	OutValue = Convert(Start);
	return true;
}
} // namespace

bool FParse::Value(const TCHAR* Stream, const TCHAR* Match, FString& Value, bool bShouldStopOnSeparator)
{
	const TCHAR* Start = FindValueStart(Stream, Match);
	if (!Start)
	{
		return false;
	}
	Value = ReadUnquotedOrQuoted(Start, bShouldStopOnSeparator);
	return true;
}

bool FParse::Value(const TCHAR* Stream, const TCHAR* Match, int32& Value)
{
	return ReadNumber(Stream, Match, Value, [](const TCHAR* Start) { return FCString::Atoi(Start); });
}

bool FParse::Value(const TCHAR* Stream, const TCHAR* Match, uint32& Value)
{
	return ReadNumber(Stream, Match, Value, [](const TCHAR* Start) { return uint32(FCString::Strtoui64(Start, nullptr, 10)); });
}

bool FParse::Value(const TCHAR* Stream, const TCHAR* Match, int64& Value)
{
	return ReadNumber(Stream, Match, Value, [](const TCHAR* Start) { return FCString::Atoi64(Start); });
}

bool FParse::Value(const TCHAR* Stream, const TCHAR* Match, float& Value)
{
	return ReadNumber(Stream, Match, Value, [](const TCHAR* Start) { return FCString::Atof(Start); });
}

bool FParse::Value(const TCHAR* Stream, const TCHAR* Match, double& Value)
{
	return ReadNumber(Stream, Match, Value, [](const TCHAR* Start) { return FCString::Atod(Start); });
}

bool FParse::Value(const TCHAR* Stream, const TCHAR* Match, FName& Name)
{
	FString Text;
	if (!Value(Stream, Match, Text))
	{
		return false;
	}
	Name = FName(*Text);
	return true;
}

bool FParse::Value(const TCHAR* Stream, const TCHAR* Match, FGuid& Guid)
{
	FString Text;
	return Value(Stream, Match, Text) && FGuid::Parse(Text, Guid);
}

bool FParse::Bool(const TCHAR* Stream, const TCHAR* Match, bool& OnOff)
{
	FString Text;
	if (!Value(Stream, Match, Text))
	{
		return false;
	}
	OnOff = FCString::ToBool(*Text);
	return true;
}

bool FParse::Param(const TCHAR* Stream, const TCHAR* Param)
{
	if (!Stream || !Param || !*Param)
	{
		return false;
	}
	const int32 ParamLength = FCString::Strlen(Param);
	for (const TCHAR* Found = FCString::Strifind(Stream, Param, true); Found; Found = FCString::Strifind(Found + 1, Param, true))
	{
		const bool bHasSwitch = Found > Stream && (Found[-1] == '-' || Found[-1] == '/');
		const bool bSwitchStartsWord = bHasSwitch && (Found - 1 == Stream || FChar::IsWhitespace(Found[-2]));
		const TCHAR After = Found[ParamLength];
		if (bSwitchStartsWord && (After == 0 || FChar::IsWhitespace(After)))
		{
			return true;
		}
	}
	return false;
}

bool FParse::Token(const TCHAR*& Str, FString& Arg, bool UseEscape)
{
	Arg.Reset();
	while (*Str && FChar::IsWhitespace(*Str))
	{
		++Str;
	}
	if (!*Str)
	{
		return false;
	}
	if (*Str == '"')
	{
		++Str;
		while (*Str && *Str != '"')
		{
			if (UseEscape && *Str == '\\' && (Str[1] == '"' || Str[1] == '\\'))
			{
				++Str;
			}
			Arg += *Str++;
		}
		if (*Str == '"')
		{
			++Str;
		}
		return true;
	}
	while (*Str && !FChar::IsWhitespace(*Str))
	{
		Arg += *Str++;
	}
	return true;
}

FString FParse::Token(const TCHAR*& Str, bool UseEscape)
{
	FString Arg;
	Token(Str, Arg, UseEscape);
	return Arg;
}
