// printf-style formatting into a std::string, shared by the log entry points.
#pragma once

#include "HAL/Platform.h"

#include <cstdarg>
#include <string>

namespace LogFormatting
{
std::string FormatV(const TCHAR* Fmt, va_list Args);
}
