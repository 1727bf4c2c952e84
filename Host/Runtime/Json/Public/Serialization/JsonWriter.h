// TJsonWriter: where FJsonSerializer writes JSON text (pretty printed with tabs, or condensed).
#pragma once

#include "CoreMinimal.h"
#include "Containers/UnrealString.h"
#include "Templates/SharedPointer.h"

// The policies carry only a compile-time flag, which FJsonSerializer::Serialize passes on to
// ToText.
template <class CharType = TCHAR> struct TPrettyJsonPrintPolicy
{
	static constexpr bool bPretty = true;
};
template <class CharType = TCHAR> struct TCondensedJsonPrintPolicy
{
	static constexpr bool bPretty = false;
};

template <class CharType = TCHAR, class PrintPolicy = TPrettyJsonPrintPolicy<CharType>> class TJsonWriter
{
public:
	// The string belongs to the caller and must outlive the writer. Serialize appends to it, so
	// text already there stays in front.
	explicit TJsonWriter(FString* InOut) : Out(InOut) {}
	static constexpr bool bPretty = PrintPolicy::bPretty;
	FString* GetOutput() const { return Out; }
	// Nothing is buffered here: Serialize puts its text straight into the string, so there is
	// nothing left to flush.
	bool Close() { return true; }

private:
	FString* Out;
};

template <class CharType = TCHAR, class PrintPolicy = TPrettyJsonPrintPolicy<CharType>> class TJsonWriterFactory
{
public:
	static TSharedRef<TJsonWriter<CharType, PrintPolicy>> Create(FString* const Stream, int32 InitialIndentLevel = 0)
	{
		(void)InitialIndentLevel;
		return MakeShared<TJsonWriter<CharType, PrintPolicy>>(Stream);
	}
};
