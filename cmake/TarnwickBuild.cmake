# Shared build rules: one target per module folder, engine-style include paths, determinism flags.

# ccache serves every compile when it is installed, unless the configure line names another launcher. A compile that
# loads a precompiled header is cached only when ccache may ignore the header's macros and time stamps.
find_program(TW_CCACHE ccache)
if(TW_CCACHE AND NOT CMAKE_CXX_COMPILER_LAUNCHER)
	set(CMAKE_C_COMPILER_LAUNCHER ${TW_CCACHE})
	set(CMAKE_CXX_COMPILER_LAUNCHER env CCACHE_SLOPPINESS=pch_defines,time_macros ${TW_CCACHE})
endif()

# Every shared library and program lands in one folder, the way the engine keeps a plug-in's binaries together,
# so the module manager can load modules by name from there.
set(TW_BINARIES_DIR ${CMAKE_BINARY_DIR}/Binaries)
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${TW_BINARIES_DIR})
set(CMAKE_LIBRARY_OUTPUT_DIRECTORY ${TW_BINARIES_DIR})
set(CMAKE_BUILD_RPATH "${TW_BINARIES_DIR}")
set(CMAKE_SKIP_INSTALL_RPATH ON)

# Results must repeat bit for bit on every machine of one toolchain: no fused multiply-add, no fast math,
# no host-specific instruction sets.
add_compile_options(-ffp-contract=off -fno-fast-math)

if(TW_SANITIZE STREQUAL "address")
	# The plug-in's modules build without run-time type information, so an object of theirs has a vtable without it
	# and the vptr check of every other module would take it for a damaged object: that one check is left out.
	add_compile_options(-fsanitize=address,undefined -fno-sanitize=vptr -fno-omit-frame-pointer
		-fno-sanitize-recover=undefined)
	add_link_options(-fsanitize=address,undefined)
elseif(TW_SANITIZE STREQUAL "thread")
	add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
	add_link_options(-fsanitize=thread)
elseif(NOT TW_SANITIZE STREQUAL "")
	message(FATAL_ERROR "TW_SANITIZE must be empty, address or thread")
endif()
# A sanitizer report needs file and line in its stack traces, not the types and locals of full debug information,
# which would double the objects and the link. The sanitizers' checks make -O2 compile about half again as long as -O1
# for little gain in the instrumented tests' speed, so sanitizer builds optimise at -O1 whatever the build type says.
if(NOT TW_SANITIZE STREQUAL "")
	add_compile_options(-O1 -g1)
endif()

# mold links the many shared libraries and test programs far faster than the default linker; without it the default
# linker serves.
find_program(TW_MOLD mold)
if(TW_MOLD)
	add_link_options(-fuse-ld=mold)
endif()

set(TW_WARNINGS -Wall -Wextra)
if(TW_WERROR)
	list(APPEND TW_WARNINGS -Werror)
endif()

