// An open pop-up menu: its content and the window that shows it.
#pragma once

#include "CoreMinimal.h"
#include "Delegates/DelegateCombinations.h"

class SWidget;
class SWindow;

class IMenu
{
public:
	DECLARE_MULTICAST_DELEGATE_OneParam(FOnMenuDismissed, TSharedRef<IMenu>);

	virtual ~IMenu() = default;
	// Broadcast once, with the menu, when the menu closes for any reason (a dismissal of its own or of all menus).
	virtual FOnMenuDismissed& GetOnMenuDismissed() = 0;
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
