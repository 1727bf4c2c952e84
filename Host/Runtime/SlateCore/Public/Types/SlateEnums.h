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


// What caused a selection to change.
namespace ESelectInfo
{
enum Type : int32
{
	OnKeyPress,
	OnNavigation,
	OnMouseClick,
	Direct
};
}

// Whether a scroll box takes the mouse wheel.
enum class EConsumeMouseWheel : uint8
{
	// Only while there is somewhere left to scroll.
	WhenScrollingPossible,
	Always,
	Never,
};
