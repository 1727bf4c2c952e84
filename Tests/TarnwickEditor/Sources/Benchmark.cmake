# Tests of the benchmark meshes.
list(APPEND TW_EDITOR_TEST_SOURCES
	Batch/TWBenchmarkMeshesTest.cpp
)