# Unity builds: each module, test and benchmark target compiles its sources in batches of TW_UNITY_BATCH_SIZE files
# (test targets: TW_UNITY_TEST_BATCH_SIZE), so the headers they share are parsed and their inline code compiled once a
# batch. The names local to a source (anonymous namespaces, statics, using-directives, macros) must differ from those of
# every other source of its target, since batches change as files come and go: configuring with
# -DTW_UNITY_BATCH_SIZE=0 -DTW_UNITY_TEST_BATCH_SIZE=0 compiles each target as one batch and shows every clash at once.
# Code that cannot be batched (third-party sources) leaves the batches with
# set_source_files_properties(<file> PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON).
option(TW_UNITY_BUILD "Compile each target's sources in batches" ON)
set(TW_UNITY_BATCH_SIZE 16 CACHE STRING "Sources per unity batch")
# Test sources are small and share heavy headers, so their batches are larger.
set(TW_UNITY_TEST_BATCH_SIZE 32 CACHE STRING "Sources per unity batch of a test target")
# tw_unity(<Target> [<BatchSize>])
function(tw_unity Target)
	set(BatchSize ${TW_UNITY_BATCH_SIZE})
	if(ARGC GREATER 1)
		set(BatchSize ${ARGV1})
	endif()
	if(TW_UNITY_BUILD)
		set_target_properties(${Target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${BatchSize})
		# A batch includes its sources, so a test fixture in a source's anonymous namespace would look like one
		# declared in a header.
		target_compile_options(${Target} PRIVATE -Wno-subobject-linkage)
	endif()
endfunction()

include(${CMAKE_CURRENT_LIST_DIR}/TarnwickPrecompiledHeaders.cmake)

# tw_module(<Name> [STATIC] [INTERFACE] [PUBLIC_DEPS ...] [PRIVATE_DEPS ...])
# Declares the module target of the current folder with Public/ as its exported include root and Private/ as its
# own, and the engine's <MODULE>_API export macro. Sources are added with target_sources in the folder.
function(tw_module Name)
	cmake_parse_arguments(M "STATIC;INTERFACE" "" "PUBLIC_DEPS;PRIVATE_DEPS" ${ARGN})
	string(TOUPPER ${Name} Upper)
	if(M_INTERFACE)
		add_library(${Name} INTERFACE)
		target_include_directories(${Name} INTERFACE ${CMAKE_CURRENT_SOURCE_DIR}/Public)
		target_compile_definitions(${Name} INTERFACE ${Upper}_API=)
		target_link_libraries(${Name} INTERFACE ${M_PUBLIC_DEPS})
		return()
	endif()
	if(M_STATIC)
		add_library(${Name} STATIC)
	else()
		add_library(${Name} SHARED)
	endif()
	target_include_directories(${Name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/Public)
	if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/Private)
		target_include_directories(${Name} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/Private)
	endif()
	target_compile_definitions(${Name} PUBLIC ${Upper}_API=)
	target_compile_options(${Name} PRIVATE ${TW_WARNINGS})
	target_link_libraries(${Name} PUBLIC ${M_PUBLIC_DEPS} PRIVATE ${M_PRIVATE_DEPS})
	tw_unity(${Name})
	# Third-party code is built as it comes, without the engine's headers.
	if(NOT CMAKE_CURRENT_SOURCE_DIR MATCHES "/ThirdParty/")
		cmake_language(EVAL CODE "cmake_language(DEFER CALL tw_precompile_module_headers [[${Name}]])")
	endif()
endfunction()

# tw_test(<Module> [NO_RTTI] [DEPS ...]): the GoogleTest executable Tests/<Module>, one ctest entry per test suite.
# NO_RTTI: the tests derive from classes of a module built without run-time type information and follow its rule.
# Test sources are added with target_sources(<Module>Tests ...) in the folder and its subfolders.
function(tw_test Module)
	cmake_parse_arguments(T "NO_RTTI" "" "DEPS" ${ARGN})
	add_executable(${Module}Tests)
	target_include_directories(${Module}Tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
	target_compile_options(${Module}Tests PRIVATE ${TW_WARNINGS})
	target_link_libraries(${Module}Tests PRIVATE TWTestMain ${T_DEPS})
	# Test code is glue around the modules it calls, which keep the build type's optimisation: unoptimised it compiles
	# in half the time of -O1 (and of the sanitizers' -O1), and the tests spend little of their time in their own code.
	target_compile_options(${Module}Tests PRIVATE -O0)
	tw_unity(${Module}Tests ${TW_UNITY_TEST_BATCH_SIZE})
	if(T_NO_RTTI)
		target_compile_options(${Module}Tests PRIVATE -fno-rtti)
		tw_share_precompiled_headers(${Module}Tests TestsWithoutRtti OPTIONS -O0 -fno-rtti
			LIBRARIES GTest::gtest Core HEADERS ${TW_PRECOMPILED_CORE_HEADERS} <gtest/gtest.h>)
	else()
		tw_share_precompiled_headers(${Module}Tests Tests OPTIONS -O0
			LIBRARIES GTest::gtest Core HEADERS ${TW_PRECOMPILED_CORE_HEADERS} <gtest/gtest.h>)
	endif()
	# ctest lists the program's cases when it runs and declares one entry per suite (see TarnwickTestSuites.cmake).
	set(Include ${CMAKE_CURRENT_BINARY_DIR}/${Module}TestsSuites.cmake)
	file(GENERATE OUTPUT ${Include} CONTENT "set(TW_TEST_PROGRAM \"$<TARGET_FILE:${Module}Tests>\")
set(TW_TEST_LABEL ${Module})
set(TW_TEST_WORKING_DIRECTORY \"${CMAKE_SOURCE_DIR}\")
set(TW_TEST_LONG_LIST \"${CMAKE_SOURCE_DIR}/Tests/LongTestCosts.txt\")
set(TW_TEST_SERIAL_LIST \"${CMAKE_SOURCE_DIR}/Tests/SerialTests.txt\")
include(\"${CMAKE_SOURCE_DIR}/cmake/TarnwickTestSuites.cmake\")
")
	set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${Include})
endfunction()

# tw_benchmark(<Name> [DEPS ...]): a Google Benchmark executable; never run by ctest.
function(tw_benchmark Name)
	cmake_parse_arguments(B "" "" "DEPS" ${ARGN})
	add_executable(${Name})
	target_compile_options(${Name} PRIVATE ${TW_WARNINGS})
	target_link_libraries(${Name} PRIVATE benchmark::benchmark benchmark::benchmark_main ${B_DEPS})
	tw_unity(${Name})
	tw_share_precompiled_headers(${Name} Benchmarks
		LIBRARIES benchmark::benchmark Core HEADERS ${TW_PRECOMPILED_CORE_HEADERS} <benchmark/benchmark.h>)
endfunction()

# tw_subdirectories(<dir>...): adds each listed subfolder that exists, so modules can land one at a time.
macro(tw_subdirectories)
	foreach(Dir ${ARGN})
		if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${Dir}/CMakeLists.txt)
			add_subdirectory(${Dir})
		endif()
	endforeach()
endmacro()

# tw_automation_test(<Test.Name>): one ctest entry that runs the named automation test inside the tarnwick host.
function(tw_automation_test TestName)
	add_test(NAME Automation.${TestName} COMMAND tarnwick ${CMAKE_SOURCE_DIR} -run=Automation -Filter=${TestName})
	set_tests_properties(Automation.${TestName} PROPERTIES LABELS Automation)
endfunction()
