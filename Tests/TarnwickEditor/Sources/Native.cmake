# Tests of the Native backend, its clearance path and the protected merge.
list(APPEND TW_EDITOR_TEST_SOURCES
	Core/Decomposition/TWNativeDecompositionTest.cpp
	Core/Decomposition/TWProtectedSpaceTest.cpp
	Core/Decomposition/TWNativeClearanceDecompositionTest.cpp
)
