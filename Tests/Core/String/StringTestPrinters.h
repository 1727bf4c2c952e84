// Readable GoogleTest output for the string types.
#pragma once

#include "Containers/UnrealString.h"
#include "UObject/NameTypes.h"

#include <ostream>

inline void PrintTo(const FString& Value, std::ostream* Out)
{
	*Out << '"' << *Value << '"';
}

inline void PrintTo(const FName& Value, std::ostream* Out)
{
	*Out << "FName(" << *Value.ToString() << ')';
}
