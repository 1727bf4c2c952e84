/*
 * Finds the switches a commandlet does not know and decides whether to refuse the command line or
 * only warn. CheckSwitches collects them through FindUnknownSwitches, which compares bare names
 * with the caller's list and the common one, then asks FindNearSwitch whether a known name was
 * probably meant. No state is kept between calls.
 */
#include "Batch/TWCommandLineSwitches.h"

#include "Misc/Parse.h"
#include "TWLog.h"

namespace
{
// These only keep a switch from being reported. FindNearSwitch does not search them, so they are
// never offered as a suggestion.
const TCHAR* const CommonSwitches[] = {
	TEXT("run"),
	TEXT("unattended"),
	TEXT("nullrhi"),
	TEXT("log"),
	TEXT("abslog"),
	TEXT("stdout"),
	TEXT("FullStdOutLogOutput"),
	TEXT("UTF8Output"),
	TEXT("NoLogTimes"),
	TEXT("LogCmds"),
	TEXT("nosplash"),
	TEXT("nopause"),
	TEXT("nosound"),
	TEXT("buildmachine"),
	TEXT("CrashForUAT"),
	TEXT("NoShaderCompile"),
	TEXT("AllowCommandletRendering"),
	TEXT("ini"),
	TEXT("ddc"),
	TEXT("taskthreads"),
	TEXT("backgroundthreads"),
};

// "-Csv=a.csv" and "-ini:Engine:[Core.Log]:LogTarnwick=Verbose" are named by the text before '=' or ':'.
FString NameOfSwitch(const FString& Token)
{
	int32 End = Token.Len();
	// The search starts after the leading '-'. In "-Csv=a.csv" the '=' is at 4, so three letters
	// from 1 are taken: "Csv".
	for (int32 Index = 1; Index < Token.Len(); ++Index)
	{
		if (Token[Index] == TCHAR('=') || Token[Index] == TCHAR(':'))
		{
			End = Index;
			break;
		}
	}
	return Token.Mid(1, End - 1);
}

// Levenshtein distance of A and B, letters compared ignoring case.
int32 SwitchEditDistance(const FString& A, const FString& B)
{
	TArray<int32> Row;
	Row.SetNum(B.Len() + 1);
	for (int32 J = 0; J <= B.Len(); ++J)
	{
		Row[J] = J;
	}
	for (int32 I = 1; I <= A.Len(); ++I)
	{
		// One row is enough: Row[J] still holds the previous letter's value until it is
		// overwritten, and Diagonal keeps the old value to its left. "Mehses" against "Meshes"
		// gives 2, as two swapped letters count as two replacements.
		int32 Diagonal = Row[0];
		Row[0] = I;
		for (int32 J = 1; J <= B.Len(); ++J)
		{
			const int32 Above = Row[J];
			const bool bSame = FChar::ToLower(A[I - 1]) == FChar::ToLower(B[J - 1]);
			Row[J] = FMath::Min(FMath::Min(Row[J] + 1, Row[J - 1] + 1), Diagonal + (bSame ? 0 : 1));
			Diagonal = Above;
		}
	}
	return Row[B.Len()];
}

bool IsListed(const FString& Name, TArrayView<const TCHAR* const> Names)
{
	for (const TCHAR* Listed : Names)
	{
		if (Name.Equals(Listed, ESearchCase::IgnoreCase))
		{
			return true;
		}
	}
	return false;
}
} // namespace

TArray<FString> TW::FindUnknownSwitches(const FString& Params, TArrayView<const TCHAR* const> Known)
{
	TArray<FString> Unknown;
	const TCHAR* Stream = *Params;
	FString Token;
	while (FParse::Token(Stream, Token, false))
	{
		if (!Token.StartsWith(TEXT("-")) || Token.Len() < 2)
		{
			continue;
		}
		const FString Name = NameOfSwitch(Token);
		if (!IsListed(Name, Known) && !IsListed(Name, CommonSwitches))
		{
			Unknown.Add(Token);
		}
	}
	return Unknown;
}

const TCHAR* TW::FindNearSwitch(const FString& Token, TArrayView<const TCHAR* const> Known)
{
	constexpr int32 MaxDistance = 2;
	const FString Name = NameOfSwitch(Token);
	const TCHAR* Nearest = nullptr;
	// Starting at 3 lets only distances 0 to 2 win.
	int32 NearestDistance = MaxDistance + 1;
	for (const TCHAR* Candidate : Known)
	{
		const int32 Distance = SwitchEditDistance(Name, Candidate);
		if (Distance < NearestDistance)
		{
			Nearest = Candidate;
			NearestDistance = Distance;
		}
	}
	return Nearest;
}

bool TW::CheckSwitches(const FString& Params, TArrayView<const TCHAR* const> Known, FString& OutError)
{
	const TArray<FString> Unknown = FindUnknownSwitches(Params, Known);
	// Misspellings are looked for first, so a refused command line logs no warnings about its
	// other switches.
	for (const FString& Switch : Unknown)
	{
		if (const TCHAR* Near = FindNearSwitch(Switch, Known))
		{
			OutError = FString::Printf(TEXT("Unknown switch '%s': did you mean -%s?"), *Switch, Near);
			return false;
		}
	}
	for (const FString& Switch : Unknown)
	{
		UE_LOG(LogTarnwick, Warning, TEXT("Unknown switch '%s' is ignored."), *Switch);
	}
	return true;
}
