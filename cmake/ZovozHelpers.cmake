# Precompiled headers. Most of a translation unit's compile time here is spent
# reading the same Qt headers again; a few small owners precompile them once per
# build and every library, test and program reuses theirs (REUSE_FROM). They are
# split by what a target may see: the widget-free libraries never get the Widgets
# headers, and the tests get QtTest with the suite's generous waits. GCC takes a
# precompiled header only if the macros it tested are defined alike, so each owner
# links what its users link (QT_WIDGETS_LIB, QT_TESTLIB_LIB, QT_NETWORK_LIB).
set(ZOVOZ_PCH_GUI
  <algorithm> <functional> <memory> <vector>
  <QByteArray> <QColor> <QDateTime> <QDir> <QFile> <QFileInfo> <QImage> <QList> <QMutex>
  <QObject> <QPainter> <QPixmap> <QPointer> <QSettings> <QString> <QStringList> <QThread>
  <QTimer> <QVariant> <QVector>)
set(ZOVOZ_PCH_WIDGETS <QApplication> <QButtonGroup> <QHBoxLayout> <QLabel> <QMouseEvent>
  <QPushButton> <QVBoxLayout> <QWidget>)
set(ZOVOZ_PCH_TEST <QtTest> <QSignalSpy> <QTemporaryDir> ${CMAKE_SOURCE_DIR}/tests/generouswaits.h)

function(zovoz_pch_owner name)
  cmake_parse_arguments(ARG "" "" "HEADERS;LIBS;DEFINITIONS" ${ARGN})
  add_library(${name} OBJECT ${CMAKE_SOURCE_DIR}/cmake/pchowner.cpp)
  target_link_libraries(${name} PRIVATE ${ARG_LIBS})
  target_compile_definitions(${name} PRIVATE ${ARG_DEFINITIONS})
  target_precompile_headers(${name} PRIVATE ${ARG_HEADERS})
  set_target_properties(${name} PROPERTIES AUTOMOC OFF AUTOUIC OFF AUTORCC OFF)
endfunction()

# zovoz_use_pch(<target> <kind>): <kind> is lib or test. The owner is picked (and
# made the first time) by the Qt modules whose macros the headers test: Widgets or
# only Gui (none without Gui), and for tests also Network, which QtTest looks at.
function(zovoz_use_pch target kind)
  if(CMAKE_DISABLE_PRECOMPILE_HEADERS)
    return()
  endif()
  get_target_property(links ${target} LINK_LIBRARIES)
  zovoz_linked_closure(reached ${links})
  set(headers ${ZOVOZ_PCH_GUI})
  if(Qt5::Widgets IN_LIST reached)
    set(owner zovoz_pch_widgets)
    set(libs Qt5::Widgets)
    list(APPEND headers ${ZOVOZ_PCH_WIDGETS})
  elseif(Qt5::Gui IN_LIST reached)
    set(owner zovoz_pch_gui)
    set(libs Qt5::Gui)
  else()
    return()
  endif()
  set(definitions)
  if(kind STREQUAL "test")
    string(APPEND owner _test)
    list(APPEND libs Qt5::Test)
    list(APPEND headers ${ZOVOZ_PCH_TEST})
    list(APPEND definitions ZOVOZ_SOURCE_DIR="${CMAKE_SOURCE_DIR}" ZOVOZ_BINARY_DIR="${CMAKE_BINARY_DIR}")
    if(Qt5::Network IN_LIST reached)
      string(APPEND owner _network)
      list(APPEND libs Qt5::Network)
    endif()
  endif()
  if(NOT TARGET ${owner})
    zovoz_pch_owner(${owner} HEADERS ${headers} LIBS ${libs} DEFINITIONS ${definitions})
  endif()
  target_precompile_headers(${target} REUSE_FROM ${owner})
  set_property(TARGET ${target} PROPERTY ZOVOZ_USES_PCH ${owner})
endfunction()

