# The Static Mesh collision editor: its toolkit, hull operations, viewport, selection overlay, preview materials, the
# hull list it shares with the level-editor mode, and the scripting entry points that open, close and photograph it.
list(APPEND TW_EDITOR_SOURCES
	Private/StaticMeshEditor/TWStaticMeshEditorToolkit.cpp
	Private/StaticMeshEditor/TWStaticMeshEditorSourceMesh.cpp
	Private/StaticMeshEditor/TWStaticMeshEditorHullState.cpp
	Private/StaticMeshEditor/TWStaticMeshEditorQueries.cpp
	Private/StaticMeshEditor/TWStaticMeshEditorUndo.cpp
	Private/StaticMeshEditor/TWStaticMeshEditorTabs.cpp
	Private/StaticMeshEditor/TWStaticMeshEditorHullOperations.cpp
	Private/StaticMeshEditor/TWStaticMeshHullListSource.cpp
	Private/StaticMeshEditor/TWHullColorEdit.cpp
	Private/StaticMeshEditor/TWTriangleCentroidGrid.cpp
	Private/StaticMeshEditor/TWPaintSampleMapping.cpp
	Private/StaticMeshEditor/STWStaticMeshViewport.cpp
	Private/StaticMeshEditor/TWStaticMeshViewportClient.cpp
	Private/StaticMeshEditor/TWStaticMeshViewportScriptedStroke.cpp
	Private/StaticMeshEditor/TWStaticMeshEditorPainting.cpp
	Private/StaticMeshEditor/TWStaticMeshEditorStrokeProfiling.cpp
	Private/StaticMeshEditor/TWStaticMeshEditorJobs.cpp
	Private/StaticMeshEditor/TWBrushStamp.cpp
	Private/StaticMeshEditor/TWStrokeSummary.cpp
	Private/StaticMeshEditor/TWStrokeProfile.cpp
	Private/Authoring/TWSelectionOverlay.cpp
	Private/Widgets/TWHullListSource.cpp
	Private/Widgets/TWHullListDragDropOp.cpp
	Private/Widgets/TWLockedHullNotification.cpp
	Private/Widgets/STWHullList.cpp
	Private/Widgets/STWHullListCells.cpp
	Private/TWPreviewMaterials.cpp
	Private/Scripting/TWScripting.cpp
	Private/Scripting/TWScriptingEditorLines.cpp
	Private/Scripting/TWScriptingParse.cpp
)
