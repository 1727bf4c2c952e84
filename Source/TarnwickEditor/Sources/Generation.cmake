# Collision generation: the result's helpers, the backend interface and registry, and the backends.
list(APPEND TW_EDITOR_SOURCES
	Private/Core/Generation/TWCollisionResult.cpp
	Private/Core/Decomposition/TWDecompositionBackendRegistry.cpp
	Private/Core/Decomposition/TWCoACDBackend.cpp
	Private/Core/Decomposition/TWNativeBackend.cpp
	Private/Core/Decomposition/TWPrimitiveDecomposition.cpp
	Private/Core/Decomposition/TWPrimitivesBackend.cpp
	Private/Core/Decomposition/TWPrimitiveFirstBackend.cpp
)
