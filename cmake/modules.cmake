# hw_module(NAME DIRS dir... DEPS target...): one static library from every .cpp under the given folders.
# Sources are globbed so that adding a file to a folder needs no edit here.
function(hw_module name)
  cmake_parse_arguments(M "" "" "DIRS;DEPS" ${ARGN})
  set(srcs)
  foreach(dir IN LISTS M_DIRS)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${dir}/*.cpp)
    list(APPEND srcs ${found})
  endforeach()
  if(NOT srcs)
    set(stub ${CMAKE_CURRENT_BINARY_DIR}/${name}_empty.cpp)
    file(WRITE ${stub} "// ${name} has no sources yet.\n")
    set(srcs ${stub})
  endif()
  add_library(${name} STATIC ${srcs})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${M_DEPS})
endfunction()

# hw_test_suite(NAME DIR dir DEPS target...): one GoogleTest executable from tests/DIR/*.cpp,
# registered with CTest test by test.
function(hw_test_suite name)
  cmake_parse_arguments(T "" "DIR" "DEPS;ENV" ${ARGN})
  file(GLOB found CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${T_DIR}/*.cpp)
  if(NOT found)
    return()
  endif()
  add_executable(${name} ${found})
  target_link_libraries(${name} PRIVATE ${T_DEPS} hw_test_support GTest::gtest_main GTest::gmock)
  # The environment also goes in front of the command: gtest_discover_tests splits an ENVIRONMENT
  # list into separate properties and keeps only its first entry (media tests then met the default
  # video driver instead of the offscreen one).
  set_property(TARGET ${name} PROPERTY CROSSCOMPILING_EMULATOR
    env HW_SOURCE_DIR=${PROJECT_SOURCE_DIR} HW_BINARY_DIR=${PROJECT_BINARY_DIR} ${T_ENV})
  gtest_discover_tests(${name}
    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
    PROPERTIES ENVIRONMENT "HW_SOURCE_DIR=${PROJECT_SOURCE_DIR};HW_BINARY_DIR=${PROJECT_BINARY_DIR};${T_ENV}"
    DISCOVERY_TIMEOUT 60)
endfunction()
