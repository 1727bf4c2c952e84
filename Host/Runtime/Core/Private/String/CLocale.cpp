/*
 * Creates the shared "C" locale on first use and returns that same object from then on.
 */
#include "String/CLocale.h"

#include "Misc/AssertionMacros.h"

namespace UE::String::Private
{
locale_t GetCLocale()
{
	static const locale_t Locale = []
	{
		const locale_t Created = newlocale(LC_ALL_MASK, "C", locale_t(0));
		check(Created != locale_t(0));
		return Created;
	}();
	return Locale;
}
} // namespace UE::String::Private
