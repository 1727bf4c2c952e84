# Settings, recipe, skeletal, editor and scripting records, details proxies, asset editors and mode property sets.
list(APPEND TW_EDITOR_TEST_SOURCES
	Settings/TWSettingsTest.cpp
	Recipes/TWCollisionRecipeTest.cpp
	Skeletal/TWSkeletalRecordsTest.cpp
	Editing/TWContextEditorLogicTest.cpp
	Editor/TWHullDetailsTest.cpp
	Editor/TWAssetEditorsTest.cpp
	Editor/TWEditorRecordsTest.cpp
	Mode/TWModeToolPropertiesTest.cpp
)
