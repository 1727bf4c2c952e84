// The "C" locale, for the few libc calls (printf family, strtod) whose number text would otherwise follow the
// process locale. Formatting and parsing in Core go through it so a German or French locale never turns "1.5"
// into "1,5".
#pragma once

#include <locale.h>

namespace UE::String::Private
{
// The process-wide "C" locale object; created on first use and never freed.
locale_t GetCLocale();

// Makes the calling thread use the "C" locale until the end of the scope.
class FScopedCLocale
{
public:
	FScopedCLocale() : Previous(uselocale(GetCLocale())) {}
	~FScopedCLocale() { uselocale(Previous); }
	FScopedCLocale(const FScopedCLocale&) = delete;
	FScopedCLocale& operator=(const FScopedCLocale&) = delete;

private:
	locale_t Previous;
};
} // namespace UE::String::Private
