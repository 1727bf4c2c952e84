/*
 * Reads the source as tokens and, at each if, else, for and while, finds the index where the body
 * should start; if that token is not an opening brace, the keyword's line is reported. Only a
 * condition in parentheses has to be skipped on the way, by counting depth.
 */
#include "TWBraceScanner.h"

#include "TWSourceTokenizer.h"

namespace TW
{
namespace
{
// The index just past the parenthesis that closes the one at Open; the end when it never closes.
size_t SkipParentheses(const std::vector<FSourceToken>& Tokens, size_t Open)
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
	const std::vector<FSourceToken> Tokens = TokenizeSource(Source);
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
			// For "if (F(A)) {" the depth goes 1, 2, 1, 0, so Body is the brace after the outer
			// parenthesis.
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
