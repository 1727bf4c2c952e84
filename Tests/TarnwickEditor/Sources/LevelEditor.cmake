# The level-editor selection actions: gathering, Open Editor, the generation jobs and the Physics Asset target picker.
list(APPEND TW_EDITOR_TEST_SOURCES
	LevelEditor/TWEditorSelectionActionsTest.cpp
	LevelEditor/TWEditorSelectionJobsTest.cpp
	LevelEditor/TWEditorSelectionTargetPickerTest.cpp
)
# The proof through the tarnwick program: the character, the wall and the Rock placed and selected in a level; the
# palette's Skeletal and Fracture buttons generate one job each and the Editor button opens the three editors.
add_test(NAME tarnwick.LevelSelectionProof
	COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/LevelEditor/LevelSelectionProofTest.sh $<TARGET_FILE:tarnwick> ${CMAKE_SOURCE_DIR}
		${CMAKE_BINARY_DIR}/LevelSelectionProofProject ${CMAKE_BINARY_DIR}/BakedSamplesProject)
set_tests_properties(tarnwick.LevelSelectionProof PROPERTIES PASS_REGULAR_EXPRESSION "LevelSelectionProofTest passed"
	FIXTURES_REQUIRED BakedSamples)
