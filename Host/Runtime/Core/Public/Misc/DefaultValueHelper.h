// Strict parsing of whole strings into numbers: surrounding whitespace is allowed, any other character that is
// not part of the number makes the parse fail and leaves the output unchanged. Integers are decimal or "0x" hex
// with an optional sign; floats may have an exponent and an 'f' suffix ("1.5f", "-2e3"). '.' is always the
// decimal point.
#pragma once

#include "HAL/Platform.h"
#include "Containers/UnrealString.h"

class CORE_API FDefaultValueHelper
{
public:
	// Fails outside the int32 range.
	static bool ParseInt(const FString& Source, int32& OutVal);
	static bool ParseInt64(const FString& Source, int64& OutVal);
	static bool ParseFloat(const FString& Source, float& OutVal);
	static bool ParseDouble(const FString& Source, double& OutVal);
};
