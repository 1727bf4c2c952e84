# Tests of the collision queries.
list(APPEND TW_EDITOR_TEST_SOURCES
	Core/Queries/TWTriangleTreeTest.cpp
	Core/Queries/TWPreparedShapeTest.cpp
	Core/Queries/TWQualityMetricsTest.cpp
	Core/Queries/TWWalkableClearanceTest.cpp
	Core/Queries/TWWalkableFacesMeshTest.cpp
)
# The walkable preview's automation test, run inside the tarnwick host.
tw_automation_test(Tarnwick.Authoring.WalkablePreviewFaces)
