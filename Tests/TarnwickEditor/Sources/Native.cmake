# Tests of the Native backend, its clearance path and the protected merge.
list(APPEND TW_EDITOR_TEST_SOURCES
	Core/Decomposition/TWNativeDecompositionTest.cpp
	Core/Decomposition/TWProtectedSpaceTest.cpp
	Core/Decomposition/TWNativeClearanceDecompositionTest.cpp
	Core/Decomposition/TWNativeBackendTest.cpp
)
list(APPEND TW_EDITOR_TEST_DEFINITIONS "TW_CONTENT_DIR=\"${CMAKE_SOURCE_DIR}/Content\"")
