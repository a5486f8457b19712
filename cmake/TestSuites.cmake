# SPDX-License-Identifier: GPL-3.0-or-later
# One ctest test per GoogleTest suite, not per test: starting a test program
# (Qt, and the sanitizers' shadow memory) costs more than most tests take, and
# there are many more tests than suites. The suites are read from the
# program's sources when CMake configures, which it does again when one of
# them changes; a further test checks that they are all the program holds.
#   zeichnix_test_suites(TARGET [ENVIRONMENT VAR=VALUE...] [COST SUITE=SECONDS...])
# COST gives the long suites their seconds (roughly, under the sanitizers):
# `ctest -j` starts the costliest tests first. A fresh build has no record of
# earlier runs and would otherwise start them in the order they are declared,
# leaving one long test to run alone at the end.

function(zeichnix_test_suites target)
  cmake_parse_arguments(ARG "" "" "ENVIRONMENT;COST" ${ARGN})
  get_target_property(sources ${target} SOURCES)
  get_target_property(source_dir ${target} SOURCE_DIR)
  set(suites)
  foreach(source IN LISTS sources)
    cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY "${source_dir}")
    if(NOT source MATCHES "\\.cpp$")
      continue()
    endif()
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${source}")
    file(STRINGS "${source}" lines REGEX "^(TEST|TEST_F|TEST_P|TYPED_TEST|TYPED_TEST_P)\\(")
    foreach(line IN LISTS lines)
      string(REGEX REPLACE "^[A-Z_]+\\( *([A-Za-z0-9_]+).*" "\\1" suite "${line}")
      list(APPEND suites "${suite}")
    endforeach()
  endforeach()
  list(REMOVE_DUPLICATES suites)
  list(SORT suites)
  foreach(suite IN LISTS suites)
    # Plain and fixture tests, then value- and type-parameterised ones.
    add_test(NAME ${target}.${suite}
             COMMAND ${target} --gtest_filter=${suite}.*:*/${suite}.*:${suite}/*)
    if(ARG_ENVIRONMENT)
      set_tests_properties(${target}.${suite} PROPERTIES ENVIRONMENT "${ARG_ENVIRONMENT}")
    endif()
  endforeach()
  foreach(cost IN LISTS ARG_COST)
    if(NOT cost MATCHES "^([A-Za-z0-9_]+)=([0-9.]+)$")
      message(FATAL_ERROR "COST ${cost}: not SUITE=SECONDS")
    endif()
    if(NOT CMAKE_MATCH_1 IN_LIST suites)
      message(FATAL_ERROR "COST ${cost}: ${target} has no suite ${CMAKE_MATCH_1}")
    endif()
    set_tests_properties(${target}.${CMAKE_MATCH_1} PROPERTIES COST ${CMAKE_MATCH_2})
  endforeach()
  add_test(NAME ${target}.every_suite_runs
           COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:${target}> "-DSUITES=${suites}"
                   -P ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/CheckSuites.cmake)
  if(ARG_ENVIRONMENT)
    set_tests_properties(${target}.every_suite_runs PROPERTIES ENVIRONMENT "${ARG_ENVIRONMENT}")
  endif()
endfunction()
