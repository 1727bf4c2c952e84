#pragma once

#include "CoreMinimal.h"

// The tool's actions, shared by its buttons and the mode toolkit's commands.
enum class ETWModeToolAction : uint8
{
	AddHull = 0,
	DuplicateHull = 1,
	DeleteHull = 2,
	MirrorX = 3,
	MirrorY = 4,
	MirrorZ = 5,
	SelectAll = 6,
	Clear = 7,
	Invert = 8,
	Grow = 9,
	Shrink = 10,
	Recompute = 11,
	FitAll = 12,
	Cancel = 13,
	Split = 14,
};