# zovoz_add_library(<name> [CORE] SOURCES <file>... LIBS <lib>...)
# One static library of a subsystem, its sources listed (a file that is not listed is
# reported by zovoz_check_listed_sources). CORE marks a widget-free library: it may
# link Qt Core and Gui (and libraries without widgets) but never Qt Widgets, which
# zovoz_check_core_libraries checks; the target zovoz_core builds all of them alone.
function(zovoz_add_library name)
  cmake_parse_arguments(ARG "CORE" "" "SOURCES;LIBS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/src ${CMAKE_CURRENT_BINARY_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_LIBS})
  set_property(GLOBAL APPEND PROPERTY ZOVOZ_LIBRARIES ${name})
  zovoz_use_pch(${name} lib)
  if(ARG_CORE)
    set_property(GLOBAL APPEND PROPERTY ZOVOZ_CORE_LIBRARIES ${name})
    if(NOT TARGET zovoz_core)
      add_custom_target(zovoz_core)
    endif()
    add_dependencies(zovoz_core ${name})
  endif()
endfunction()

# Every library, with what it links, transitively (targets only; plain names pass).
function(zovoz_linked_closure out)
  set(seen)
  set(todo ${ARGN})
  while(todo)
    list(POP_FRONT todo item)
    if(item IN_LIST seen OR NOT TARGET ${item})
      continue()
    endif()
    list(APPEND seen ${item})
    get_target_property(type ${item} TYPE)
    get_target_property(imported ${item} IMPORTED)
    if(imported OR type STREQUAL "INTERFACE_LIBRARY")
      get_target_property(links ${item} INTERFACE_LINK_LIBRARIES)
    else()
      get_target_property(links ${item} LINK_LIBRARIES)
    endif()
    if(links)
      list(APPEND todo ${links})
    endif()
  endwhile()
  set(${out} ${seen} PARENT_SCOPE)
endfunction()

# A core library that reaches Qt Widgets, directly or through another library, stops
# the configuration: the layer above it would have leaked into it.
function(zovoz_check_core_libraries)
  get_property(cores GLOBAL PROPERTY ZOVOZ_CORE_LIBRARIES)
  foreach(core ${cores})
    zovoz_linked_closure(reached ${core})
    foreach(forbidden Qt5::Widgets Qt5::MultimediaWidgets)
      if(forbidden IN_LIST reached)
        message(FATAL_ERROR "${core} is a widget-free library but links ${forbidden} (through: ${reached})")
      endif()
    endforeach()
  endforeach()
endfunction()

# Every .cpp and .h under src/ belongs to a library or program, so that a new file
# cannot be left out of the build unnoticed.
function(zovoz_check_listed_sources)
  file(GLOB_RECURSE present CONFIGURE_DEPENDS RELATIVE ${CMAKE_SOURCE_DIR}
       ${CMAKE_SOURCE_DIR}/src/*.cpp ${CMAKE_SOURCE_DIR}/src/*.h)
  get_property(targets GLOBAL PROPERTY ZOVOZ_LIBRARIES)
  set(listed)
  foreach(target ${targets} ${ARGN})
    get_target_property(dir ${target} SOURCE_DIR)
    get_target_property(sources ${target} SOURCES)
    foreach(source ${sources})
      get_filename_component(path ${source} ABSOLUTE BASE_DIR ${dir})
      file(RELATIVE_PATH path ${CMAKE_SOURCE_DIR} ${path})
      list(APPEND listed ${path})
    endforeach()
  endforeach()
  set(missing)
  foreach(file ${present})
    if(NOT file IN_LIST listed)
      list(APPEND missing ${file})
    endif()
  endforeach()
  if(missing)
    string(REPLACE ";" "\n  " missing "${missing}")
    message(FATAL_ERROR "Sources under src/ that no library lists (add them to their folder's CMakeLists.txt):\n  ${missing}")
  endif()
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
  # The tests' precompiled header ends with generouswaits.h; without one it is
  # included ahead of the source.
  zovoz_use_pch(${name} test)
  get_target_property(pch ${name} ZOVOZ_USES_PCH)
  if(NOT pch)
    target_compile_options(${name} PRIVATE "SHELL:-include ${CMAKE_SOURCE_DIR}/tests/generouswaits.h")
  endif()
  set(heavy)
  if(ARG_HEAVY)
    set(heavy HEAVY)
  endif()
  zovoz_add_qtest_run(${name} TARGET ${name} SCREEN ${ARG_SCREEN} TIMEOUT ${ARG_TIMEOUT} ${heavy})
endfunction()

# zovoz_add_qtest_run(<name> TARGET <test program> [SCREEN 1080|2160|none] [TIMEOUT s] [HEAVY])
# A run of a test program made by zovoz_add_qtest, registered with CTest as <name>:
# the same program runs on the doubled screen without being compiled and linked again.
function(zovoz_add_qtest_run name)
  cmake_parse_arguments(ARG "HEAVY" "TARGET;SCREEN;TIMEOUT" "" ${ARGN})
  if(NOT ARG_SCREEN)
    set(ARG_SCREEN 1080)
  endif()
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 300)
  endif()
  add_test(NAME ${name}
           COMMAND ${CMAKE_SOURCE_DIR}/tests/run-with-display.sh ${ARG_SCREEN} $<TARGET_FILE:${ARG_TARGET}>)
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
  zovoz_use_pch(${name} lib)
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
