// The base of widget styles (button, check box, text block...): a style set holds them by name and a widget reads
// its style with ISlateStyle::GetWidgetStyle<T>. Each style type names itself with TypeName.
#pragma once

#include "CoreMinimal.h"

struct FSlateWidgetStyle
{
	virtual ~FSlateWidgetStyle() = default;
	virtual const FName GetTypeName() const = 0;
};
