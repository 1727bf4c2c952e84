// A path through the widget tree from a window down to one widget, with the geometry of each widget on it.
#pragma once

#include "Layout/ArrangedChildren.h"

class SWindow;

class FWidgetPath
{
public:
	FWidgetPath() : Widgets(EVisibility::Visible) {}

	bool IsValid() const { return Widgets.Num() > 0; }
	TSharedRef<SWindow> GetWindow() const { return TopLevelWindow.ToSharedRef(); }
	const FArrangedWidget& GetLastWidget() const { return Widgets[Widgets.Num() - 1]; }
	bool ContainsWidget(const SWidget* Widget) const
	{
		for (const FArrangedWidget& Arranged : Widgets)
		{
			if (&Arranged.Widget.Get() == Widget)
			{
				return true;
			}
		}
		return false;
	}

	FArrangedChildren Widgets;
	TSharedPtr<SWindow> TopLevelWindow;
};
