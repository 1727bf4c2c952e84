# Runs at ctest time, included by each test directory's CTestTestfile: lists the test program's cases and declares one
# ctest entry per GoogleTest suite, so a suite's cases share one process start (under the sanitizers a start costs
# more than most cases). The cases named in the long-test list run as entries of their own, under their full names, so
# ctest can start them first and spread them over the cores; the list also names the few cases that cannot share a
# process (two preview scenes drawn by Mesa's software renderer in one process make LeakSanitizer's exit check fail).
# The cases named in the serial list also run as entries of their own, with no other entry beside them: they check
# that threads ran at the same time, which on a machine whose every core runs another test is up to the scheduler.
#
# Expects TW_TEST_PROGRAM, TW_TEST_LABEL, TW_TEST_WORKING_DIRECTORY, TW_TEST_LONG_LIST and TW_TEST_SERIAL_LIST to be
# set.

if(NOT EXISTS "${TW_TEST_PROGRAM}")
	add_test("${TW_TEST_LABEL}_NOT_BUILT" "${TW_TEST_PROGRAM}")
	return()
endif()

# The case list is kept beside the program and read again only when the program is newer.
set(TwListFile "${TW_TEST_PROGRAM}.cases.txt")
if(NOT EXISTS "${TwListFile}" OR "${TW_TEST_PROGRAM}" IS_NEWER_THAN "${TwListFile}")
	execute_process(COMMAND "${TW_TEST_PROGRAM}" --gtest_list_tests
		WORKING_DIRECTORY "${TW_TEST_WORKING_DIRECTORY}"
		OUTPUT_VARIABLE TwList RESULT_VARIABLE TwListResult TIMEOUT 120)
	if(NOT TwListResult EQUAL 0)
		add_test("${TW_TEST_LABEL}_LIST_FAILED" "${TW_TEST_PROGRAM}" --gtest_list_tests)
		return()
	endif()
	file(WRITE "${TwListFile}" "${TwList}")
endif()
file(STRINGS "${TwListFile}" TwLines)

set(TwLong "")
if(EXISTS "${TW_TEST_LONG_LIST}")
	file(STRINGS "${TW_TEST_LONG_LIST}" TwLongLines)
	foreach(TwLine IN LISTS TwLongLines)
		string(REGEX REPLACE " .*" "" TwName "${TwLine}")
		list(APPEND TwLong "${TwName}")
	endforeach()
endif()

# The serial list: one case a line; lines starting with # are comments.
set(TwSerial "")
if(EXISTS "${TW_TEST_SERIAL_LIST}")
	file(STRINGS "${TW_TEST_SERIAL_LIST}" TwSerialLines REGEX "^[^#]")
	foreach(TwLine IN LISTS TwSerialLines)
		string(STRIP "${TwLine}" TwName)
		list(APPEND TwSerial "${TwName}")
	endforeach()
endif()

function(tw_declare_test_entry Name Filter)
	add_test("${Name}" "${TW_TEST_PROGRAM}" "--gtest_filter=${Filter}")
	set_tests_properties("${Name}" PROPERTIES LABELS "${TW_TEST_LABEL}"
		WORKING_DIRECTORY "${TW_TEST_WORKING_DIRECTORY}")
endfunction()

# Declares the suite collected so far: its long cases alone, the others in one entry named after the suite.
macro(tw_declare_suite)
	if(NOT TwSuite STREQUAL "")
		string(REGEX REPLACE "\\.$" "" TwSuiteName "${TwSuite}")
		set(TwExcluded "")
		set(TwShared 0)
		foreach(TwCase IN LISTS TwCases)
			list(FIND TwLong "${TwSuite}${TwCase}" TwLongIndex)
			list(FIND TwSerial "${TwSuite}${TwCase}" TwSerialIndex)
			if(TwLongIndex GREATER -1 OR TwSerialIndex GREATER -1)
				tw_declare_test_entry("${TwSuite}${TwCase}" "${TwSuite}${TwCase}")
				list(APPEND TwExcluded "${TwSuite}${TwCase}")
				if(TwSerialIndex GREATER -1)
					set_tests_properties("${TwSuite}${TwCase}" PROPERTIES RUN_SERIAL TRUE)
				endif()
			else()
				math(EXPR TwShared "${TwShared} + 1")
			endif()
		endforeach()
		if(TwShared GREATER 0)
			if(TwExcluded STREQUAL "")
				tw_declare_test_entry("${TwSuiteName}" "${TwSuite}*")
			else()
				string(REPLACE ";" ":" TwExcludedFilter "${TwExcluded}")
				tw_declare_test_entry("${TwSuiteName}" "${TwSuite}*-${TwExcludedFilter}")
			endif()
		endif()
	endif()
endmacro()

# --gtest_list_tests prints each suite as "Suite." at the line start and its cases indented below it; typed and
# value-parameterised entries carry a "  # ..." comment after the name.
set(TwSuite "")
set(TwCases "")
foreach(TwLine IN LISTS TwLines)
	string(REGEX REPLACE "  #.*$" "" TwLine "${TwLine}")
	if(TwLine MATCHES "^[^ ]")
		tw_declare_suite()
		string(STRIP "${TwLine}" TwSuite)
		set(TwCases "")
	elseif(TwLine MATCHES "^  +([^ ]+)")
		list(APPEND TwCases "${CMAKE_MATCH_1}")
	endif()
endforeach()
tw_declare_suite()
