#include "LogFormatting.h"

#include "String/FormatVarArgs.h"

namespace LogFormatting
{
std::string FormatV(const TCHAR* Fmt, va_list Args)
{
	std::string Out;
	if (Fmt && !UE::String::Private::AppendFormatted(Out, Fmt, Args))
	{
		Out = Fmt; // a format that cannot be rendered is logged as it stands
	}
	return Out;
}
} // namespace LogFormatting
