#include "TWBraceScanner.h"

#include <cctype>

namespace TW
{
namespace
{
struct FToken
{
	std::string Text; // an identifier, or one punctuation character
	int Line = 0;
};

bool IsWordChar(char C)
{
	return std::isalnum(static_cast<unsigned char>(C)) || C == '_';
}

// Identifiers and punctuation of Source, without comments, literals (a literal becomes one "0" token) and
// preprocessor lines (with their continuations).
std::vector<FToken> Tokenize(const std::string& Source)
{
	std::vector<FToken> Tokens;
	const size_t Size = Source.size();
	int Line = 1;
	bool bLineStart = true;
	size_t At = 0;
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
			continue;
		}
		bLineStart = false;
		if (C == '/' && At + 1 < Size && Source[At + 1] == '/')
		{
			while (At < Size && Source[At] != '\n')
			{
				++At;
			}
			continue;
		}
		if (C == '/' && At + 1 < Size && Source[At + 1] == '*')
		{
			At += 2;
			while (At + 1 < Size && !(Source[At] == '*' && Source[At + 1] == '/'))
			{
				Line += Source[At] == '\n' ? 1 : 0;
				++At;
			}
			At += 2;
			continue;
		}
		if (C == 'R' && At + 1 < Size && Source[At + 1] == '"')
		{
			// R"delimiter( ... )delimiter"
			const size_t Open = Source.find('(', At + 2);
			const std::string Close = ")" + Source.substr(At + 2, Open == std::string::npos ? 0 : Open - At - 2) + "\"";
			const size_t End = Open == std::string::npos ? std::string::npos : Source.find(Close, Open);
			const size_t Stop = End == std::string::npos ? Size : End + Close.size();
			for (size_t Index = At; Index < Stop; ++Index)
			{
				Line += Source[Index] == '\n' ? 1 : 0;
			}
			Tokens.push_back({"0", Line});
			At = Stop;
			continue;
		}
		if (C == '"' || C == '\'')
		{
			++At;
			while (At < Size && Source[At] != C && Source[At] != '\n')
			{
				At += Source[At] == '\\' ? 2 : 1;
			}
			++At;
			Tokens.push_back({"0", Line});
			continue;
		}
		if (IsWordChar(C))
		{
			const size_t Start = At;
			while (At < Size && (IsWordChar(Source[At]) || (std::isdigit(static_cast<unsigned char>(C)) && Source[At] == '\'')))
			{
				++At;
			}
			Tokens.push_back({Source.substr(Start, At - Start), Line});
			continue;
		}
		Tokens.push_back({std::string(1, C), Line});
		++At;
	}
	return Tokens;
}

// The index just past the parenthesis that closes the one at Open; the end when it never closes.
size_t SkipParentheses(const std::vector<FToken>& Tokens, size_t Open)
{
	int Depth = 0;
	for (size_t Index = Open; Index < Tokens.size(); ++Index)
	{
		Depth += Tokens[Index].Text == "(" ? 1 : Tokens[Index].Text == ")" ? -1 : 0;
		if (Depth == 0)
		{
			return Index + 1;
		}
	}
	return Tokens.size();
}
} // namespace

std::vector<int> FindUnbracedBodies(const std::string& Source)
{
	const std::vector<FToken> Tokens = Tokenize(Source);
	std::vector<int> Lines;
	auto TextAt = [&Tokens](size_t Index) { return Index < Tokens.size() ? Tokens[Index].Text : std::string(); };
	for (size_t Index = 0; Index < Tokens.size(); ++Index)
	{
		const std::string& Word = Tokens[Index].Text;
		size_t Body = Index + 1;
		if (Word == "else")
		{
			if (TextAt(Body) == "if")
			{
				continue;
			}
		}
		else if (Word == "if" || Word == "for" || Word == "while")
		{
			size_t Open = Index + 1;
			if (Word == "if" && TextAt(Open) == "constexpr")
			{
				++Open;
			}
			if (TextAt(Open) != "(")
			{
				continue;
			}
			Body = SkipParentheses(Tokens, Open);
			if (Word == "while" && TextAt(Body) == ";")
			{
				continue;
			}
		}
		else
		{
			continue;
		}
		if (TextAt(Body) != "{")
		{
			Lines.push_back(Tokens[Index].Line);
		}
	}
	return Lines;
}
} // namespace TW
