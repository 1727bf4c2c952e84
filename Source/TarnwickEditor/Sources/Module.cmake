# Module object, log categories, console objects, style, command sets, menus, customizations, the solver binding
# and the registries of open editors.
list(APPEND TW_EDITOR_SOURCES
	Private/TarnwickEditorModule.cpp
	Private/TWCancellationToken.cpp
	Private/TWLog.cpp
	Private/TWStyle.cpp
	Private/TWConsoleObjects.cpp
	Private/Commands/TWCommands.cpp
	Private/ContextEditor/TWContextCommands.cpp
	Private/ContextEditor/TWContextEditorToolkit.cpp
	Private/ContextEditor/TWContextEditorRegions.cpp
	Private/ContextEditor/TWContextEditorTabs.cpp
	Private/ContextEditor/TWContextRegionOperations.cpp
	Private/ContextEditor/TWContextEditorCommandBindings.cpp
	Private/ContextEditor/TWContextEditorPainting.cpp
	Private/ContextEditor/TWContextHullPaintChange.cpp
	Private/ContextEditor/TWContextEditorFit.cpp
	Private/ContextEditor/TWContextEditorOverlays.cpp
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
	Private/Jobs/TWContextGeneration.cpp
	Private/Core/Decomposition/TWCoACDBinding.cpp
	Private/Customizations/TWBackendPickerMenu.cpp
	Private/Customizations/TWDecompositionCustomization.cpp
	Private/Customizations/TWDetailCustomizations.cpp
	Private/Customizations/TWSettingsCustomization.cpp
	Private/LevelEditor/TWEditorSelectionActions.cpp
	Private/LevelEditor/TWEditorSelectionJobs.cpp
	Private/LevelEditor/TWEditorSelectionTargetPicker.cpp
	Private/Menus/TWMenus.cpp
	Private/Menus/TWAssetTypeActions.cpp
	Private/Menus/TWMenuRecipeRuns.cpp
	Private/Menus/TWMenuCollisionFiles.cpp
	Private/Batch/TWRecipeReportWindow.cpp
	Private/Scripting/TWConsoleHandlers.cpp
	Private/Scripting/TWEditorUILibrary.cpp
	Private/Scripting/TWEditorUILibraryContext.cpp
	Private/Scripting/TWEditorUILibraryMode.cpp
	Private/Scripting/TWEditorUILibraryStaticMesh.cpp
	Private/Scripting/TWEditorVerbs.cpp
)
list(APPEND TW_EDITOR_REFLECTED
	Public/Scripting/TWEditorUILibrary.h
)
# The solver module's class is only declared to this module (it is loaded by name, never linked), so the
# sanitizer's dynamic type check of the binding's cast would need type information that is not there to link.
if(TW_SANITIZE STREQUAL "address")
	set_source_files_properties(Private/Core/Decomposition/TWCoACDBinding.cpp PROPERTIES COMPILE_OPTIONS -fno-sanitize=vptr)
endif()
