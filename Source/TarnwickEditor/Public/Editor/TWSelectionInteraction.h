// How a click or drag in a viewport selects triangles; shared by the Static Mesh editor's details and the mode's brush.
#pragma once

#include "CoreMinimal.h"
#include "UObject/ObjectMacros.h"
#include "TWSelectionInteraction.generated.h"

UENUM(BlueprintType)
enum class ETWSelectionInteraction : uint8
{
	Brush = 0 UMETA(ToolTip = "Paint triangles under the brush."),
	Triangle = 1 UMETA(ToolTip = "Click to select single triangles."),
	Connected = 2 UMETA(ToolTip = "Click to select connected triangles within the flood angle."),
	MaterialSlot = 3 UMETA(DisplayName = "Material Slot", ToolTip = "Click to select every triangle of a material slot."),
	UVIsland = 4 UMETA(DisplayName = "UV Island", ToolTip = "Click to select a UV0 island."),
	Polygroup = 5 UMETA(ToolTip = "Click to select a polygroup."),
	Box = 6 UMETA(ToolTip = "Drag a box marquee."),
	Lasso = 7 UMETA(ToolTip = "Drag a freehand lasso."),
};
