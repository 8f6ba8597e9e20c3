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

# zovoz_add_qtest(<name> SOURCES <file>... LIBS <lib>... [SCREEN 1080|2160|none] [TIMEOUT s])
# A QtTest executable registered with CTest. Widget tests run on the Xvfb server of
# the requested size that test.sh provides (ZOVOZ_DISPLAY_1080 / ZOVOZ_DISPLAY_2160);
# without one, tests/run-with-display.sh starts a private Xvfb.
function(zovoz_add_qtest name)
  cmake_parse_arguments(ARG "" "SCREEN;TIMEOUT" "SOURCES;LIBS" ${ARGN})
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
  add_test(NAME ${name}
           COMMAND ${CMAKE_SOURCE_DIR}/tests/run-with-display.sh ${ARG_SCREEN} $<TARGET_FILE:${name}>)
  set_tests_properties(${name} PROPERTIES TIMEOUT ${ARG_TIMEOUT}
    ENVIRONMENT "ZOVOZ_SOURCE_DIR=${CMAKE_SOURCE_DIR};ZOVOZ_BINARY_DIR=${CMAKE_BINARY_DIR}")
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
