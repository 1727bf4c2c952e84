// A tool tip a widget shows while the pointer rests on it.
#pragma once

#include "CoreMinimal.h"

class SWidget;

class IToolTip
{
public:
	virtual ~IToolTip() = default;
	virtual TSharedRef<SWidget> AsWidget() = 0;
	virtual TSharedRef<SWidget> GetContentWidget() = 0;
	// An empty tool tip is never shown.
	virtual bool IsEmpty() const = 0;
};
