// English number formatting behind FText::AsNumber and AsPercent.
#pragma once

#include "Internationalization/Text.h"

namespace UE::Text::Private
{
FString FormatInteger(bool bNegative, uint64 Magnitude, const FNumberFormattingOptions& Options);
FString FormatDouble(double Value, const FNumberFormattingOptions& Options);
// The defaults of the English percent pattern "#,##0%": grouping, no fractional digits.
const FNumberFormattingOptions& GetPercentDefaults();
} // namespace UE::Text::Private
