# Runs Scripts/ApplyPropRecipe.py through the tarnwick program, then the TWApplyRecipe commandlet over the meshes
# the script imported, as a dry run writing its CSV. Fails unless the script exits 0, exports one FBX file per mesh
# and prints for every row of the CSV the same hull count.
# The script reads a folder of two samples: the Crate, whose collision is one box-like hull, and the Doorway, which
# decomposes into several hulls, so the counts compared are not all one. Every other sample takes the same road
# through the script and the commandlet, at several times the solve time under the sanitizers.
# cmake -DTARNWICK=<program> -DPROJECT=<scratch project> -DSOURCE_DIR=<repository> -P RunPropRecipeScript.cmake
set(Samples ${PROJECT}/Saved/PythonSamples)
set(Fbx ${PROJECT}/Saved/PythonFbx)
set(Csv ${PROJECT}/Saved/PythonRecipe.csv)
# Meshes a run of an earlier sample folder imported would be rows of the commandlet's CSV.
file(REMOVE_RECURSE ${Samples} ${Fbx} ${Csv} ${PROJECT}/Content/PythonImported)
file(COPY ${SOURCE_DIR}/Content/SampleMeshes/Crate.obj ${SOURCE_DIR}/Content/SampleMeshes/Doorway.obj DESTINATION ${Samples})
execute_process(COMMAND ${TARNWICK} ${PROJECT}
	"-ExecutePythonScript=${SOURCE_DIR}/Tests/PythonScriptPlugin/Scripts/ApplyPropRecipe.py ${Samples} ${Fbx}"
	RESULT_VARIABLE Result OUTPUT_VARIABLE Output ERROR_VARIABLE Output)
message("${Output}")
if(NOT Result EQUAL 0)
	message(FATAL_ERROR "ApplyPropRecipe.py ended with ${Result}")
endif()
string(REGEX MATCHALL "Hulls [^ \n]+ [0-9]+" Printed "${Output}")
execute_process(COMMAND ${TARNWICK} ${PROJECT} -run=TWApplyRecipe -Folder=/Game/PythonImported -Preset=Prop -DryRun
	-Csv=${Csv} RESULT_VARIABLE Result OUTPUT_QUIET)
if(NOT Result EQUAL 0)
	message(FATAL_ERROR "The TWApplyRecipe commandlet ended with ${Result}")
endif()
file(STRINGS ${Csv} Rows)
list(REMOVE_AT Rows 0)
list(LENGTH Rows RowCount)
list(LENGTH Printed PrintedCount)
if(RowCount EQUAL 0 OR NOT RowCount EQUAL PrintedCount)
	message(FATAL_ERROR "The script printed ${PrintedCount} hull counts for ${RowCount} CSV rows")
endif()
foreach(Row ${Rows})
	if(NOT Row MATCHES "^\"([^\"]+)\",true,false,([0-9]+),")
		message(FATAL_ERROR "Unexpected CSV row: ${Row}")
	endif()
	set(Asset ${CMAKE_MATCH_1})
	set(Hulls ${CMAKE_MATCH_2})
	list(FIND Printed "Hulls ${Asset} ${Hulls}" Index)
	if(Index EQUAL -1)
		message(FATAL_ERROR "The CSV gives ${Asset} ${Hulls} hulls; the script printed: ${Printed}")
	endif()
	get_filename_component(Name ${Asset} NAME_WE)
	if(NOT EXISTS ${Fbx}/${Name}.fbx)
		message(FATAL_ERROR "No FBX file was exported for ${Asset}")
	endif()
endforeach()
message("Every hull count the script printed equals the recipe CSV's (${RowCount} meshes).")
