list(APPEND TW_EDITOR_TEST_SOURCES
	Core/Geometry/TWMeshTest.cpp
)
