# The benchmark meshes, the golden-output run against the recorded table, and the benchmark commandlet.
list(APPEND TW_EDITOR_REFLECTED
	Public/Batch/TWBenchmarkCommandlet.h
)
list(APPEND TW_EDITOR_SOURCES
	Private/Batch/TWBenchmarkMeshes.cpp
	Private/Batch/TWGoldenCase.cpp
	Private/Batch/TWGoldenSolve.cpp
	Private/Batch/TWGoldenTable.cpp
	Private/Batch/TWGoldenCsv.cpp
	Private/Batch/TWGoldenOutput.cpp
	Private/Batch/TWBenchmarkCommandlet.cpp
)
