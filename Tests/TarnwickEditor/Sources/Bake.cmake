# Tests of the shape conversion and the bake service.
list(APPEND TW_EDITOR_TEST_SOURCES
	Core/Bake/TWShapeConversionTest.cpp
	Core/Bake/TWBakeServiceTest.cpp
)
