# Recipes and batch runs: the recipe presets, the results CSV and the report model.
list(APPEND TW_EDITOR_SOURCES
	Private/Recipes/TWCollisionRecipe.cpp
	Private/Batch/TWRecipeResultsCsv.cpp
	Private/Batch/TWRecipeReport.cpp
)
