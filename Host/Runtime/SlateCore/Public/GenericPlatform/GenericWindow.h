// A native window of the platform. The host has none: input is addressed to Slate windows by screen position, and
// the platform window argument of the application's input calls is always null.
#pragma once

#include "CoreMinimal.h"

class FGenericWindow
{
public:
	virtual ~FGenericWindow() = default;
};
