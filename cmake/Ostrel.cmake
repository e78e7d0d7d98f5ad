# Helpers shared by every folder of the build.

# ostrel_add_gtest(<name> SOURCES ... LIBS ...): one unit-test executable, run offscreen by CTest.
function(ostrel_add_gtest name)
  if(NOT OSTREL_TESTS)
    return()
  endif()
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  # A missing source would otherwise drop the whole test unnoticed: the build stops instead.
  foreach(src ${ARG_SOURCES})
    if(NOT IS_ABSOLUTE ${src})
      set(src ${CMAKE_CURRENT_SOURCE_DIR}/${src})
    endif()
    if(NOT EXISTS ${src})
      message(FATAL_ERROR "${name}: ${src} is missing")
    endif()
  endforeach()
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main Qt6::Test)
  set_target_properties(${name} PROPERTIES OSTREL_UNIT_TEST ON)
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LC_ALL=ru_RU.UTF-8;OSTREL_SOURCE_DIR=${PROJECT_SOURCE_DIR};OSTREL_BINARY_DIR=${PROJECT_BINARY_DIR}"
    TIMEOUT 600
    # A skipped case shows as a test that did not run, never as a pass.
    SKIP_REGULAR_EXPRESSION "\\[  SKIPPED \\]")
endfunction()

# ostrel_add_program(<Name> FOLDER <word> SOURCES ... LIBS ...): a test program installed into
# its folder under the installation root, as the shell expects to find it.
function(ostrel_add_program name)
  cmake_parse_arguments(ARG "" "FOLDER" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS})
  if(ARG_FOLDER)
    install(TARGETS ${name} RUNTIME DESTINATION ${ARG_FOLDER})
  else()
    install(TARGETS ${name} RUNTIME DESTINATION .)
  endif()
endfunction()

# The two targets whose precompiled headers every other target reuses: one for the programs and
# libraries, one with the test libraries for the unit tests. A target reusing one must compile with
# the same options; extra Qt module defines in a target are not read by these headers.
function(ostrel_add_pch_targets)
  set(dir ${PROJECT_SOURCE_DIR}/cmake)
  file(WRITE ${PROJECT_BINARY_DIR}/ostrel_pch.cpp "// precompiled headers only\n")
  # The compiler refuses a PCH in a unit that lacks a define the PCH was made with, so the
  # program PCH carries only the define every target has (QtCore's) and reaches the other
  # modules' headers through their include folders alone.
  add_library(ostrel_pch STATIC ${PROJECT_BINARY_DIR}/ostrel_pch.cpp)
  target_link_libraries(ostrel_pch PRIVATE Qt6::Core)
  target_include_directories(ostrel_pch PRIVATE
    $<TARGET_PROPERTY:Qt6::Gui,INTERFACE_INCLUDE_DIRECTORIES>
    $<TARGET_PROPERTY:Qt6::Widgets,INTERFACE_INCLUDE_DIRECTORIES>)
  target_precompile_headers(ostrel_pch PRIVATE ${dir}/ostrel_pch.h)
  if(OSTREL_TESTS)
    add_library(ostrel_pch_tests STATIC ${PROJECT_BINARY_DIR}/ostrel_pch.cpp)
    target_link_libraries(ostrel_pch_tests PRIVATE Qt6::Core GTest::gtest)
    target_include_directories(ostrel_pch_tests PRIVATE
      $<TARGET_PROPERTY:Qt6::Gui,INTERFACE_INCLUDE_DIRECTORIES>
      $<TARGET_PROPERTY:Qt6::Widgets,INTERFACE_INCLUDE_DIRECTORIES>)
    target_precompile_headers(ostrel_pch_tests PRIVATE ${dir}/ostrel_pch_tests.h)
  endif()
endfunction()

# Every C++ target below dir reuses the shared precompiled headers (called once, after all
# folders have joined the build).
function(ostrel_share_precompiled_headers dir)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target ${targets})
    if(target MATCHES "^ostrel_pch")
      continue()
    endif()
    get_target_property(type ${target} TYPE)
    if(NOT type STREQUAL "EXECUTABLE" AND NOT type STREQUAL "STATIC_LIBRARY")
      continue()
    endif()
    # A target that must not see widget headers (the framework's core) compiles without them.
    get_target_property(no_shared_pch ${target} OSTREL_NO_SHARED_PCH)
    if(no_shared_pch)
      continue()
    endif()
    get_target_property(unit_test ${target} OSTREL_UNIT_TEST)
    if(unit_test AND TARGET ostrel_pch_tests)
      target_precompile_headers(${target} REUSE_FROM ostrel_pch_tests)
    else()
      target_precompile_headers(${target} REUSE_FROM ostrel_pch)
    endif()
  endforeach()
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub ${subdirs})
    ostrel_share_precompiled_headers(${sub})
  endforeach()
endfunction()
