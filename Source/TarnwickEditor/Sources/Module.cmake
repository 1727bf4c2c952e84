# Module object, log categories, console objects, style and the solver binding.
list(APPEND TW_EDITOR_SOURCES
	Private/TarnwickEditorModule.cpp
	Private/TWCancellationToken.cpp
	Private/TWLog.cpp
	Private/TWStyle.cpp
	Private/TWConsoleObjects.cpp
	Private/Scripting/TWConsoleHandlers.cpp
	Private/Core/Decomposition/TWCoACDBinding.cpp
)
