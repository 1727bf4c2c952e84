# The level-editor mode: hull operations, undo records, the authoring tool and the mode.
list(APPEND TW_EDITOR_TEST_SOURCES
	Editing/TWModeHullOperationsTest.cpp
)
list(APPEND TW_EDITOR_TEST_SOURCES
	Mode/TWMeshAuthoringToolTest.cpp
)
# The mode proof: on the Stair after the Prop recipe, an input script paints and fits two hulls in the level editor,
# merges them from the hull list's menu, undoes the merge and accepts; the tool started again shows the stored hulls.
add_test(NAME tarnwick.ModeProof
	COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/Mode/ModeProofTest.sh $<TARGET_FILE:tarnwick> ${CMAKE_SOURCE_DIR}
		${CMAKE_BINARY_DIR}/ModeProofScratchProject)
