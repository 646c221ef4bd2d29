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

# hw_engine_module(MODULE [FOLDERS folder...] [PUBLIC target...] [PRIVATE target...]): the engine module
# MODULE as the static library engine_MODULE, built from engine/<folder>/ for each folder (MODULE alone
# by default). A folder's face is engine/<folder>/include (reached as "engine/<folder>/x.h");
# engine/<folder>/src holds its sources and the headers only it uses, seen by nobody else. PUBLIC: the
# modules and libraries its public headers include; PRIVATE: what only its sources do. A module lists
# only modules below it, so the graph has no loops and an include of a module it does not list fails.
function(hw_engine_module module)
  cmake_parse_arguments(M "" "" "FOLDERS;PUBLIC;PRIVATE" ${ARGN})
  if(NOT M_FOLDERS)
    set(M_FOLDERS ${module})
  endif()
  set(name engine_${module})
  set(srcs)
  set(public_dirs)
  set(private_dirs)
  foreach(folder IN LISTS M_FOLDERS)
    set(dir ${PROJECT_SOURCE_DIR}/engine/${folder})
    # A file left at the top of the folder (a branch made before the split) would be silently unbuilt.
    file(GLOB stray CONFIGURE_DEPENDS ${dir}/*.h ${dir}/*.cpp)
    if(stray)
      message(FATAL_ERROR "engine/${folder}: ${stray}\n  belongs in engine/${folder}/src (a source or a header "
                          "only the module uses) or engine/${folder}/include/engine/${folder} (a header others include)")
    endif()
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${dir}/src/*.cpp)
    list(APPEND srcs ${found})
    list(APPEND public_dirs ${dir}/include)
    list(APPEND private_dirs ${dir}/src)
  endforeach()
  add_library(${name} STATIC ${srcs})
  target_include_directories(${name} PUBLIC ${public_dirs} PRIVATE ${private_dirs})
  target_link_libraries(${name} PUBLIC ${M_PUBLIC} PRIVATE ${M_PRIVATE})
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
