/*
 * Finds the string literals that no wrapping macro encloses and returns their lines in source
 * order. It makes one pass over the tokens and keeps three pieces of state: a stack of open
 * parentheses, the last word, and whether a char declaration is being read.
 */
#include "TWBareLiteralScanner.h"

#include "TWSourceTokenizer.h"

#include <algorithm>
#include <set>

namespace TW
{
namespace
{
const std::set<std::string> WrappingMacros = {"TEXT",
											  "LOCTEXT",
											  "NSLOCTEXT",
											  // The engine's command macro localizes its label and tooltip.
											  "UI_COMMAND",
											  "UPROPERTY",
											  "UCLASS",
											  "USTRUCT",
											  "UENUM",
											  "UFUNCTION",
											  "UMETA",
											  "UINTERFACE",
											  "UPARAM",
											  "static_assert",
											  "IMPLEMENT_SIMPLE_AUTOMATION_TEST",
											  "IMPLEMENT_COMPLEX_AUTOMATION_TEST"};

} // namespace

std::vector<int> FindBareStringLiterals(const std::string& Source)
{
	std::vector<int> Lines;
	std::vector<bool> Wrapped; // one entry per open parenthesis: opened by a wrapping macro
	std::string LastIdentifier;
	bool bCharArray = false; // between "char Name[] =" and the end of its statement
	// The whole stack is searched, so a literal in a call nested inside a macro's arguments counts
	// as wrapped.
	auto IsInsideWrapper = [&]() { return std::find(Wrapped.begin(), Wrapped.end(), true) != Wrapped.end(); };
	for (const FSourceToken& Token : TokenizeSource(Source))
	{
		switch (Token.Kind)
		{
		case ESourceTokenKind::Word:
			LastIdentifier = Token.Text;
			bCharArray = bCharArray || LastIdentifier == "char" || LastIdentifier == "ANSICHAR";
			break;
		case ESourceTokenKind::String:
			// The test for extern lets linkage specifications such as extern "C" pass.
			if (!IsInsideWrapper() && !bCharArray && LastIdentifier != "extern")
			{
				Lines.push_back(Token.Line);
			}
			break;
		case ESourceTokenKind::Character:
			break;
		case ESourceTokenKind::Punctuation:
			if (Token.Text == "(")
			{
				Wrapped.push_back(WrappingMacros.count(LastIdentifier) > 0);
			}
			else if (Token.Text == ")" && !Wrapped.empty())
			{
				Wrapped.pop_back();
			}
			if (Token.Text == ";" || Token.Text == "{" || Token.Text == "}" || Token.Text == "," || Token.Text == ")")
			{
				bCharArray = false;
			}
			// Clearing the word means a macro counts only when its name stands directly before the
			// parenthesis.
			LastIdentifier.clear();
			break;
		}
	}
	return Lines;
}
} // namespace TW
