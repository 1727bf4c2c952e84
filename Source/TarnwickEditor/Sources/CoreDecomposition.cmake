# Collision generation: the backend interface, registry, catalogue and presets, the backends and the orchestrator.
list(APPEND TW_EDITOR_SOURCES
	Private/Core/Decomposition/TWDecompositionPresets.cpp
	Private/Core/Decomposition/TWCoACDThreadBudget.cpp
	Private/Core/Decomposition/TWParallelWork.cpp
	Private/Core/Decomposition/TWSolverProxy.cpp
	Private/Core/Decomposition/TWSolverMessages.cpp
	Private/Core/Decomposition/TWShapeHash.cpp
	Private/Core/Decomposition/TWDecompositionBackendRegistry.cpp
	Private/Core/Decomposition/TWCoACDBackend.cpp
	Private/Core/Decomposition/TWNativeBackend.cpp
	Private/Core/Decomposition/TWPrimitiveDecomposition.cpp
	Private/Core/Decomposition/TWPrimitivesBackend.cpp
	Private/Core/Decomposition/TWPrimitiveFirstBackend.cpp
	Private/Core/Decomposition/TWCollisionBudgets.cpp
	Private/Core/Decomposition/TWBoundaryLoopCapping.cpp
	Private/Core/Decomposition/TWSurfaceClosing.cpp
	Private/Core/Decomposition/TWWindingCache.cpp
	Private/Core/Decomposition/TWPaintCoverage.cpp
	Private/Core/Decomposition/TWPaintedSurfaceClosing.cpp
	Private/Core/Decomposition/TWThinPaintCover.cpp
	Private/Core/Decomposition/TWGenerateCollision.cpp
	Private/Core/Decomposition/TWCoACDBinding.cpp
	Private/Core/Decomposition/TWNativeDecomposition.cpp
	Private/Core/Decomposition/TWProtectedSpace.cpp
	Private/Core/Decomposition/TWNativeClearanceDecomposition.cpp
)
# The solver module's class is only declared to this module (it is loaded by name, never linked), so the
# sanitizer's dynamic type check of the binding's cast would need type information that is not there to link.
if(TW_SANITIZE STREQUAL "address")
	set_source_files_properties(Private/Core/Decomposition/TWCoACDBinding.cpp PROPERTIES COMPILE_OPTIONS -fno-sanitize=vptr)
endif()
