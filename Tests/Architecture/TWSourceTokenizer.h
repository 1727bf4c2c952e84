// Splits C++ source into the tokens the source-rule scanners read: identifiers and numbers, single punctuation
// characters, and string and character literals (raw strings included). Comments and preprocessor lines (with their
// continuations) are skipped.
#pragma once

#include <string>
#include <vector>

namespace TW
{
enum class ESourceTokenKind
{
	Word,		 // an identifier or a number (digit separators included)
	Punctuation, // one character
	String,		 // a string literal, raw or not
	Character,	 // a character literal
};

struct FSourceToken
{
	ESourceTokenKind Kind = ESourceTokenKind::Word;
	std::string Text; // the token as written
	int Line = 0;	  // the 1-based line the token starts on
};

std::vector<FSourceToken> TokenizeSource(const std::string& Source);
} // namespace TW
