# zovoz_add_library(<name> DIRS <dir>... [EXCLUDE <regex>] LIBS <lib>...)
# One static library per subsystem, its sources globbed from the given folders so
# that adding a file needs no edit here.
function(zovoz_add_library name)
  cmake_parse_arguments(ARG "" "EXCLUDE" "DIRS;LIBS" ${ARGN})
  set(sources)
  foreach(dir ${ARG_DIRS})
    file(GLOB found CONFIGURE_DEPENDS
         ${dir}/*.cpp ${dir}/*.h ${dir}/*.ui ${dir}/*.qrc)
    list(APPEND sources ${found})
  endforeach()
  if(ARG_EXCLUDE)
    list(FILTER sources EXCLUDE REGEX "${ARG_EXCLUDE}")
  endif()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/src ${CMAKE_CURRENT_BINARY_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_LIBS})
endfunction()

# zovoz_add_qtest(<name> SOURCES <file>... LIBS <lib>... [SCREEN 1080|2160|none] [TIMEOUT s] [HEAVY])
# A QtTest executable registered with CTest. Each test runs on a private Xvfb of the
# requested size that tests/run-with-display.sh starts. HEAVY marks a test that runs
# Tesseract or a whole program: see zovoz_mark_heavy_test.
function(zovoz_add_qtest name)
  cmake_parse_arguments(ARG "HEAVY" "SCREEN;TIMEOUT" "SOURCES;LIBS" ${ARGN})
  if(NOT ARG_SCREEN)
    set(ARG_SCREEN 1080)
  endif()
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 300)
  endif()
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} Qt5::Test)
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/src ${CMAKE_SOURCE_DIR}/tests)
  target_compile_definitions(${name} PRIVATE
    ZOVOZ_SOURCE_DIR="${CMAKE_SOURCE_DIR}" ZOVOZ_BINARY_DIR="${CMAKE_BINARY_DIR}")
  target_compile_options(${name} PRIVATE
    "SHELL:-include ${CMAKE_SOURCE_DIR}/tests/generouswaits.h")
  add_test(NAME ${name}
           COMMAND ${CMAKE_SOURCE_DIR}/tests/run-with-display.sh ${ARG_SCREEN} $<TARGET_FILE:${name}>)
  set_tests_properties(${name} PROPERTIES TIMEOUT ${ARG_TIMEOUT}
    ENVIRONMENT "ZOVOZ_SOURCE_DIR=${CMAKE_SOURCE_DIR};ZOVOZ_BINARY_DIR=${CMAKE_BINARY_DIR}")
  if(ARG_HEAVY)
    zovoz_mark_heavy_test(${name})
  endif()
endfunction()

# zovoz_mark_heavy_test(<test>...)
# Tests that run Tesseract or start a whole program take several cores each and, run
# side by side under `ctest -j`, slowed one another down from seconds to minutes. They
# share one resource lock, so CTest runs only one of them at a time (the light tests
# fill the other cores meanwhile).
function(zovoz_mark_heavy_test)
  set_property(TEST ${ARGN} APPEND PROPERTY RESOURCE_LOCK zovoz_heavy)
endfunction()

# zovoz_add_benchmark(<name> SOURCES <file>... LIBS <lib>...)
function(zovoz_add_benchmark name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} benchmark::benchmark)
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/src)
endfunction()

# Adds every immediate sub-folder of the current source folder that has a CMakeLists.txt.
function(zovoz_add_present_subdirectories)
  file(GLOB children RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT children)
  foreach(child ${children})
    if(IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${child} AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${child}/CMakeLists.txt)
      add_subdirectory(${child})
    endif()
  endforeach()
endfunction()
