#include "String/FormatVarArgs.h"

#include "String/CLocale.h"

#include <cstdio>

namespace UE::String::Private
{
bool AppendFormatted(std::string& Out, const TCHAR* Fmt, va_list Args)
{
	const FScopedCLocale CLocale;
	// A first pass into a stack buffer covers almost every text; longer ones are formatted again at full size.
	TCHAR Stack[512];
	va_list Copy;
	va_copy(Copy, Args);
	const int Needed = std::vsnprintf(Stack, sizeof(Stack), Fmt, Copy);
	va_end(Copy);
	if (Needed < 0)
	{
		return false;
	}
	if (static_cast<SIZE_T>(Needed) < sizeof(Stack))
	{
		Out.append(Stack, Needed);
		return true;
	}
	const SIZE_T Offset = Out.size();
	Out.resize(Offset + Needed + 1);
	std::vsnprintf(Out.data() + Offset, Needed + 1, Fmt, Args);
	Out.resize(Offset + Needed);
	return true;
}
} // namespace UE::String::Private
