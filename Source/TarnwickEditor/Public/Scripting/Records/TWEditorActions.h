// The argument-free commands that scripts run on an open editor (the scripting library's RunStaticEditorAction and
// RunContextEditorAction), and the viewport overlays they switch.
#pragma once

#include "CoreMinimal.h"
#include "UObject/ObjectMacros.h"
#include "TWEditorActions.generated.h"

/** Commands of the standalone Static Mesh editor that take no argument. Each runs the handler its toolbar button or hotkey runs.
 */
UENUM(BlueprintType)
enum class ETWStaticEditorAction : uint8
{
	AddHull = 0,
	DeleteHull = 1,
	DuplicateHull = 2,
	SelectAll = 3,
	ClearPaintedTriangles = 4 UMETA(ToolTip = "Removes every painted triangle from the active hull (Ctrl+Backspace). Undoable."),
	Invert = 5,
	Grow = 6,
	Shrink = 7,
	Fit = 8 UMETA(ToolTip = "Fits the active hull."),
	FitAll = 9,
	Auto = 10 UMETA(ToolTip = "Sets the active hull to Auto Decompose and decomposes it."),
	Bake = 11,
	QA = 12,
	Accept = 13 UMETA(ToolTip = "Ends an open stroke, or fits the active hull (Enter)."),
	Cancel = 14 UMETA(ToolTip = "Cancels an open stroke or the running job (Escape)."),
};

/** Commands of the Skeletal Mesh and Geometry Collection editor that take no argument. */
UENUM(BlueprintType)
enum class ETWContextEditorAction : uint8
{
	Fit = 0 UMETA(ToolTip = "Fits the selected bone or piece and previews it."),
	Bake = 1 UMETA(ToolTip = "Bakes the selected bone or piece."),
	GenerateAll = 2 UMETA(ToolTip = "Generate Character on a Skeletal Mesh, Generate All Pieces on a Geometry Collection."),
	SelectAll = 3,
	ClearPaint = 4,
	ResetPaint = 5,
	Invert = 6,
	Grow = 7,
	Shrink = 8,
	Cancel = 9,
};

/** Viewport overlays. The context editor has Collision, Solid Collision, Paint Overlay and Hidden Collision only. */
UENUM(BlueprintType)
enum class ETWEditorPreview : uint8
{
	Collision = 0,
	SolidCollision = 1,
	PaintOverlay = 2,
	DistanceHeatmap = 3,
	WalkableFaces = 4,
	OverlapPairs = 5,
	HiddenCollision = 6 UMETA(ToolTip = "Show Hidden Collision: solid fills drawn through the mesh."),
};
