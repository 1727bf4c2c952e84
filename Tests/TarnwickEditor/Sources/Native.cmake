# Tests of the Native backend, its clearance path and the protected merge.
list(APPEND TW_EDITOR_TEST_SOURCES
	Core/Decomposition/TWNativeDecompositionTest.cpp
	Core/Decomposition/TWProtectedSpaceTest.cpp
	Core/Decomposition/TWNativeClearanceDecompositionTest.cpp
	Core/Decomposition/TWNativeBackendTest.cpp
)
set_source_files_properties(Core/Decomposition/TWNativeBackendTest.cpp PROPERTIES
	COMPILE_DEFINITIONS "TW_CONTENT_DIR=\"${CMAKE_SOURCE_DIR}/Content\"")
