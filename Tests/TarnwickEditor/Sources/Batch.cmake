# Tests of the recipe presets, the recipe runner and batch scheduler, the results CSV, the report model, the batch
# scripting library and the apply-recipe commandlet.
list(APPEND TW_EDITOR_TEST_SOURCES
	Recipes/TWCollisionRecipePresetsTest.cpp
	Batch/TWRecipeRunnerTest.cpp
	Batch/TWRecipeBatchTest.cpp
	Batch/TWRecipeBatchTasksTest.cpp
	Batch/TWRecipeLaunchOrderTest.cpp
	Batch/TWRecipeResultsCsvTest.cpp
	Batch/TWRecipeReportTest.cpp
	Batch/TWEditorScriptingLibraryTest.cpp
	Batch/TWApplyRecipeCommandletTest.cpp
	Batch/TWSampleContentTest.cpp
	Batch/TWCommandLineSwitchesTest.cpp
)
# The batch tasks tests import the sample meshes of Content/.
list(APPEND TW_EDITOR_TEST_DEFINITIONS "TW_CONTENT_DIR=\"${CMAKE_SOURCE_DIR}/Content\"")
# The commandlet through the tarnwick program, on samples imported into a scratch project.
add_test(NAME tarnwick.ApplyRecipeCommandlet
	COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/Batch/ApplyRecipeCommandletTest.sh $<TARGET_FILE:tarnwick> ${CMAKE_SOURCE_DIR}
		${CMAKE_BINARY_DIR}/RecipeScratchProject)
# Damaged recipes and wrong command lines of the batch commandlets, through the tarnwick program.
add_test(NAME tarnwick.BadCommandLinesAreRefusedBeforeWork
	COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/Batch/BadCommandLineTest.sh $<TARGET_FILE:tarnwick> ${CMAKE_SOURCE_DIR}
		${CMAKE_BINARY_DIR}/BadCommandLineScratchProject)
# Every kind of damaged package, each in a file of its own in a project's Content: the program starts, opens an editor
# and batches the good meshes, with the errors of each damaged file.
add_test(NAME tarnwick.DamagedContentNeverStopsTheEditor
	COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/Batch/DamagedContentTest.sh $<TARGET_FILE:tarnwick> ${CMAKE_SOURCE_DIR}
		${CMAKE_BINARY_DIR}/DamagedContentScratchProject)
