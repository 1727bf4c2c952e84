// printf-style formatting of a va_list in the "C" locale, shared by FString and the log.
#pragma once

#include "HAL/Platform.h"

#include <cstdarg>
#include <string>

namespace UE::String::Private
{
// Appends Fmt formatted with Args to Out; false (Out unchanged) when the format cannot be rendered.
bool AppendFormatted(std::string& Out, const TCHAR* Fmt, va_list Args);
} // namespace UE::String::Private
