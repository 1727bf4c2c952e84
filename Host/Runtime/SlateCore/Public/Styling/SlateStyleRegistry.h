// The process-wide list of registered style sets, by name. The registry does not own the sets: a set must be
// unregistered before it is destroyed. Game thread only.
#pragma once

#include "Styling/ISlateStyle.h"

class SLATECORE_API FSlateStyleRegistry
{
public:
	// A second set under a name already registered is refused (ensure) and the first one stays.
	static void RegisterSlateStyle(const ISlateStyle& InSlateStyle);
	// False when no set of that name (or not this very set) is registered.
	static bool UnRegisterSlateStyle(const ISlateStyle& InSlateStyle);
	static bool UnRegisterSlateStyle(const FName StyleSetName);
	// Null when no set of that name is registered.
	static const ISlateStyle* FindSlateStyle(const FName& InSlateStyleName);
};
