# Batch runs and commandlets: recipe runner and scheduler, results CSV, report, benchmark and golden output,
# test fixtures.
list(APPEND TW_EDITOR_REFLECTED
	Public/Batch/TWRecipeRunner.h
	Public/Batch/TWApplyRecipeCommandlet.h
	Public/Batch/TWBenchmarkCommandlet.h
	Public/Batch/TWValidateCharactersCommandlet.h
	Public/Batch/TWCreateFixturesCommandlet.h
)
list(APPEND TW_EDITOR_SOURCES
	Private/Batch/TWRecipeRunner.cpp
	Private/Batch/TWRecipeBatch.cpp
	Private/Batch/TWRecipeLaunchOrder.cpp
	Private/Batch/TWRecipeResultsCsv.cpp
	Private/Batch/TWRecipeReport.cpp
	Private/Batch/TWEditorScriptingLibrary.cpp
	Private/Batch/TWApplyRecipeCommandlet.cpp
	Private/Batch/TWCommandLineSwitches.cpp
	Private/Batch/TWRecipeAssetLoad.cpp
	Private/Batch/TWBenchmarkMeshes.cpp
	Private/Batch/TWGoldenCase.cpp
	Private/Batch/TWGoldenSolve.cpp
	Private/Batch/TWGoldenTable.cpp
	Private/Batch/TWGoldenCsv.cpp
	Private/Batch/TWGoldenOutput.cpp
	Private/Batch/TWBenchmarkCommandlet.cpp
	Private/Batch/TWRecipeReportWindow.cpp
	Private/Batch/TWTestFixtures.cpp
	Private/Batch/TWGalleryWorld.cpp
	Private/Batch/TWValidateCharactersCommandlet.cpp
	Private/Batch/TWCreateFixturesCommandlet.cpp
)
