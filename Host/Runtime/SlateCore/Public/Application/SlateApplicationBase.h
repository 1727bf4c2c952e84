// The part of the Slate application that widgets of this module call: the current time and making text tool tips.
// The application of the Slate module registers itself here while it exists.
#pragma once

#include "CoreMinimal.h"
#include "Misc/Attribute.h"

class IToolTip;
class SWidget;

class SLATECORE_API FSlateApplicationBase
{
public:
	virtual ~FSlateApplicationBase() = default;

	static bool IsInitialized() { return CurrentBaseApplication != nullptr; }
	// A fatal check when no application exists.
	static FSlateApplicationBase& Get();

	virtual TSharedRef<IToolTip> MakeToolTip(const TAttribute<FText>& ToolTipText) = 0;
	// Seconds since the application started, advanced by its ticks.
	virtual double GetCurrentTime() const = 0;
	virtual bool HasFocusedDescendants(const TSharedRef<const SWidget>& Widget) const = 0;

protected:
	static FSlateApplicationBase* CurrentBaseApplication;
};
