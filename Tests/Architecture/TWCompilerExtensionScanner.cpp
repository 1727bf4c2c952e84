/*
 * Checks each word token against a fixed set of dialect words and the __builtin prefix, and gives
 * the line of every match in source order.
 */
#include "TWCompilerExtensionScanner.h"

#include "TWSourceTokenizer.h"

#include <set>

namespace TW
{
namespace
{
const std::set<std::string> DialectWords = {"__attribute__", "__attribute", "__declspec",	"__asm",		 "__asm__",
											"asm",			 "__restrict",	"__restrict__", "__forceinline", "__int64",
											"__int128",		 "__typeof__",	"__extension__"};
}

std::vector<int> FindCompilerExtensions(const std::string& Source)
{
	std::vector<int> Lines;
	for (const FSourceToken& Token : TokenizeSource(Source))
	{
		// rfind from 0 can match only at the start, so __builtin_expect counts.
		if (Token.Kind == ESourceTokenKind::Word && (Token.Text.rfind("__builtin", 0) == 0 || DialectWords.count(Token.Text) > 0))
		{
			Lines.push_back(Token.Line);
		}
	}
	return Lines;
}
} // namespace TW
