# Tests of the CoACD and PrimitiveFirst backends, the solver thread budget and the backend and preset catalogue.
list(APPEND TW_EDITOR_TEST_SOURCES
	Core/Decomposition/TWCoACDThreadBudgetTest.cpp
	Core/Decomposition/TWSolverProxyTest.cpp
	Core/Decomposition/TWCoACDBackendTest.cpp
	Core/Decomposition/TWPrimitiveFirstBackendTest.cpp
	Core/Decomposition/TWCoACDGenerationTest.cpp
	Core/Generation/TWBackendCatalogueTest.cpp
)
list(APPEND TW_EDITOR_TEST_DEFINITIONS "TW_CONTENT_DIR=\"${CMAKE_SOURCE_DIR}/Content\"")
