/*
 * Converts whole strings to numbers through the strict parsers and reports whether the text was a
 * number. The narrower targets are parsed into a wider local first, so a failed call leaves the
 * caller's variable as it was.
 */
#include "Misc/DefaultValueHelper.h"

#include "String/StrictNumberParse.h"

#include <climits>

bool FDefaultValueHelper::ParseInt(const FString& Source, int32& OutVal)
{
	int64 Value = 0;
	// The int64 range check keeps the cast exact: "2147483648" parses but is refused here.
	if (!UE::String::Private::ParseStrictInt64(*Source, Value) || Value < INT_MIN || Value > INT_MAX)
	{
		return false;
	}
	OutVal = static_cast<int32>(Value);
	return true;
}

bool FDefaultValueHelper::ParseInt64(const FString& Source, int64& OutVal)
{
	return UE::String::Private::ParseStrictInt64(*Source, OutVal);
}

bool FDefaultValueHelper::ParseFloat(const FString& Source, float& OutVal)
{
	double Value = 0.0;
	if (!UE::String::Private::ParseStrictDouble(*Source, Value))
	{
		return false;
	}
	OutVal = static_cast<float>(Value);
	return true;
}

bool FDefaultValueHelper::ParseDouble(const FString& Source, double& OutVal)
{
	return UE::String::Private::ParseStrictDouble(*Source, OutVal);
}
