# The level editor's selection actions and jobs.
list(APPEND TW_EDITOR_SOURCES
	Private/LevelEditor/TWEditorSelectionActions.cpp
	Private/LevelEditor/TWEditorSelectionJobs.cpp
	Private/LevelEditor/TWEditorSelectionTargetPicker.cpp
)
