# The editing core that the Static Mesh editor, the level-editor mode's tool and the context editor share: the
# authoring mesh and its look-ups, brush settings, brush stamps and the centroid grid they query, box and lasso
# drags, screen-polygon and attribute picks, selection edits, where painted ids lie, one hull's fit and the hull
# rules, hull copies, merge, split, mirror hulls and their matches, the mode's hull operations, its job body, hull
# previews and mesh-space rays, the context editor's logic, hull warnings and the plug-in's triangle normal; an
# editor's hull editing state, its source mesh with the queries built on it, and its QA results; the context editor's
# regions, previews, background work and open stroke.
list(APPEND TW_EDITOR_SOURCES
	Private/Editing/TWBrushSettings.cpp
	Private/Editing/TWBrushStamp.cpp
	Private/Editing/TWContextEditorLogic.cpp
	Private/Editing/TWContextPreviewState.cpp
	Private/Editing/TWContextRegion.cpp
	Private/Editing/TWContextRegionState.cpp
	Private/Editing/TWEditorSourceMesh.cpp
	Private/Editing/TWHullCopy.cpp
	Private/Editing/TWHullEditingState.cpp
	Private/Editing/TWHullFit.cpp
	Private/Editing/TWHullMergeSplit.cpp
	Private/Editing/TWHullPreviews.cpp
	Private/Editing/TWHullRules.cpp
	Private/Editing/TWHullVisibility.cpp
	Private/Editing/TWMeshSpaceRay.cpp
	Private/Editing/TWMirrorMatching.cpp
	Private/Editing/TWModeHullOperations.cpp
	Private/Editing/TWPaintedTriangles.cpp
	Private/Editing/TWScreenPolygonDrag.cpp
	Private/Editing/TWScreenPolygonIndex.cpp
	Private/Editing/TWScreenPolygonPick.cpp
	Private/Editing/TWSelectionEditChange.cpp
	Private/Editing/TWStrokeEndChange.cpp
	Private/Editing/TWStrokeSummary.cpp
	Private/Editing/TWToolJob.cpp
	Private/Editing/TWTriangleCentroidGrid.cpp
	Private/Editing/TWTriangleSelection.cpp
)
# The brush settings the three editors read from their property holders.
list(APPEND TW_EDITOR_REFLECTED
	Public/Editing/TWBrushSettings.h
)
