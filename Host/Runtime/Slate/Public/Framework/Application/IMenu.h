// An open pop-up menu: its content and the window that shows it.
#pragma once

#include "CoreMinimal.h"

class SWidget;
class SWindow;

class IMenu
{
public:
	virtual ~IMenu() = default;
	virtual TSharedPtr<SWidget> GetContent() const = 0;
	virtual TSharedPtr<SWindow> GetOwnedWindow() const = 0;
	virtual void Dismiss() = 0;
};

// How a menu appears; the host shows menus at once, without animation.
struct FPopupTransitionEffect
{
	enum ESlideDirection
	{
		None,
		ComboButton,
		TopMenu,
		SubMenu,
		TypeInPopup,
		ContextMenu,
	};
	FPopupTransitionEffect(const ESlideDirection InSlideDirection) : SlideDirection(InSlideDirection) {}
	ESlideDirection SlideDirection;
};
