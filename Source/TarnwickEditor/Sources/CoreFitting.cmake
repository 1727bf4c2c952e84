# Single-shape fitting (box, sphere, capsule, cylinder, convex within a vertex budget) and its geometry kernels.
list(APPEND TW_EDITOR_SOURCES
	Private/Core/Fitting/TWFittingKernels.cpp
	Private/Core/Fitting/TWBoxOrientation.cpp
	Private/Core/Fitting/TWAxialFit.cpp
	Private/Core/Fitting/TWConvexHullFit.cpp
	Private/Core/Fitting/TWShapeFitting.cpp
	Private/Core/Fitting/TWContainedShapeFitting.cpp
)
