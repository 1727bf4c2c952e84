# The benchmark meshes, the golden-output run against the recorded table, and the benchmark commandlet.
list(APPEND TW_EDITOR_SOURCES
	Private/Batch/TWBenchmarkMeshes.cpp
)
