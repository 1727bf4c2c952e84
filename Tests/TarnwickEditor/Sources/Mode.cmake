# The level-editor mode: hull operations, undo records, the authoring tool and the mode.
list(APPEND TW_EDITOR_TEST_SOURCES
	Mode/TWModeHullOperationsTest.cpp
)
list(APPEND TW_EDITOR_TEST_SOURCES
	Mode/TWMeshAuthoringToolTest.cpp
)
