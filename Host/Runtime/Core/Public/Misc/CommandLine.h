// The process command line (without the program name), as one string of parameters such as
// "-run=TWApplyRecipe -nullrhi Recipe=Foo.json".
#pragma once

#include "HAL/Platform.h"

struct CORE_API FCommandLine
{
	// The current command line; empty until Set. The pointer stays valid until the next Set or Append.
	static const TCHAR* Get();
	static bool IsInitialized();
	// Replaces the command line. Always succeeds (the engine's length limit does not apply here).
	static bool Set(const TCHAR* NewCommandLine);
	// Adds text to the end as given; callers include the leading space.
	static void Append(const TCHAR* AppendString);
};
