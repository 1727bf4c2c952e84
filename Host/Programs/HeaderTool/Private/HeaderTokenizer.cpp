/*
 * Turns C++ header text into a flat list of tokens plus a list of include directives, without
 * running a preprocessor. One forward scan tracks the line number and whether a token has yet
 * appeared on the line. Comments never become tokens: the scan holds the latest one and, if it
 * sits close enough, attaches its cleaned text to the next token. Malformed literals and unclosed
 * comments stop the scan with a message and a line.
 */
#include "HeaderTokenizer.h"

#include <cctype>

namespace HeaderTool
{
namespace
{
bool IsIdentStart(char C)
{
	// The cast matters because isalpha is undefined for negative values, which a signed char holds
	// for non-ASCII bytes.
	return std::isalpha(static_cast<unsigned char>(C)) || C == '_';
}
bool IsIdentChar(char C)
{
	return std::isalnum(static_cast<unsigned char>(C)) || C == '_';
}

std::string Trim(const std::string& S)
{
	size_t B = 0, E = S.size();
	while (B < E && std::isspace(static_cast<unsigned char>(S[B])))
		++B;
	while (E > B && std::isspace(static_cast<unsigned char>(S[E - 1])))
		--E;
	return S.substr(B, E - B);
}
} // namespace

std::string CleanComment(const std::string& Raw)
{
	std::vector<std::string> Lines;
	size_t Start = 0;
	while (Start <= Raw.size())
	{
		size_t End = Raw.find('\n', Start);
		if (End == std::string::npos)
			End = Raw.size();
		std::string Line = Trim(Raw.substr(Start, End - Start));
		// Strip the comment markers of each line: //, ///, /**, /*, */ and the leading * of block comments.
		if (Line.rfind("//", 0) == 0)
			Line = Line.substr(Line.find_first_not_of('/'));
		else
		{
			if (Line.rfind("/*", 0) == 0)
				Line = Line.substr(2);
			// Stops at a star followed by a slash, so the closing marker stays whole for the check
			// below.
			while (!Line.empty() && Line[0] == '*' && !(Line.size() > 1 && Line[1] == '/'))
				Line = Line.substr(1);
			const size_t Close = Line.rfind("*/");
			if (Close != std::string::npos && Close + 2 == Line.size())
				Line = Line.substr(0, Close);
		}
		Lines.push_back(Trim(Line));
		Start = End + 1;
	}
	while (!Lines.empty() && Lines.front().empty())
		Lines.erase(Lines.begin());
	while (!Lines.empty() && Lines.back().empty())
		Lines.pop_back();
	std::string Result;
	for (size_t I = 0; I < Lines.size(); ++I)
		Result += (I ? "\n" : "") + Lines[I];
	return Result;
}

// Out is reset first. After a failure it keeps the tokens gathered so far but has no End token, so
// check the result before walking the list.
bool Tokenize(const std::string& Text, FTokenizedFile& Out, std::string& OutError, int& OutErrorLine)
{
	Out = FTokenizedFile();
	int Line = 1;
	size_t I = 0;
	const size_t N = Text.size();
	bool bLineStart = true;
	std::string PendingComment;
	int PendingCommentEndLine = -1;

	// TokenLine is passed in because a raw string has already advanced Line past its own first
	// line.
	auto Push = [&](FToken::EKind Kind, std::string TokenText, int TokenLine)
	{
		FToken T;
		T.Kind = Kind;
		T.Text = std::move(TokenText);
		T.Line = TokenLine;
		// A comment documents the next declaration only when nothing but whitespace (at most a line break) separates them.
		if (!PendingComment.empty() && TokenLine - PendingCommentEndLine <= 1)
			T.Comment = CleanComment(PendingComment);
		// Cleared even when the comment was too far away, so a comment reaches at most one token.
		PendingComment.clear();
		Out.Tokens.push_back(std::move(T));
		bLineStart = false;
	};

	while (I < N)
	{
		const char C = Text[I];
		if (C == '\n')
		{
			++Line;
			++I;
			bLineStart = true;
			continue;
		}
		if (std::isspace(static_cast<unsigned char>(C)))
		{
			++I;
			continue;
		}
		if (C == '#' && bLineStart)
		{
			const int DirectiveLine = Line;
			std::string Directive;
			while (I < N && Text[I] != '\n')
			{
				// A backslash before the line break joins the next line to the directive, and Line
				// must still count it. The final line break is left for the main loop, which sets
				// bLineStart again.
				if (Text[I] == '\\' && I + 1 < N && Text[I + 1] == '\n')
				{
					I += 2;
					++Line;
					continue;
				}
				Directive += Text[I++];
			}
			std::string Body = Trim(Directive.substr(1));
			if (Body.rfind("include", 0) == 0)
			{
				const std::string Rest = Trim(Body.substr(7));
				if (Rest.size() >= 2 && (Rest[0] == '"' || Rest[0] == '<'))
				{
					const char Close = Rest[0] == '"' ? '"' : '>';
					const size_t End = Rest.find(Close, 1);
					if (End != std::string::npos)
						Out.Includes.push_back({Rest.substr(1, End - 1), DirectiveLine});
				}
			}
			PendingComment.clear();
			continue;
		}
		if (C == '/' && I + 1 < N && Text[I + 1] == '/')
		{
			std::string Comment;
			while (I < N && Text[I] != '\n')
				Comment += Text[I++];
			if (!PendingComment.empty() && Line - PendingCommentEndLine <= 1)
				PendingComment += "\n" + Comment;
			else
				PendingComment = Comment;
			PendingCommentEndLine = Line;
			continue;
		}
		if (C == '/' && I + 1 < N && Text[I + 1] == '*')
		{
			const int StartLine = Line;
			const size_t End = Text.find("*/", I + 2);
			if (End == std::string::npos)
			{
				OutError = "unterminated comment";
				OutErrorLine = StartLine;
				return false;
			}
			const std::string Comment = Text.substr(I, End + 2 - I);
			for (char Ch : Comment)
				Line += Ch == '\n';
			I = End + 2;
			PendingComment = Comment;
			PendingCommentEndLine = Line;
			continue;
		}
		if (IsIdentStart(C))
		{
			size_t J = I;
			while (J < N && IsIdentChar(Text[J]))
				++J;
			std::string Ident = Text.substr(I, J - I);
			// Raw string literal: R"delim( ... )delim", possibly with an encoding prefix.
			if (J < N && Text[J] == '"' && !Ident.empty() && Ident.back() == 'R')
			{
				const size_t Open = Text.find('(', J);
				if (Open == std::string::npos)
				{
					OutError = "malformed raw string literal";
					OutErrorLine = Line;
					return false;
				}
				// For R"x(a)x" the terminator is )x", so quotes and parentheses inside the literal
				// don't end it.
				const std::string Delim = std::string(")") + Text.substr(J + 1, Open - J - 1) + "\"";
				const size_t Close = Text.find(Delim, Open);
				if (Close == std::string::npos)
				{
					OutError = "unterminated raw string literal";
					OutErrorLine = Line;
					return false;
				}
				const int StartLine = Line;
				const std::string Literal = Text.substr(I, Close + Delim.size() - I);
				for (char Ch : Literal)
					Line += Ch == '\n';
				Push(FToken::EKind::String, Literal, StartLine);
				I = Close + Delim.size();
				continue;
			}
			Push(FToken::EKind::Identifier, Ident, Line);
			I = J;
			continue;
		}
		if (std::isdigit(static_cast<unsigned char>(C)) ||
			(C == '.' && I + 1 < N && std::isdigit(static_cast<unsigned char>(Text[I + 1]))))
		{
			size_t J = I;
			// Keeps 1.5e-3f as one token, since a sign is accepted only right after an exponent
			// letter. The first character is a digit or dot, so Text[J - 1] is read only once J is
			// past I.
			while (J < N && (IsIdentChar(Text[J]) || Text[J] == '.' || Text[J] == '\'' ||
							 ((Text[J] == '+' || Text[J] == '-') && (Text[J - 1] == 'e' || Text[J - 1] == 'E'))))
				++J;
			Push(FToken::EKind::Number, Text.substr(I, J - I), Line);
			I = J;
			continue;
		}
		if (C == '"' || C == '\'')
		{
			size_t J = I + 1;
			while (J < N && Text[J] != C)
			{
				// Skips the escaped character too, so an escaped quote doesn't end the literal. J
				// can pass N here, which is why the bounds test comes first below.
				if (Text[J] == '\\')
					++J;
				else if (Text[J] == '\n')
					break;
				++J;
			}
			if (J >= N || Text[J] != C)
			{
				OutError = C == '"' ? "unterminated string literal" : "unterminated character literal";
				OutErrorLine = Line;
				return false;
			}
			Push(C == '"' ? FToken::EKind::String : FToken::EKind::Char, Text.substr(I, J + 1 - I), Line);
			I = J + 1;
			continue;
		}
		// Pairing the colons lets a parser tell A::B from the single colon in "public:". Other
		// operators are split, so ">>" arrives as two tokens.
		if (C == ':' && I + 1 < N && Text[I + 1] == ':')
		{
			Push(FToken::EKind::Symbol, "::", Line);
			I += 2;
			continue;
		}
		Push(FToken::EKind::Symbol, std::string(1, C), Line);
		++I;
	}
	// Added without Push, so a trailing comment is dropped. Even empty text yields this one token.
	FToken EndToken;
	EndToken.Kind = FToken::EKind::End;
	EndToken.Line = Line;
	Out.Tokens.push_back(EndToken);
	return true;
}
} // namespace HeaderTool
