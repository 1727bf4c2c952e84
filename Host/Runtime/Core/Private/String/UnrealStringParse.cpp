// FString's splitting into arrays.
#include "Containers/Array.h"
#include "Containers/UnrealString.h"

#include <cstring>

// Splits a string in one left-to-right scan; the single-delimiter, whitespace and line variants
// only build a delimiter list for the array overload.
int32 FString::ParseIntoArray(TArray<FString>& OutArray, const TCHAR* Delim, bool bCullEmpty) const
{
	return ParseIntoArray(OutArray, &Delim, 1, bCullEmpty);
}

int32 FString::ParseIntoArray(TArray<FString>& OutArray, const TCHAR* const* DelimArray, int32 NumDelims, bool bCullEmpty) const
{
	OutArray.Reset();
	if (IsEmpty())
	{
		return 0;
	}
	const TCHAR* const Text = **this;
	const int32 Length = Len();
	int32 PieceStart = 0;
	int32 Index = 0;
	const auto AddPiece = [&](int32 PieceEnd)
	{
		if (!bCullEmpty || PieceEnd > PieceStart)
		{
			OutArray.Add(FString(PieceEnd - PieceStart, Text + PieceStart));
		}
	};
	while (Index < Length)
	{
		int32 MatchedLength = 0;
		// The first listed delimiter that matches wins, not the longest.
		for (int32 DelimIndex = 0; DelimIndex < NumDelims && MatchedLength == 0; ++DelimIndex)
		{
			const int32 DelimLength = FCString::Strlen(DelimArray[DelimIndex]);
			if (DelimLength > 0 && std::strncmp(Text + Index, DelimArray[DelimIndex], DelimLength) == 0)
			{
				MatchedLength = DelimLength;
			}
		}
		if (MatchedLength > 0)
		{
			AddPiece(Index);
			Index += MatchedLength;
			PieceStart = Index;
		}
		else
		{
			++Index;
		}
	}
	// The text after the last delimiter is a piece too: "a," without culling gives "a" and "".
	AddPiece(Length);
	return OutArray.Num();
}

int32 FString::ParseIntoArrayWS(TArray<FString>& OutArray, const TCHAR* ExtraDelim, bool bCullEmpty) const
{
	const TCHAR* Delims[] = {" ", "\t", "\r", "\n", ExtraDelim};
	// The count leaves out a null or empty ExtraDelim, so Strlen never gets null.
	return ParseIntoArray(OutArray, Delims, ExtraDelim && *ExtraDelim ? 5 : 4, bCullEmpty);
}

int32 FString::ParseIntoArrayLines(TArray<FString>& OutArray, bool bCullEmpty) const
{
	// "\r\n" must come first, or each such pair would split twice and add an empty line.
	const TCHAR* Delims[] = {"\r\n", "\r", "\n"};
	return ParseIntoArray(OutArray, Delims, 3, bCullEmpty);
}
