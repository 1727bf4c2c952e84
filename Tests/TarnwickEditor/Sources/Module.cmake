list(APPEND TW_EDITOR_TEST_SOURCES
	TWCancellationTokenTest.cpp
	TWConsoleObjectsTest.cpp
	TWStyleTest.cpp
	TarnwickEditorModuleTest.cpp
	Core/Decomposition/TWCoACDBindingTest.cpp
)
