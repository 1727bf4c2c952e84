# The skeletal and fracture context editor: regions, region operations, the frame and its console commands.
list(APPEND TW_EDITOR_TEST_SOURCES
	ContextEditor/TWContextEditorRegionsTest.cpp
	ContextEditor/TWContextRegionOperationsTest.cpp
)
