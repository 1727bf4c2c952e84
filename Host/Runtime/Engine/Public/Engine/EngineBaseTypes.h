// Input event kinds shared by viewports, viewport clients and input bindings.
#pragma once

#include "CoreMinimal.h"

// What happened to a key or button in one input event. The numbering is the engine's.
enum EInputEvent : int32
{
	IE_Pressed = 0,
	IE_Released = 1,
	IE_Repeat = 2,
	IE_DoubleClick = 3,
	IE_Axis = 4,
	IE_MAX = 5,
};

// How a viewport shows its scene. The numbering is the engine's.
enum EViewModeIndex : int32
{
	VMI_BrushWireframe = 0,
	VMI_Wireframe = 1,
	VMI_Unlit = 2,
	VMI_Lit = 3,
	VMI_Max,
};
