# SPDX-License-Identifier: GPL-3.0-or-later
# Fails when the test program holds a suite that no ctest test runs, or when
# a registered suite has no test: cmake -DPROGRAM=... -DSUITES=a;b -P ...
execute_process(COMMAND "${PROGRAM}" --gtest_list_tests OUTPUT_VARIABLE listing
                RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${PROGRAM} --gtest_list_tests failed: ${status}")
endif()
string(REPLACE "\n" ";" lines "${listing}")
set(found)
foreach(line IN LISTS lines)
  # Suite lines start in the first column and end with a dot; a prefix
  # ("Prefix/Suite.") or a type index ("Suite/0.") is not part of the name.
  if(line MATCHES "^([^ ].*)\\.( |$)")
    set(name "${CMAKE_MATCH_1}")
    string(REGEX REPLACE "^[A-Za-z0-9_]+/([A-Za-z0-9_]+)$" "\\1" name "${name}")
    string(REGEX REPLACE "^([A-Za-z0-9_]+)/[0-9]+$" "\\1" name "${name}")
    list(APPEND found "${name}")
  endif()
endforeach()
list(REMOVE_DUPLICATES found)
set(missing ${found})
list(REMOVE_ITEM missing ${SUITES})
set(empty ${SUITES})
list(REMOVE_ITEM empty ${found})
if(missing OR empty)
  message(FATAL_ERROR "Suites without a ctest test: ${missing}; registered suites without tests: ${empty}")
endif()
