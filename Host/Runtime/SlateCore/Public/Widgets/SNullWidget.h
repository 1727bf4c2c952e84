// The widget that stands for "no widget": it takes no space and draws nothing. Empty slots hold it.
#pragma once

#include "CoreMinimal.h"

class SWidget;

class SLATECORE_API SNullWidget
{
public:
	static const TSharedRef<SWidget> NullWidget;
};
