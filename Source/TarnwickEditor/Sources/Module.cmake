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
	Private/ContextGeneration/TWContextGeneration.cpp
	Private/Core/Decomposition/TWCoACDBinding.cpp
	Private/Customizations/TWDecompositionCustomization.cpp
	Private/Customizations/TWDetailCustomizations.cpp
	Private/Customizations/TWSettingsCustomization.cpp
	Private/LevelEditor/TWEditorSelectionActions.cpp
	Private/Menus/TWMenus.cpp
	Private/Scripting/TWConsoleHandlers.cpp
	Private/Scripting/TWEditorUILibrary.cpp
	Private/StaticMeshEditor/TWStaticMeshEditorToolkit.cpp
)
list(APPEND TW_EDITOR_REFLECTED
	Public/Scripting/TWEditorUILibrary.h
)
