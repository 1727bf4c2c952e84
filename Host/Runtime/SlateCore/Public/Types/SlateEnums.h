// Enumerations shared by layout, text and input: alignment, orientation, how text was committed, why focus moved.
#pragma once

#include "CoreMinimal.h"

// The numbering is shared by both alignments: fill, start, centre, end.
enum EHorizontalAlignment : int32
{
	HAlign_Fill,
	HAlign_Left,
	HAlign_Center,
	HAlign_Right,
};

enum EVerticalAlignment : int32
{
	VAlign_Fill,
	VAlign_Top,
	VAlign_Center,
	VAlign_Bottom,
};

enum EOrientation : int32
{
	Orient_Horizontal,
	Orient_Vertical,
};

namespace ETextCommit
{
enum Type : int32
{
	Default,
	OnEnter,
	OnUserMovedFocus,
	OnCleared,
};
}

// What a text does with a line wider than its room: Clip cuts it at the edge, Ellipsis (and MultilineEllipsis, per
// line) ends it with "…" where it still fits.
enum class ETextOverflowPolicy : uint8
{
	Clip,
	Ellipsis,
	MultilineEllipsis,
};

namespace ETextJustify
{
enum Type : int32
{
	Left,
	Center,
	Right,
};
}

enum class EFocusCause : uint8
{
	Mouse,
	Navigation,
	SetDirectly,
	Cleared,
	OtherWidgetLostFocus,
	WindowActivate,
};

// Whether a scroll box takes the mouse wheel.
enum class EConsumeMouseWheel : uint8
{
	// Only while there is somewhere left to scroll.
	WhenScrollingPossible,
	Always,
	Never,
};

// How a selection was made: by keyboard, by a mouse click, by navigation, or by code.
namespace ESelectInfo
{
enum Type : int32
{
	OnKeyPress,
	OnNavigation,
	OnMouseClick,
	Direct,
};
}
