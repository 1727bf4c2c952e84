# The context editor for Skeletal Meshes and Geometry Collections: toolkit, viewport, regions, fits and bakes.
list(APPEND TW_EDITOR_SOURCES
	Private/ContextEditor/TWContextCommands.cpp
	Private/ContextEditor/TWContextEditorToolkit.cpp
	Private/ContextEditor/TWContextEditorRegions.cpp
	Private/ContextEditor/TWContextEditorTabs.cpp
	Private/ContextEditor/TWContextRegionOperations.cpp
	Private/ContextEditor/TWContextHullPaintChange.cpp
	Private/ContextEditor/TWContextEditorCommandBindings.cpp
	Private/ContextEditor/TWContextEditorPainting.cpp
	Private/ContextEditor/TWContextEditorFit.cpp
	Private/ContextEditor/TWContextEditorOverlays.cpp
	Private/ContextEditor/TWContextPaintOutline.cpp
	Private/ContextEditor/TWSortedIdFlips.cpp
	Private/ContextEditor/TWContextEditorBake.cpp
	Private/ContextEditor/TWContextEditorGenerate.cpp
	Private/ContextEditor/TWContextEditorMirror.cpp
	Private/ContextEditor/TWContextEditorRecipe.cpp
	Private/ContextEditor/TWContextEditorTree.cpp
	Private/ContextEditor/TWContextEditorDetails.cpp
	Private/ContextEditor/TWContextJointMenu.cpp
	Private/ContextEditor/STWContextViewport.cpp
	Private/ContextEditor/TWContextViewportClient.cpp
	Private/ContextEditor/TWContextSelectionTool.cpp
	Private/ContextEditor/TWContextAssetEditor.cpp
)
