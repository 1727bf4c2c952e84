# Tests of the CoACD and PrimitiveFirst backends, the solver thread budget and the backend and preset catalogue.
list(APPEND TW_EDITOR_TEST_SOURCES
	Core/Decomposition/TWCoACDThreadBudgetTest.cpp
	Core/Decomposition/TWSolverProxyTest.cpp
	Core/Decomposition/TWCoACDBackendTest.cpp
	Core/Decomposition/TWPrimitiveFirstBackendTest.cpp
	Core/Decomposition/TWCoACDGenerationTest.cpp
	Core/Generation/TWBackendCatalogueTest.cpp
)
set_source_files_properties(${CMAKE_CURRENT_SOURCE_DIR}/Core/Decomposition/TWCoACDGenerationTest.cpp PROPERTIES
	COMPILE_DEFINITIONS "TW_CONTENT_DIR=\"${CMAKE_SOURCE_DIR}/Content\"")
