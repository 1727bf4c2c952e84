list(APPEND TW_EDITOR_TEST_SOURCES
	Authoring/TWSelectionOverlayTest.cpp
	StaticMeshEditor/TWPaintSampleMappingTest.cpp
	StaticMeshEditor/TWPreviewMaterialsTest.cpp
	StaticMeshEditor/TWStaticMeshEditorToolkitTest.cpp
)
list(APPEND TW_EDITOR_TEST_SOURCES StaticMeshEditor/TWStaticMeshEditorScreenshotTest.cpp)
# The screenshot is compared with a reference picture through the Slate tests' helper.
set_source_files_properties(StaticMeshEditor/TWStaticMeshEditorScreenshotTest.cpp PROPERTIES
	INCLUDE_DIRECTORIES "${CMAKE_SOURCE_DIR}/Tests/Slate")
# The editor opened and photographed from the command line, in a scratch project with the Rock sample.
add_test(NAME tarnwick.StaticMeshEditorProof
	COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/StaticMeshEditor/StaticMeshEditorProofTest.sh $<TARGET_FILE:tarnwick> ${CMAKE_SOURCE_DIR}
		${CMAKE_BINARY_DIR}/StaticMeshEditorScratchProject)
