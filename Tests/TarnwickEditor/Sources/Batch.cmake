# Tests of the recipe presets, the results CSV and the report model.
list(APPEND TW_EDITOR_TEST_SOURCES
	Recipes/TWCollisionRecipePresetsTest.cpp
	Batch/TWRecipeResultsCsvTest.cpp
	Batch/TWRecipeReportTest.cpp
)
