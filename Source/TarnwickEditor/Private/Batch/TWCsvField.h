// The one CSV field form of the plug-in's reports.
#pragma once

#include "CoreMinimal.h"

namespace TW
{
// Always quoted, every quote doubled, so a reader never has to guess whether a field holds a separator, a quote or a
// line break.
inline FString QuoteCsvField(const FString& Field)
{
	return TEXT("\"") + Field.Replace(TEXT("\""), TEXT("\"\""), ESearchCase::CaseSensitive) + TEXT("\"");
}
} // namespace TW
