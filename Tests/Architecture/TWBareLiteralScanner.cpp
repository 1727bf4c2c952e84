#include "TWBareLiteralScanner.h"

#include <algorithm>
#include <cctype>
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

bool IsIdentifierChar(char C)
{
	return std::isalnum(static_cast<unsigned char>(C)) || C == '_';
}
} // namespace

std::vector<int> FindBareStringLiterals(const std::string& Source)
{
	std::vector<int> Lines;
	std::vector<bool> Wrapped; // one entry per open parenthesis: opened by a wrapping macro
	std::string LastIdentifier;
	bool bCharArray = false; // between "char Name[] =" and the end of its statement
	bool bLineStart = true;
	int Line = 1;
	const size_t Size = Source.size();
	auto IsInsideWrapper = [&]()
	{
		for (const bool bWrapped : Wrapped)
		{
			if (bWrapped)
				return true;
		}
		return false;
	};
	auto Report = [&](int At)
	{
		if (!IsInsideWrapper() && !bCharArray && LastIdentifier != "extern")
			Lines.push_back(At);
	};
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
		if (bLineStart && C == '#')
		{
			// A preprocessor line, with its continuations.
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
		if (Source.compare(At, 2, "//") == 0)
		{
			while (At < Size && Source[At] != '\n')
				++At;
			continue;
		}
		if (Source.compare(At, 2, "/*") == 0)
		{
			const size_t End = Source.find("*/", At + 2);
			const size_t Stop = End == std::string::npos ? Size : End + 2;
			for (size_t Index = At; Index < Stop; ++Index)
				Line += Source[Index] == '\n';
			At = Stop;
			continue;
		}
		if (C == 'R' && Source.compare(At, 2, "R\"") == 0 && !(At > 0 && IsIdentifierChar(Source[At - 1])))
		{
			const size_t Open = std::min(Source.find('(', At), Size);
			std::string Close = ")";
			Close.append(Source, At + 2, Open - (At + 2));
			Close += '"';
			const size_t End = Open < Size ? Source.find(Close, Open) : std::string::npos;
			const size_t Stop = End == std::string::npos ? Size : End + Close.size();
			Report(Line);
			for (size_t Index = At; Index < Stop; ++Index)
				Line += Source[Index] == '\n';
			At = Stop;
			LastIdentifier.clear();
			continue;
		}
		if (IsIdentifierChar(C))
		{
			const size_t Start = At;
			while (At < Size && IsIdentifierChar(Source[At]))
				++At;
			LastIdentifier = Source.substr(Start, At - Start);
			if (LastIdentifier == "char" || LastIdentifier == "ANSICHAR")
				bCharArray = true;
			continue;
		}
		if (C == '"' || C == '\'')
		{
			size_t Index = At + 1;
			while (Index < Size && Source[Index] != C && Source[Index] != '\n')
				Index += Source[Index] == '\\' ? 2 : 1;
			if (C == '"')
				Report(Line);
			At = Index + 1;
			continue;
		}
		if (C == '(')
			Wrapped.push_back(WrappingMacros.count(LastIdentifier) > 0);
		else if (C == ')' && !Wrapped.empty())
			Wrapped.pop_back();
		if (C == ';' || C == '{' || C == '}' || C == ',' || C == ')')
			bCharArray = false;
		LastIdentifier.clear();
		++At;
	}
	return Lines;
}
} // namespace TW
