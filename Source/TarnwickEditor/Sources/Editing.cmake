# The editing core that the Static Mesh editor, the level-editor mode's tool and the context editor share: brush
# stamps, screen-polygon and attribute picks, selection edits, hull copies, hull warnings and the plug-in's triangle
# normal.
list(APPEND TW_EDITOR_SOURCES
	Private/Core/Geometry/TWTriangleNormal.cpp
	Private/Editing/TWBrushStamp.cpp
	Private/Editing/TWHullCopy.cpp
	Private/Editing/TWHullVisibility.cpp
	Private/Editing/TWStrokeSummary.cpp
	Private/Editing/TWScreenPolygonIndex.cpp
	Private/Editing/TWScreenPolygonPick.cpp
	Private/Editing/TWTriangleSelection.cpp
)
