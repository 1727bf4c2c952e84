# The Static Mesh collision editor: its toolkit, hull operations and their undo records, viewport, selection overlay,
# preview materials, the hull list it shares with the level-editor mode, and the scripting entry points that open,
# close and photograph it.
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
	Private/StaticMeshEditor/TWPaintSampleMapping.cpp
	Private/StaticMeshEditor/STWStaticMeshViewport.cpp
	Private/StaticMeshEditor/TWStaticMeshViewportClient.cpp
	Private/StaticMeshEditor/TWStaticMeshViewportScriptedStroke.cpp
	Private/StaticMeshEditor/TWStaticMeshEditorPainting.cpp
	Private/StaticMeshEditor/TWStaticMeshEditorStrokeProfiling.cpp
	Private/StaticMeshEditor/TWStaticMeshEditorJobs.cpp
	Private/StaticMeshEditor/TWHullFitJob.cpp
	Private/StaticMeshEditor/TWStaticMeshEditorTick.cpp
	Private/StaticMeshEditor/TWStaticMeshEditorPreviews.cpp
	Private/StaticMeshEditor/TWStaticMeshEditorDrawing.cpp
	Private/StaticMeshEditor/TWStaticMeshEditorBake.cpp
	Private/StaticMeshEditor/TWStaticMeshEditorCommands.cpp
	Private/StaticMeshEditor/TWStaticMeshEditorQA.cpp
	Private/StaticMeshEditor/TWStaticMeshEditorSelectionEdits.cpp
	Private/StaticMeshEditor/TWStaticMeshEditorMergeSplit.cpp
	Private/StaticMeshEditor/TWStaticMeshEditorMirror.cpp
	Private/StaticMeshEditor/TWStaticMeshEditorMenus.cpp
	Private/StaticMeshEditor/TWStaticMeshEditorBanners.cpp
	Private/StaticMeshEditor/TWStaticMeshEditorStats.cpp
	Private/StaticMeshEditor/TWEditorStats.cpp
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
	Private/Authoring/TWHullPaintChange.cpp
	Private/Authoring/TWHullListChange.cpp
)
