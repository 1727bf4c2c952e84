#include "LogFormatting.h"

#include <cstdio>

namespace LogFormatting
{
std::string FormatV(const TCHAR* Fmt, va_list Args)
{
	if (!Fmt)
	{
		return std::string();
	}
	// A first pass into a stack buffer covers almost every line; longer ones are formatted again at full size.
	char Small[512];
	va_list Copy;
	va_copy(Copy, Args);
	const int Needed = std::vsnprintf(Small, sizeof(Small), Fmt, Copy);
	va_end(Copy);
	if (Needed < 0)
	{
		return std::string(Fmt);
	}
	if (static_cast<size_t>(Needed) < sizeof(Small))
	{
		return std::string(Small, static_cast<size_t>(Needed));
	}
	std::string Out(static_cast<size_t>(Needed), '\0');
	std::vsnprintf(Out.data(), Out.size() + 1, Fmt, Args);
	return Out;
}
} // namespace LogFormatting
