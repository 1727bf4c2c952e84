# Tests of the benchmark meshes.
list(APPEND TW_EDITOR_TEST_SOURCES
	Batch/TWBenchmarkMeshesTest.cpp
	Batch/TWGoldenOutputTest.cpp
)
# The quick golden subset: these cases must match the table this build has recorded.
add_test(NAME tarnwick.GoldenSubsetMatchesTheRecordedTable
	COMMAND tarnwick ${CMAKE_SOURCE_DIR} -run=TWBenchmark -GoldenHashes -Meshes=Cube,Chair -Presets=Draft
	-Output=${CMAKE_BINARY_DIR}/Saved/GoldenSubset)
