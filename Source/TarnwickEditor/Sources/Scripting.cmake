# Editor scripting and console: the UI library, verbs, parsing, records and the console objects.
list(APPEND TW_EDITOR_REFLECTED
	Public/Scripting/TWEditorUILibrary.h
	Public/Scripting/Records/TWEditorActions.h
	Public/Scripting/Records/TWEditorStates.h
	Public/Scripting/Records/TWPaintStrokeStats.h
)
list(APPEND TW_EDITOR_SOURCES
	Private/Scripting/TWConsoleObjects.cpp
	Private/Scripting/TWConsoleHandlers.cpp
	Private/Scripting/TWEditorUILibrary.cpp
	Private/Scripting/TWEditorUILibraryContext.cpp
	Private/Scripting/TWEditorUILibraryMode.cpp
	Private/Scripting/TWEditorUILibraryStaticMesh.cpp
	Private/Scripting/TWEditorVerbs.cpp
	Private/Scripting/TWScripting.cpp
	Private/Scripting/TWScriptingEditorLines.cpp
	Private/Scripting/TWScriptingParse.cpp
)
