// Breaking text into lines that fit a width, as text blocks draw it: lines end at "\n"; a line wider than the width
// breaks after the last blank that fits (blanks at the break are dropped); a word wider than the width alone
// breaks between characters.
#pragma once

#include "CoreMinimal.h"
#include "Fonts/SlateFontInfo.h"

namespace TW
{
// WrapWidth <= 0 breaks only at "\n".
SLATE_API TArray<FString> WrapText(const FString& Text, const FSlateFontInfo& Font, float WrapWidth, float FontScale = 1.0f);
} // namespace TW
