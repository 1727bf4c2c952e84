# The editors' panels at the default window size: what the mode's and the editors' panels draw, tooltips, and the
# statuses and replies of their actions.
list(APPEND TW_EDITOR_TEST_SOURCES
	Mode/TWModePanelTest.cpp
)
list(APPEND TW_EDITOR_TEST_SOURCES
	ContextEditor/TWContextEditorStatusTest.cpp
	StaticMeshEditor/TWStaticMeshEditorPanelLayoutTest.cpp
)
# A refused Bake through the console verb and through Python, as a user types them into the tarnwick program.
add_test(NAME tarnwick.ContextEditorRefusalProof
	COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/ContextEditor/ContextEditorRefusalProofTest.sh $<TARGET_FILE:tarnwick>
		${CMAKE_SOURCE_DIR} ${CMAKE_BINARY_DIR}/ContextEditorRefusalProofProject)
set_tests_properties(tarnwick.ContextEditorRefusalProof PROPERTIES PASS_REGULAR_EXPRESSION "PASSED")
