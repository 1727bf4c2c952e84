# Precompiled headers. Every batch of a target parses the engine's everyday headers (and a test its GoogleTest headers)
# before its own code; a precompiled copy is parsed once and loaded by each batch instead. The test programs of one
# compile-option set share one copy (a copy only serves a compile of the same options), as do the benchmarks; a
# module of three batches or more precompiles its own. A batch whose compile no longer matches its copy (gcc refuses it
# silently) still compiles, from the headers themselves.
option(TW_PRECOMPILED_HEADERS "Precompile the headers every batch of a target parses" ON)

# The headers all of the project's own code includes: the standard library's everyday headers and CoreMinimal.h.
set(TW_PRECOMPILED_CORE_HEADERS
	<algorithm> <atomic> <cmath> <cstdint> <functional> <limits> <map> <memory> <mutex> <string> <type_traits>
	<utility> <vector>
	[["CoreMinimal.h"]])

# tw_share_precompiled_headers(<Target> <Group> [OPTIONS <Option>...] LIBRARIES <Library>... HEADERS <Header>...):
# <Target>, a program, uses the headers precompiled for <Group>. The copy is made by a target of its own,
# TW<Group>PrecompiledHeaders, which compiles an empty source as a program's code with the group's warnings and
# <Option>... and links only <Library>..., so it defines only the macros every member of the group defines: gcc refuses
# a copy made with a macro its user lacks (a program's <Target>_EXPORTS, a module's <MODULE>_API).
function(tw_share_precompiled_headers Target Group)
	cmake_parse_arguments(P "" "" "OPTIONS;LIBRARIES;HEADERS" ${ARGN})
	if(NOT TW_PRECOMPILED_HEADERS)
		return()
	endif()
	set(Owner TW${Group}PrecompiledHeaders)
	if(NOT TARGET ${Owner})
		set(Source ${CMAKE_BINARY_DIR}/Intermediate/PrecompiledHeaders/${Owner}.cpp)
		file(WRITE ${Source} "// The compile that makes the precompiled headers of ${Group}.\n")
		add_library(${Owner} OBJECT ${Source})
		set_target_properties(${Owner} PROPERTIES POSITION_INDEPENDENT_CODE OFF)
		target_compile_options(${Owner} PRIVATE -fPIE ${TW_WARNINGS} ${P_OPTIONS})
		if(TW_UNITY_BUILD)
			target_compile_options(${Owner} PRIVATE -Wno-subobject-linkage)
		endif()
		target_link_libraries(${Owner} PRIVATE ${P_LIBRARIES})
		target_precompile_headers(${Owner} PRIVATE ${P_HEADERS})
	endif()
	target_precompile_headers(${Target} REUSE_FROM ${Owner})
endfunction()

# tw_precompile_module_headers(<Target>): called at the end of the module's folder, once its sources are known; a
# module of three unity batches or more precompiles the everyday headers for its batches. Sources kept out of the
# batches (third-party code) are kept out of the precompiled headers as well.
function(tw_precompile_module_headers Target)
	if(NOT TW_PRECOMPILED_HEADERS OR NOT TW_UNITY_BUILD OR NOT TW_UNITY_BATCH_SIZE GREATER 0)
		return()
	endif()
	get_target_property(Sources ${Target} SOURCES)
	list(FILTER Sources INCLUDE REGEX "\\.cpp$")
	set(Batched 0)
	set(Unbatched)
	foreach(Source ${Sources})
		get_source_file_property(bSkip ${Source} SKIP_UNITY_BUILD_INCLUSION)
		if(bSkip)
			list(APPEND Unbatched ${Source})
		else()
			math(EXPR Batched "${Batched} + 1")
		endif()
	endforeach()
	math(EXPR MinimumSources "2 * ${TW_UNITY_BATCH_SIZE}")
	if(Batched GREATER MinimumSources)
		target_precompile_headers(${Target} PRIVATE ${TW_PRECOMPILED_CORE_HEADERS})
		if(Unbatched)
			set_source_files_properties(${Unbatched} PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
		endif()
	endif()
endfunction()
