# Tests of the collision generation pipeline: result helpers, backend registry and backends.
list(APPEND TW_EDITOR_TEST_SOURCES
	Core/Decomposition/TWDecompositionBackendRegistryTest.cpp
	Core/Decomposition/TWPrimitivesBackendTest.cpp
	Core/Geometry/TWMeshComponentsTest.cpp
	Core/Decomposition/TWWalkableClearanceSamplingTest.cpp
	Core/Decomposition/TWCollisionBudgetsTest.cpp
	Core/Decomposition/TWBoundaryLoopCappingTest.cpp
	Core/Decomposition/TWSurfaceClosingTest.cpp
	Core/Decomposition/TWPaintCoverageTest.cpp
	Core/Decomposition/TWWindingCacheTest.cpp
	Core/Decomposition/TWThinPaintCoverTest.cpp
	Core/Decomposition/TWGenerateCollisionTest.cpp
	Core/Decomposition/TWUserMeshGenerationTest.cpp
	Core/Decomposition/TWCollisionCoverageTest.cpp
)
# The backends' tests decompose the sample meshes of Content/, the coverage and sample content tests also the
# non-manifold meshes of Core/Decomposition/Fixtures.
list(APPEND TW_EDITOR_TEST_DEFINITIONS "TW_CONTENT_DIR=\"${CMAKE_SOURCE_DIR}/Content\""
	"TW_DECOMPOSITION_FIXTURES_DIR=\"${CMAKE_CURRENT_SOURCE_DIR}/Core/Decomposition/Fixtures\"")
