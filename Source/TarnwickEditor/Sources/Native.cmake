# The Native backend: the engine's convex decomposition as a backend, its clearance-protected path and the merge that
# keeps protected space free.
list(APPEND TW_EDITOR_SOURCES
	Private/Core/Decomposition/TWNativeDecomposition.cpp
	Private/Core/Decomposition/TWProtectedSpace.cpp
	Private/Core/Decomposition/TWNativeClearanceDecomposition.cpp
	Private/Core/Queries/TWWalkableClearanceSpheres.cpp
)
