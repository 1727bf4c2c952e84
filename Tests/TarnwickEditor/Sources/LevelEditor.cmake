# The level-editor selection actions: gathering, Open Editor, the generation jobs and the Physics Asset target picker.
list(APPEND TW_EDITOR_TEST_SOURCES
	LevelEditor/TWEditorSelectionActionsTest.cpp
	LevelEditor/TWEditorSelectionJobsTest.cpp
	LevelEditor/TWEditorSelectionTargetPickerTest.cpp
)
