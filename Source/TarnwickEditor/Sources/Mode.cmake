# The level-editor mode: its hull operations, undo records, authoring tool, tool builder, mode and toolkit.
list(APPEND TW_EDITOR_REFLECTED
	Public/Mode/TWMeshAuthoringTool.h
	Public/Mode/TWEdMode.h
)
list(APPEND TW_EDITOR_SOURCES
	Private/Mode/TWModeHullOperations.cpp
	Private/Mode/TWModeHullChange.cpp
	Private/Mode/TWMeshAuthoringTool.cpp
	Private/Mode/TWMeshAuthoringToolEdits.cpp
	Private/Mode/TWMeshAuthoringToolInput.cpp
	Private/Mode/TWMeshAuthoringToolJobs.cpp
	Private/Mode/TWMeshAuthoringToolDrawing.cpp
	Private/Mode/TWMeshAuthoringToolBuilder.cpp
	Private/Mode/TWEdMode.cpp
	Private/Mode/TWModeToolkit.cpp
	Private/Mode/TWModeHullListSource.cpp
)
