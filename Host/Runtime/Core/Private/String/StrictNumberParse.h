// Whole-string number parsing shared by FDefaultValueHelper and LexTryParseString. Surrounding whitespace is
// allowed; anything else that is not part of the number makes the parse fail.
#pragma once

#include "HAL/Platform.h"

namespace UE::String::Private
{
// Decimal, or hexadecimal after "0x"/"0X", with an optional sign; fails outside the int64 range.
bool ParseStrictInt64(const TCHAR* Text, int64& OutValue);
// Decimal digits with an optional '+'; fails outside the uint64 range.
bool ParseStrictUInt64(const TCHAR* Text, uint64& OutValue);
// An optional sign, digits with at most one '.', an optional exponent and an optional 'f' suffix, at least one
// digit before the exponent. Overflow gives infinity as strtod does.
bool ParseStrictDouble(const TCHAR* Text, double& OutValue);
} // namespace UE::String::Private
