/*
 * Scans the source once from left to right, with At as the position, Line as its line and
 * bLineStart telling whether only blanks came before on the line. Each pass of the loop skips a
 * blank, comment or directive, or hands one token to Push, which also moves At and Line on.
 */
#include "TWSourceTokenizer.h"

#include <algorithm>
#include <cctype>

namespace TW
{
namespace
{
bool IsWordChar(char C)
{
	return std::isalnum(static_cast<unsigned char>(C)) || C == '_';
}

int CountLines(const std::string& Source, size_t Begin, size_t End)
{
	int Lines = 0;
	for (size_t Index = Begin; Index < End; ++Index)
	{
		Lines += Source[Index] == '\n' ? 1 : 0;
	}
	return Lines;
}
} // namespace

std::vector<FSourceToken> TokenizeSource(const std::string& Source)
{
	std::vector<FSourceToken> Tokens;
	const size_t Size = Source.size();
	int Line = 1;
	bool bLineStart = true;
	size_t At = 0;
	auto Push = [&](ESourceTokenKind Kind, size_t Begin, size_t End)
	{
		// The token takes Line before the line breaks inside it are added, so a raw string over
		// three lines carries its first line.
		Tokens.push_back({Kind, Source.substr(Begin, End - Begin), Line});
		Line += CountLines(Source, Begin, End);
		At = End;
	};
	while (At < Size)
	{
		const char C = Source[At];
		if (C == '\n')
		{
			++Line;
			bLineStart = true;
			++At;
			continue;
		}
		if (C == ' ' || C == '\t' || C == '\r')
		{
			++At;
			continue;
		}
		if (C == '#' && bLineStart)
		{
			while (At < Size && Source[At] != '\n')
			{
				if (Source[At] == '\\' && At + 1 < Size && Source[At + 1] == '\n')
				{
					++Line;
					++At;
				}
				++At;
			}
			// The line break itself is left for the loop, which sets bLineStart again.
			continue;
		}
		bLineStart = false;
		if (Source.compare(At, 2, "//") == 0)
		{
			while (At < Size && Source[At] != '\n')
			{
				++At;
			}
			continue;
		}
		if (Source.compare(At, 2, "/*") == 0)
		{
			const size_t End = Source.find("*/", At + 2);
			const size_t Stop = End == std::string::npos ? Size : End + 2;
			Line += CountLines(Source, At, Stop);
			At = Stop;
			continue;
		}
		if (Source.compare(At, 2, "R\"") == 0)
		{
			// R"delimiter( ... )delimiter"; an R inside a word never gets here, the word takes it.
			const size_t Open = Source.find('(', At + 2);
			// For R"x(a)")x" the delimiter is x, so Close is )x" and the inner )" does not end the
			// literal.
			const std::string Close = ")" + Source.substr(At + 2, Open == std::string::npos ? 0 : Open - At - 2) + "\"";
			const size_t End = Open == std::string::npos ? std::string::npos : Source.find(Close, Open);
			Push(ESourceTokenKind::String, At, End == std::string::npos ? Size : End + Close.size());
			continue;
		}
		if (C == '"' || C == '\'')
		{
			size_t Index = At + 1;
			// An unclosed literal stops at the line end. An escape steps over two characters, so
			// \" does not close it, and Index may pass Size, hence the min below.
			while (Index < Size && Source[Index] != C && Source[Index] != '\n')
			{
				Index += Source[Index] == '\\' ? 2 : 1;
			}
			Push(C == '"' ? ESourceTokenKind::String : ESourceTokenKind::Character, At, std::min(Index + 1, Size));
			continue;
		}
		if (IsWordChar(C))
		{
			// A number keeps its digit separators (1'000).
			const bool bNumber = std::isdigit(static_cast<unsigned char>(C)) != 0;
			size_t End = At;
			while (End < Size && (IsWordChar(Source[End]) || (bNumber && Source[End] == '\'')))
			{
				++End;
			}
			Push(ESourceTokenKind::Word, At, End);
			continue;
		}
		Push(ESourceTokenKind::Punctuation, At, At + 1);
	}
	return Tokens;
}
} // namespace TW
