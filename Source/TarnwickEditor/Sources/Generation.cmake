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
# Mesh components, spatial trees over the plug-in mesh, walkable-clearance sampling and the element budgets.
list(APPEND TW_EDITOR_SOURCES
	Private/Core/Decomposition/TWMeshComponents.cpp
	Private/Core/Decomposition/TWMeshSpatialTrees.cpp
	Private/Core/Queries/TWWalkableClearanceSampling.cpp
	Private/Core/Decomposition/TWCollisionBudgets.cpp
)
# Boundary capping and surface closing by winding field.
list(APPEND TW_EDITOR_SOURCES
	Private/Core/Decomposition/TWBoundaryLoopCapping.cpp
	Private/Core/Decomposition/TWSurfaceClosing.cpp
	Private/Core/Decomposition/TWWindingCache.cpp
)
# The closing step, the thin-paint cover and the orchestrator.
list(APPEND TW_EDITOR_SOURCES
	Private/Core/Decomposition/TWPaintedSurfaceClosing.cpp
	Private/Core/Decomposition/TWThinPaintCover.cpp
	Private/Core/Decomposition/TWGenerateCollision.cpp
)
