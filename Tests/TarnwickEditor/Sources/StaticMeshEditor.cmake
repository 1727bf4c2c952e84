list(APPEND TW_EDITOR_TEST_SOURCES
	Authoring/TWSelectionOverlayTest.cpp
	StaticMeshEditor/TWPaintSampleMappingTest.cpp
	StaticMeshEditor/TWPreviewMaterialsTest.cpp
	StaticMeshEditor/TWStaticMeshEditorToolkitTest.cpp
	StaticMeshEditor/TWStaticMeshEditorHullOperationsTest.cpp
	StaticMeshEditor/TWStaticMeshViewportTest.cpp
	StaticMeshEditor/TWStaticMeshEditorNearFacesTest.cpp
	StaticMeshEditor/TWStaticMeshEditorImportedPickTest.cpp
	StaticMeshEditor/TWStaticMeshEditorJobsTest.cpp
	StaticMeshEditor/TWStaticMeshEditorResultsTest.cpp
	StaticMeshEditor/TWStaticMeshEditorDrawingTest.cpp
	StaticMeshEditor/TWStaticMeshEditorHullEditsTest.cpp
	StaticMeshEditor/TWStaticMeshEditorPanelsTest.cpp
	Widgets/TWHullListSourceTest.cpp
	Commands/TWCommandsTest.cpp
)
list(APPEND TW_EDITOR_TEST_SOURCES StaticMeshEditor/TWStaticMeshEditorScreenshotTest.cpp Widgets/STWHullListTest.cpp)
# The screenshot is compared with a reference picture through the Slate tests' helper.
list(APPEND TW_EDITOR_TEST_INCLUDES ${CMAKE_SOURCE_DIR}/Tests/Slate)
# The Rock and the Chair baked with the Prop preset once, in a project that the proofs starting from the main job's
# content copy into scratch projects of their own.
set(TW_BAKED_SAMPLES_PROJECT ${CMAKE_BINARY_DIR}/BakedSamplesProject)
add_test(NAME tarnwick.BakedSamplesProject
	COMMAND bash ${CMAKE_SOURCE_DIR}/Tests/Common/BakedSamplesProject.sh $<TARGET_FILE:tarnwick> ${CMAKE_SOURCE_DIR}
		${TW_BAKED_SAMPLES_PROJECT})
set_tests_properties(tarnwick.BakedSamplesProject PROPERTIES FIXTURES_SETUP BakedSamples)
# The editor opened and photographed from the command line, in a scratch project with the Rock sample.
add_test(NAME tarnwick.StaticMeshEditorProof
	COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/StaticMeshEditor/StaticMeshEditorProofTest.sh $<TARGET_FILE:tarnwick> ${CMAKE_SOURCE_DIR}
		${CMAKE_BINARY_DIR}/StaticMeshEditorScratchProject ${TW_BAKED_SAMPLES_PROJECT})
# The input scripts that the command-line proofs play, read by the in-process twin of the hull list proof.
list(APPEND TW_EDITOR_TEST_DEFINITIONS
	"TW_STATIC_MESH_EDITOR_SCRIPTS=\"${CMAKE_CURRENT_SOURCE_DIR}/StaticMeshEditor/Scripts\"" "TW_SOURCE_ROOT=\"${CMAKE_SOURCE_DIR}\"")
# The hull list proof: on the Chair after the Prop recipe, an input script renames a hull in place, drags a row and
# undoes the drag; the picture must show the rename kept and the order restored.
add_test(NAME tarnwick.StaticMeshEditorHullListProof
	COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/StaticMeshEditor/HullListProofTest.sh $<TARGET_FILE:tarnwick> ${CMAKE_SOURCE_DIR}
		${CMAKE_BINARY_DIR}/HullListProofScratchProject ${TW_BAKED_SAMPLES_PROJECT})
# The paint replay proof: on the Rock after the Prop recipe, an input script adds a hull, turns Paint on and plays
# tw.PaintReplay with tw.PaintProfile on; the log must hold the replay's and the profile's lines.
add_test(NAME tarnwick.StaticMeshEditorPaintReplayProof
	COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/StaticMeshEditor/PaintReplayProofTest.sh $<TARGET_FILE:tarnwick> ${CMAKE_SOURCE_DIR}
		${CMAKE_BINARY_DIR}/PaintReplayProofScratchProject ${TW_BAKED_SAMPLES_PROJECT})
# The fit, bake and QA proof: on the Crate, imported beside the baked samples, an input script adds a hull, paints
# across the crate, clicks Fit, Bake and QA and saves the mesh; a second run that only opens the editor photographs
# the baked element previewed again.
add_test(NAME tarnwick.StaticMeshEditorFitBakeQAProof
	COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/StaticMeshEditor/FitBakeQAProofTest.sh $<TARGET_FILE:tarnwick> ${CMAKE_SOURCE_DIR}
		${CMAKE_BINARY_DIR}/FitBakeQAProofScratchProject ${TW_BAKED_SAMPLES_PROJECT})
# The mirror and split proof: on the Chair after the Prop recipe, an input script paints a leg, mirrors it across X
# from the hull's context menu and splits a hull of two legs; the picture shows the four hulls and the stats strip.
add_test(NAME tarnwick.StaticMeshEditorMirrorSplitProof
	COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/StaticMeshEditor/MirrorSplitProofTest.sh $<TARGET_FILE:tarnwick> ${CMAKE_SOURCE_DIR}
		${CMAKE_BINARY_DIR}/MirrorSplitProofScratchProject ${TW_BAKED_SAMPLES_PROJECT})
set_tests_properties(tarnwick.StaticMeshEditorProof tarnwick.StaticMeshEditorHullListProof
	tarnwick.StaticMeshEditorPaintReplayProof tarnwick.StaticMeshEditorFitBakeQAProof tarnwick.StaticMeshEditorMirrorSplitProof
	PROPERTIES FIXTURES_REQUIRED BakedSamples)
list(APPEND TW_EDITOR_TEST_SOURCES Authoring/TWHullPaintChangeTest.cpp Authoring/TWHullSettingsCopyTest.cpp
	StaticMeshEditor/TWStaticMeshEditorDenseUndoTest.cpp)
