# Helpers shared by every folder of the build.

# ostrel_add_gtest(<name> SOURCES ... LIBS ...): one unit-test executable, run offscreen by CTest.
function(ostrel_add_gtest name)
  if(NOT OSTREL_TESTS)
    return()
  endif()
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  # A test whose sources are still being written is left out rather than breaking the build
  # for everyone else working in the tree.
  foreach(src ${ARG_SOURCES})
    if(NOT IS_ABSOLUTE ${src})
      set(src ${CMAKE_CURRENT_SOURCE_DIR}/${src})
    endif()
    if(NOT EXISTS ${src})
      message(WARNING "${name}: ${src} is missing; test left out")
      return()
    endif()
  endforeach()
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main Qt6::Test)
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LC_ALL=C.UTF-8;OSTREL_SOURCE_DIR=${PROJECT_SOURCE_DIR};OSTREL_BINARY_DIR=${PROJECT_BINARY_DIR}"
    TIMEOUT 600)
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
