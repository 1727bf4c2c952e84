# Tests of the collision generation pipeline: result helpers, backend registry and backends.
list(APPEND TW_EDITOR_TEST_SOURCES
	Core/Decomposition/TWDecompositionBackendRegistryTest.cpp
	Core/Decomposition/TWPrimitivesBackendTest.cpp
)
