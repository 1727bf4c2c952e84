# The editing core that the Static Mesh editor, the level-editor mode's tool and the context editor share: brush
# settings, brush stamps and the centroid grid they query, screen-polygon and attribute picks, selection edits, where
# painted ids lie, one hull's fit and the hull rules, hull copies, merge, split, mirror hulls and their matches, the
# mode's hull operations, the context editor's logic, hull warnings and the plug-in's triangle normal.
list(APPEND TW_EDITOR_SOURCES
	Private/Editing/TWBrushSettings.cpp
	Private/Editing/TWBrushStamp.cpp
	Private/Editing/TWContextEditorLogic.cpp
	Private/Editing/TWHullCopy.cpp
	Private/Editing/TWHullFit.cpp
	Private/Editing/TWHullMergeSplit.cpp
	Private/Editing/TWHullRules.cpp
	Private/Editing/TWHullVisibility.cpp
	Private/Editing/TWMirrorMatching.cpp
	Private/Editing/TWModeHullOperations.cpp
	Private/Editing/TWPaintedTriangles.cpp
	Private/Editing/TWScreenPolygonIndex.cpp
	Private/Editing/TWScreenPolygonPick.cpp
	Private/Editing/TWStrokeSummary.cpp
	Private/Editing/TWTriangleCentroidGrid.cpp
	Private/Editing/TWTriangleSelection.cpp
)
# The brush settings the three editors read from their property holders.
list(APPEND TW_EDITOR_REFLECTED
	Public/Editing/TWBrushSettings.h
)
