# The editing core: one table of cases for the core itself and one run against each editor's adapter.
list(APPEND TW_EDITOR_TEST_SOURCES
	Editing/TWBrushSettingsTest.cpp
	Editing/TWBrushStampTest.cpp
	Editing/TWContextEditingStateTest.cpp
	Editing/TWEditingCoreTest.cpp
	Editing/TWEditorEditingStateTest.cpp
	Editing/TWHullMergeSplitTest.cpp
	Editing/TWMeshSpaceRayTest.cpp
	Editing/TWMirrorMatchingTest.cpp
	Editing/TWPaintedTrianglesTest.cpp
	Editing/TWScreenPolygonDragTest.cpp
	Editing/TWScreenPolygonIndexTest.cpp
	Editing/TWSelectionEditChangeTest.cpp
	Editing/TWTriangleSelectionTest.cpp
)
# The small source files the pick table imports through the engine's importer.
list(APPEND TW_EDITOR_TEST_DEFINITIONS "TW_EDITING_FIXTURES_DIR=\"${CMAKE_CURRENT_SOURCE_DIR}/Editing/Fixtures\"")
