# The skeletal and fracture context editor: regions, region operations, the frame and its console commands.
list(APPEND TW_EDITOR_TEST_SOURCES
	ContextEditor/TWContextEditorRegionsTest.cpp
	ContextEditor/TWContextEditorPaintingTest.cpp
	ContextEditor/TWContextPaintOutlineTest.cpp
	ContextEditor/TWContextRegionOperationsTest.cpp
	ContextEditor/TWContextEditorWindowTest.cpp
	ContextEditor/TWContextViewportInputTest.cpp
	ContextEditor/TWContextEditorImportedPickTest.cpp
	ContextEditor/TWContextRegionFitTest.cpp
	ContextEditor/TWContextEditorBakeTest.cpp
	ContextEditor/TWContextEditorTreeTest.cpp
)
# The fixtures saved by their commandlet, opened and photographed through the tarnwick program.
add_test(NAME tarnwick.ContextEditorScreenshots
	COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/ContextEditor/ContextEditorScreenshotTest.sh $<TARGET_FILE:tarnwick> ${CMAKE_SOURCE_DIR}
		${CMAKE_BINARY_DIR}/ContextEditorScratchProject)
set_tests_properties(tarnwick.ContextEditorScreenshots PROPERTIES PASS_REGULAR_EXPRESSION "PASSED")
# A stroke across the character's arm and its fit, played as user input into the tarnwick program.
add_test(NAME tarnwick.ContextEditorFitProof
	COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/ContextEditor/ContextEditorFitProofTest.sh $<TARGET_FILE:tarnwick> ${CMAKE_SOURCE_DIR}
		${CMAKE_BINARY_DIR}/ContextEditorFitProofProject)
set_tests_properties(tarnwick.ContextEditorFitProof PROPERTIES PASS_REGULAR_EXPRESSION "PASSED")
# Generate, Bake and Save Recipe As on the character and the wall, played as user input into the tarnwick program.
add_test(NAME tarnwick.ContextEditorBakeProof
	COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/ContextEditor/ContextEditorBakeProofTest.sh $<TARGET_FILE:tarnwick> ${CMAKE_SOURCE_DIR}
		${CMAKE_BINARY_DIR}/ContextEditorBakeProofProject)
set_tests_properties(tarnwick.ContextEditorBakeProof PROPERTIES PASS_REGULAR_EXPRESSION "PASSED")
