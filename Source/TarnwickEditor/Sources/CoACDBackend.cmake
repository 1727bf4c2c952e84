# The CoACD backend's run: the shared solver thread budget, the parallel-for lent to the solver, the proxy of a dense
# mesh, solver messages and the output hash.
list(APPEND TW_EDITOR_SOURCES
	Private/Core/Decomposition/TWCoACDThreadBudget.cpp
	Private/Core/Decomposition/TWParallelWork.cpp
	Private/Core/Decomposition/TWSolverProxy.cpp
	Private/Core/Decomposition/TWSolverMessages.cpp
	Private/Core/Decomposition/TWShapeHash.cpp
)
