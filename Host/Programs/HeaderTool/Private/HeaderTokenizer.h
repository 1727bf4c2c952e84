// Splits a C++ header into the tokens HeaderTool reads. Preprocessor lines are not tokens; their #include lines are
// kept so the parser can check the .generated.h include. Comments are attached to the token that follows them, since
// the comment before a declaration becomes its tooltip.
#pragma once

#include <string>
#include <vector>

namespace HeaderTool
{
struct FToken
{
	enum class EKind
	{
		Identifier,
		Number,
		String, // Text holds the literal with its quotes
		Char,
		Symbol, // one character, or `::`
		End
	};
	EKind Kind = EKind::End;
	std::string Text;
	int Line = 0;
	std::string Comment; // comment block directly before this token, markers stripped; empty when none

	bool Is(const char* S) const { return Kind != EKind::String && Kind != EKind::Char && Text == S; }
	bool IsIdentifier() const { return Kind == EKind::Identifier; }
	bool IsEnd() const { return Kind == EKind::End; }
};

struct FInclude
{
	std::string Path;
	int Line = 0;
};

struct FTokenizedFile
{
	std::vector<FToken> Tokens; // always ends with an End token
	std::vector<FInclude> Includes;
};

// Returns false with OutError ("unterminated comment" and the like) and its line when the text cannot be split.
bool Tokenize(const std::string& Text, FTokenizedFile& Out, std::string& OutError, int& OutErrorLine);

// Turns a raw comment (with // or /* */ markers and leading asterisks) into tooltip text: lines trimmed and joined
// with newlines, blank lines at both ends dropped.
std::string CleanComment(const std::string& Raw);
} // namespace HeaderTool
