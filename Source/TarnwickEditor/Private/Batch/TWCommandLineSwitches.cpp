#include "Batch/TWCommandLineSwitches.h"

#include "Misc/Parse.h"

namespace
{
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
		// "-Csv=a.csv" and "-ini:Engine:[Core.Log]:LogTarnwick=Verbose" are named by the text before '=' or ':'.
		int32 End = Token.Len();
		for (int32 Index = 1; Index < Token.Len(); ++Index)
		{
			if (Token[Index] == TCHAR('=') || Token[Index] == TCHAR(':'))
			{
				End = Index;
				break;
			}
		}
		const FString Name = Token.Mid(1, End - 1);
		if (!IsListed(Name, Known) && !IsListed(Name, CommonSwitches))
		{
			Unknown.Add(Token);
		}
	}
	return Unknown;
}
