# The level-editor mode: its authoring tool, tool builder, undo records, mode and toolkit.
list(APPEND TW_EDITOR_REFLECTED
	Public/Mode/TWMeshAuthoringTool.h
	Public/Mode/TWEdMode.h
	Public/Mode/TWModeOperation.h
	Public/Mode/TWModeToolProperties.h
	Public/Mode/TWMeshAuthoringToolBuilder.h
)
list(APPEND TW_EDITOR_SOURCES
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
	Private/Mode/TWModeToolProperties.cpp
)
