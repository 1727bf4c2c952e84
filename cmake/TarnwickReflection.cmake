# The build step of the engine's header tool: tw_reflect(<Target> [MODULE <Name>] HEADERS <Header>...)
#
# Runs HeaderTool over the listed headers of <Target> at build time. It writes <Header>.generated.h for each header and
# <Module>.gen.cpp into <build>/Intermediate/Reflection/<Module>/; the folder joins the target's include path (public,
# since public headers include their .generated.h) and the .gen.cpp its sources. A changed header, or a changed
# HeaderTool, regenerates; files whose text did not change keep their time stamps, so only their dependants rebuild.
# MODULE defaults to <Target>; it names the /Script/<Module> package of the reflected types.
function(tw_reflect Target)
	cmake_parse_arguments(R "" "MODULE" "HEADERS" ${ARGN})
	if(NOT R_MODULE)
		set(R_MODULE ${Target})
	endif()
	if(NOT R_HEADERS)
		message(FATAL_ERROR "tw_reflect(${Target}): no HEADERS given")
	endif()
	set(OutDir ${CMAKE_BINARY_DIR}/Intermediate/Reflection/${R_MODULE})
	set(Headers)
	set(Outputs ${OutDir}/${R_MODULE}.gen.cpp)
	foreach(Header ${R_HEADERS})
		get_filename_component(Abs ${Header} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
		get_filename_component(Base ${Header} NAME_WE)
		list(APPEND Headers ${Abs})
		list(APPEND Outputs ${OutDir}/${Base}.generated.h)
	endforeach()
	add_custom_command(
		OUTPUT ${Outputs}
		COMMAND HeaderTool -Module=${R_MODULE} -Output=${OutDir} ${Headers}
		DEPENDS HeaderTool ${Headers}
		COMMENT "HeaderTool: reflecting ${R_MODULE}"
		VERBATIM)
	target_sources(${Target} PRIVATE ${OutDir}/${R_MODULE}.gen.cpp)
	target_include_directories(${Target} PUBLIC ${OutDir})
endfunction()
