# The Static Mesh collision editor: its toolkit, viewport, selection overlay, preview materials and the scripting
# entry points that open, close and photograph it.
list(APPEND TW_EDITOR_SOURCES
	Private/StaticMeshEditor/TWStaticMeshEditorToolkit.cpp
	Private/StaticMeshEditor/TWStaticMeshEditorSourceMesh.cpp
	Private/StaticMeshEditor/TWStaticMeshEditorHullState.cpp
	Private/StaticMeshEditor/TWStaticMeshEditorQueries.cpp
	Private/StaticMeshEditor/TWStaticMeshEditorUndo.cpp
	Private/StaticMeshEditor/TWStaticMeshEditorTabs.cpp
	Private/StaticMeshEditor/TWTriangleCentroidGrid.cpp
	Private/StaticMeshEditor/TWPaintSampleMapping.cpp
	Private/StaticMeshEditor/STWStaticMeshViewport.cpp
	Private/StaticMeshEditor/TWStaticMeshViewportClient.cpp
	Private/Authoring/TWSelectionOverlay.cpp
	Private/TWPreviewMaterials.cpp
	Private/Scripting/TWScripting.cpp
)
