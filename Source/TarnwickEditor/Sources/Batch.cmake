# Recipes and batch runs: the recipe presets, the recipe runner and batch scheduler, the results CSV, the report
# model, the batch scripting library and the apply-recipe commandlet.
list(APPEND TW_EDITOR_REFLECTED
	Public/Batch/TWRecipeRunner.h
	Public/Batch/TWApplyRecipeCommandlet.h
)
list(APPEND TW_EDITOR_SOURCES
	Private/Recipes/TWCollisionRecipe.cpp
	Private/Batch/TWRecipeRunner.cpp
	Private/Batch/TWRecipeBatch.cpp
	Private/Batch/TWRecipeLaunchOrder.cpp
	Private/Batch/TWRecipeResultsCsv.cpp
	Private/Batch/TWRecipeReport.cpp
	Private/Batch/TWEditorScriptingLibrary.cpp
	Private/Batch/TWApplyRecipeCommandlet.cpp
	Private/Batch/TWCommandLineSwitches.cpp
	Private/Batch/TWRecipeAssetLoad.cpp
)
