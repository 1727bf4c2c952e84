list(APPEND TW_EDITOR_TEST_SOURCES
	TWCancellationTokenTest.cpp
	TWOutputFileWriterTest.cpp
	Scripting/TWConsoleObjectsTest.cpp
	TWStyleTest.cpp
	TarnwickEditorModuleTest.cpp
	Core/Decomposition/TWCoACDBindingTest.cpp
	Menus/TWMenusTest.cpp
	Customizations/TWDecompositionCustomizationTest.cpp
	Menus/TWMenuCollisionFilesTest.cpp
	Batch/TWRecipeReportWindowTest.cpp
	Scripting/TWEditorUILibraryTest.cpp
	Scripting/TWScriptingParseTest.cpp
)
# The menu tests open the engine's own Static Mesh editor, whose toolbar carries the plug-in's button.
target_link_libraries(TarnwickEditorTests PRIVATE StaticMeshEditor)

# The plug-in inside the tarnwick program: it starts with its solver and registers its console objects.
add_test(NAME tarnwick.PluginStartsWithItsSolver COMMAND tarnwick ${CMAKE_SOURCE_DIR} "-ExecCmds=help tw.CoACD.MaxThreads; quit")
set_tests_properties(tarnwick.PluginStartsWithItsSolver PROPERTIES
	PASS_REGULAR_EXPRESSION "tw.CoACD.MaxThreads - Threads one CoACD collision solve may use, its own included. 0: automatic \\(up to 8 on desktop, never more than the task workers that may run its extra threads; 2 on Android and iOS\\). 1: every solve on its own thread. Results are the same for every value."
	FAIL_REGULAR_EXPRESSION "could not start its CoACD backend")

# A recipe run from the Content Browser menu through the tarnwick program, with its results window photographed.
add_test(NAME tarnwick.RecipeMenuProof
	COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/Menus/RecipeMenuProofTest.sh $<TARGET_FILE:tarnwick> ${CMAKE_SOURCE_DIR}
		${CMAKE_BINARY_DIR}/RecipeMenuScratchProject)
set_tests_properties(tarnwick.RecipeMenuProof PROPERTIES PASS_REGULAR_EXPRESSION "RecipeMenuProofTest passed")

# The editors, the mode and the wrong words of tw.Editor, driven from -ExecCmds through the tarnwick program.
add_test(NAME tarnwick.ConsoleVerbs
	COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/Scripting/ConsoleVerbsTest.sh $<TARGET_FILE:tarnwick> ${CMAKE_SOURCE_DIR}
		${CMAKE_BINARY_DIR}/ConsoleVerbsScratchProject)
set_tests_properties(tarnwick.ConsoleVerbs PROPERTIES PASS_REGULAR_EXPRESSION "ConsoleVerbsTest passed")
# The screenshot, Python and input-script paths as a user types them, through the tarnwick program.
add_test(NAME tarnwick.UserPaths
	COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/Scripting/UserPathTest.sh $<TARGET_FILE:tarnwick> ${CMAKE_SOURCE_DIR}
		${CMAKE_BINARY_DIR}/UserPathScratchProject)
set_tests_properties(tarnwick.UserPaths PROPERTIES PASS_REGULAR_EXPRESSION "UserPathTest passed")
# A recipe asset created from the Content Browser's Add menu and picked from the recipe submenu, with pictures of the
# picker before and after.
add_test(NAME tarnwick.RecipeAssetProof
	COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/Menus/RecipeAssetProofTest.sh $<TARGET_FILE:tarnwick> ${CMAKE_SOURCE_DIR}
		${CMAKE_BINARY_DIR}/RecipeAssetProofScratchProject)
set_tests_properties(tarnwick.RecipeAssetProof PROPERTIES PASS_REGULAR_EXPRESSION "RecipeAssetProofTest passed")
# A table of edits in the Static Mesh and context editors and the mode, each photographed in the next frame, through
# the tarnwick program.
add_test(NAME tarnwick.EditRedrawProof
	COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/Scripting/EditRedrawProofTest.sh $<TARGET_FILE:tarnwick> ${CMAKE_SOURCE_DIR}
		${CMAKE_BINARY_DIR}/EditRedrawProofProject)
set_tests_properties(tarnwick.EditRedrawProof PROPERTIES PASS_REGULAR_EXPRESSION "EditRedrawProofTest passed")
# The main window's File menu, Browse to Asset from the collision editor and the Tarnwick button of the engine's own
# Static Mesh editor, through the tarnwick program, with pictures of each.
add_test(NAME tarnwick.MainMenuAndEditorsProof
	COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/Menus/MainMenuAndEditorsProofTest.sh $<TARGET_FILE:tarnwick> ${CMAKE_SOURCE_DIR}
		${CMAKE_BINARY_DIR}/MainMenuAndEditorsProofProject)
set_tests_properties(tarnwick.MainMenuAndEditorsProof PROPERTIES PASS_REGULAR_EXPRESSION "MainMenuAndEditorsProofTest passed")
