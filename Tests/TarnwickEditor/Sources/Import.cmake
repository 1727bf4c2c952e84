# Collision import and export through FBX files, and the file names of a batch export. The tests read the written
# files back with assimp directly, as an independent reader.
list(APPEND TW_EDITOR_TEST_SOURCES
	Import/TWExportFileNamesTest.cpp
	Import/TWUCXImportTest.cpp
	Import/TWUCXExportTest.cpp
	Import/TWUCXLibraryTest.cpp
)
list(APPEND TW_EDITOR_TEST_DEFINITIONS "TW_IMPORT_FIXTURES_DIR=\"${CMAKE_CURRENT_SOURCE_DIR}/Import/Fixtures\""
	"TW_CONTENT_DIR=\"${CMAKE_SOURCE_DIR}/Content\"")
find_package(assimp REQUIRED)
target_link_libraries(TarnwickEditorTests PRIVATE FBX assimp::assimp)
# The damaged-file tests share the FBX tests' leak suppression for assimp's own parser.
target_include_directories(TarnwickEditorTests PRIVATE ${CMAKE_SOURCE_DIR}/Tests/FBX)
