/*
 * Picks options out of command-line style text, ignoring case when it looks for keys. The Value
 * overloads locate their key with FindValueStart; the numeric ones convert right at that place,
 * while the name, GUID and bool ones first extract a string through the FString overload. Param
 * searches for bare switches on its own. Token and Command move the caller's pointer forward, so
 * repeated calls consume the text piece by piece.
 */
#include "Misc/Parse.h"

#include "Misc/Char.h"
#include "Misc/CString.h"

namespace
{
bool IsSwitchChar(TCHAR Char)
{
	return Char == '-' || Char == '/';
}

// Whether Found, a place in Stream, begins a token: it follows the start or whitespace, or (for a Match without a
// switch character of its own) it follows a '-' or '/' that does.
bool StartsToken(const TCHAR* Stream, const TCHAR* Found, const TCHAR* Match)
{
	// The start is tested first so that At[-1] is never read in front of the stream.
	auto AtTokenStart = [Stream](const TCHAR* At) { return At == Stream || FChar::IsWhitespace(At[-1]); };
	if (AtTokenStart(Found))
	{
		return true;
	}
	// Found is past the start here, so Found[-1] exists. "Dest=" is accepted in "-Dest=/b" but not
	// in "a-Dest=/b".
	return !IsSwitchChar(*Match) && IsSwitchChar(Found[-1]) && AtTokenStart(Found - 1);
}

// Start of the text after the first Match that begins a token outside double quotes, or null. A Match inside a
// value ("-Source=/a-Dest=/b" holds no "Dest=") is not a match.
// A token quoted as a whole ("-Source=/my meshes/a.obj") matches too; bOutQuotedToken then tells that its value
// runs to the closing quote.
const TCHAR* FindValueStart(const TCHAR* Stream, const TCHAR* Match, bool* bOutQuotedToken = nullptr)
{
	if (!Stream || !Match || !*Match)
	{
		return nullptr;
	}
	const int32 MatchLength = FCString::Strlen(Match);
	bool bInQuotes = false;
	for (const TCHAR* Cursor = Stream; *Cursor; ++Cursor)
	{
		// Inside quotes an escaped quote must not end the quoted run; outside them a backslash is
		// an ordinary character.
		if (bInQuotes && *Cursor == '\\' && (Cursor[1] == '"' || Cursor[1] == '\\'))
		{
			++Cursor;
		}
		else if (*Cursor == '"')
		{
			// A quote in the middle of a token, as in -Name="a b", opens no token and only toggles
			// the quoted state.
			const bool bOpensToken = !bInQuotes && (Cursor == Stream || FChar::IsWhitespace(Cursor[-1]));
			const TCHAR* Inner = Cursor + 1;
			if (!IsSwitchChar(*Match) && IsSwitchChar(*Inner))
			{
				++Inner;
			}
			// Callers that pass no bOutQuotedToken, such as ReadNumber, do not see keys inside a
			// quoted token.
			if (bOpensToken && bOutQuotedToken &&
				(FCString::Strnicmp(Cursor + 1, Match, MatchLength) == 0 || FCString::Strnicmp(Inner, Match, MatchLength) == 0))
			{
				*bOutQuotedToken = true;
				return (FCString::Strnicmp(Cursor + 1, Match, MatchLength) == 0 ? Cursor + 1 : Inner) + MatchLength;
			}
			bInQuotes = !bInQuotes;
		}
		else if (!bInQuotes && FCString::Strnicmp(Cursor, Match, MatchLength) == 0 && StartsToken(Stream, Cursor, Match))
		{
			return Cursor + MatchLength;
		}
	}
	return nullptr;
}

// A quoted value has its escapes resolved, keeps spaces and separators, and runs to the end of the
// text if the closing quote is absent. An unquoted one ends at whitespace, or with
// bShouldStopOnSeparator also at ',' or ')', so "a,b" gives "a".
FString ReadUnquotedOrQuoted(const TCHAR* Start, bool bShouldStopOnSeparator)
{
	if (*Start == '"')
	{
		FString Quoted;
		for (const TCHAR* Cursor = Start + 1; *Cursor && *Cursor != '"'; ++Cursor)
		{
			if (*Cursor == '\\' && (Cursor[1] == '"' || Cursor[1] == '\\'))
			{
				++Cursor;
			}
			Quoted += *Cursor;
		}
		return Quoted;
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
	// Convert gets the whole rest of the stream and has to stop by itself. The result tells only
	// that the key was found, not that a number followed it.
	OutValue = Convert(Start);
	return true;
}
} // namespace

bool FParse::Value(const TCHAR* Stream, const TCHAR* Match, FString& Value, bool bShouldStopOnSeparator)
{
	bool bQuotedToken = false;
	const TCHAR* Start = FindValueStart(Stream, Match, &bQuotedToken);
	if (!Start)
	{
		return false;
	}
	// The quote was opened before the key, so the value runs to the next quote: "-Source=/my
	// meshes/a.obj" in quotes gives "/my meshes/a.obj". Backslashes are copied as they stand and
	// separators do not end it.
	if (bQuotedToken)
	{
		const TCHAR* End = Start;
		while (*End && *End != '"')
		{
			++End;
		}
		Value = FString(static_cast<int32>(End - Start), Start);
		return true;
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
	// False covers both an absent key and text that is no GUID; Guid is unchanged in either case.
	return Value(Stream, Match, Text) && FGuid::Parse(Text, Guid);
}

// The result says whether the key was present; the setting itself goes to OnOff, which keeps its
// value when the key is absent.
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
	// Searching on one character after a rejected hit lets "-log" be found behind "-logfile" or
	// "-log=1", neither of which counts as the switch "log".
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

// Returns false only when nothing but whitespace is left. An empty pair of quotes is a token too,
// giving true with an empty Arg.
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
	// Quotes inside an unquoted token are kept and do not protect spaces: a"b c" yields a"b first.
	while (*Str && !FChar::IsWhitespace(*Str))
	{
		Arg += *Str++;
	}
	return true;
}

bool FParse::Command(const TCHAR** Stream, const TCHAR* Match, bool)
{
	if (!Stream || !*Stream || !Match || !*Match)
	{
		return false;
	}
	const TCHAR* Start = *Stream;
	while (*Start && FChar::IsWhitespace(*Start))
	{
		++Start;
	}
	const int32 Length = FCString::Strlen(Match);
	// Equal prefixes prove that Start holds Length characters, so Start[Length] is readable. It
	// must end the word: "open" accepts "open map" but not "opening". Stream has not moved yet, so
	// the caller can try another command.
	if (FCString::Strnicmp(Start, Match, Length) != 0 || (Start[Length] && !FChar::IsWhitespace(Start[Length])))
	{
		return false;
	}
	Start += Length;
	while (*Start && FChar::IsWhitespace(*Start))
	{
		++Start;
	}
	*Stream = Start;
	return true;
}

// An empty result may mean the end of the text or an empty quoted token; the other overload tells
// them apart.
FString FParse::Token(const TCHAR*& Str, bool UseEscape)
{
	FString Arg;
	Token(Str, Arg, UseEscape);
	return Arg;
}
