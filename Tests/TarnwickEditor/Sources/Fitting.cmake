list(APPEND TW_EDITOR_TEST_SOURCES
	Core/Fitting/TWFittingTestUtils.cpp
	Core/Fitting/TWFittingKernelsTest.cpp
	Core/Fitting/TWBoxOrientationTest.cpp
	Core/Fitting/TWAxialFitTest.cpp
	Core/Fitting/TWConvexHullFitTest.cpp
	Core/Fitting/TWShapeFittingTest.cpp
	Core/Fitting/TWContainedShapeFittingTest.cpp
)
