# The editing core the three editors share: stamps, picks, selection edits, hull rules and operations.
list(APPEND TW_EDITOR_SOURCES
	Private/Editing/TWBrushStamp.cpp
	Private/Editing/TWHullCopy.cpp
	Private/Editing/TWHullRules.cpp
	Private/Editing/TWHullVisibility.cpp
	Private/Editing/TWStrokeSummary.cpp
	Private/Editing/TWScreenPolygonIndex.cpp
	Private/Editing/TWScreenPolygonPick.cpp
	Private/Editing/TWTriangleSelection.cpp
	Private/Editing/TWModeHullOperations.cpp
	Private/Editing/TWContextEditorLogic.cpp
	Private/Editing/TWTriangleCentroidGrid.cpp
)
