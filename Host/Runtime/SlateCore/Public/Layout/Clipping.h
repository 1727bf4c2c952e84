// Whether a widget clips what it and its children draw to its own rectangle.
#pragma once

#include "CoreMinimal.h"

enum class EWidgetClipping : uint8
{
	Inherit,
	ClipToBounds,
	ClipToBoundsWithoutIntersecting,
	ClipToBoundsAlways,
	OnDemand,
};
