/*
 * Converts property values to and from text: Quote and FormatFloat write, while the readers walk a
 * character pointer and return the position just after what they consumed. ReadQuoted and
 * ReadValueText skip leading whitespace and return null on an unterminated string, so a caller can
 * chain them and stop at the first failure. No state is kept between calls.
 */
#include "PropertyText.h"

#include "Misc/OutputDevice.h"

#include <cctype>
#include <charconv>
#include <cmath>

namespace UE::PropertyText
{
const TCHAR* SkipWhitespace(const TCHAR* Buffer)
{
	while (Buffer && *Buffer && std::isspace(static_cast<unsigned char>(*Buffer)))
		++Buffer;
	return Buffer;
}

FString Quote(const FString& Value)
{
	FString Out(TEXT("\""));
	for (int32 I = 0; I < Value.Len(); ++I)
	{
		const char C = Value[I];
		if (C == '"' || C == '\\')
		{
			Out.AppendChar('\\');
			Out.AppendChar(C);
		}
		else if (C == '\n')
			Out += TEXT("\\n");
		else if (C == '\t')
			Out += TEXT("\\t");
		else
			Out.AppendChar(C);
	}
	Out.AppendChar('"');
	return Out;
}

const TCHAR* ReadQuoted(const TCHAR* Buffer, FString& Out)
{
	Buffer = SkipWhitespace(Buffer);
	if (!Buffer || *Buffer != '"')
		return nullptr;
	++Buffer;
	Out.Empty();
	while (*Buffer && *Buffer != '"')
	{
		char C = *Buffer++;
		if (C == '\\' && *Buffer)
		{
			const char E = *Buffer++;
			C = E == 'n' ? '\n' : E == 't' ? '\t' : E;
		}
		Out.AppendChar(C);
	}
	if (*Buffer != '"')
		return nullptr;
	return Buffer + 1;
}

const TCHAR* ReadValueText(const TCHAR* Buffer, FString& Out)
{
	Buffer = SkipWhitespace(Buffer);
	Out.Empty();
	int32 Depth = 0;
	while (*Buffer)
	{
		const char C = *Buffer;
		// Stopping at a depth-0 ')' also keeps Depth from going negative. "(X=1,Y=2),Z" yields
		// "(X=1,Y=2)" and returns at the comma before Z.
		if (Depth == 0 && (C == ',' || C == ')'))
			break;
		if (C == '"')
		{
			const TCHAR* Start = Buffer;
			FString Ignored;
			const TCHAR* End = ReadQuoted(Buffer, Ignored);
			if (!End)
				return nullptr;
			// Copied raw, with quotes and escapes, so ReadQuoted can still decode the result.
			Out += FString(int32(End - Start), Start);
			Buffer = End;
			continue;
		}
		if (C == '(')
			++Depth;
		else if (C == ')')
			--Depth;
		Out.AppendChar(C);
		++Buffer;
	}
	Out.TrimEndInline();
	return Buffer;
}

FString FormatFloat(double Value, bool bSinglePrecision)
{
	if (std::isnan(Value))
		return TEXT("nan");
	if (std::isinf(Value))
		return Value > 0 ? TEXT("inf") : TEXT("-inf");
	char Buffer[64];
	// Narrowing to float first matters: 0.1f formatted as a double would give 0.10000000149011612.
	const std::to_chars_result Result = bSinglePrecision ? std::to_chars(Buffer, Buffer + sizeof(Buffer), float(Value))
														 : std::to_chars(Buffer, Buffer + sizeof(Buffer), Value);
	std::string Text(Buffer, Result.ptr);
	// 64 arrives as "64" and becomes "64.0"; "1e+20" is left alone.
	if (Text.find_first_of(".e") == std::string::npos)
		Text += ".0";
	return FString(Text.c_str());
}

void ReportError(FOutputDevice* ErrorText, const FString& Message)
{
	if (ErrorText)
		ErrorText->Log(Message);
}
} // namespace UE::PropertyText
