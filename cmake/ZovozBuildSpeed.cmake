# Build speed without changing what is built.
# - ccache as the compiler launcher when it is installed (a later build of the same
#   sources on this machine then costs little). The precompiled headers are cacheable
#   only with the sloppiness below, so a plain `ccache` launcher gets it too.
# - lld as the linker when it is installed: about ninety test programs link here, and
#   GNU ld spends seconds on each one's debug information.
find_program(ZOVOZ_CCACHE ccache)
mark_as_advanced(ZOVOZ_CCACHE)
foreach(lang C CXX)
  if(NOT DEFINED CMAKE_${lang}_COMPILER_LAUNCHER AND ZOVOZ_CCACHE)
    set(CMAKE_${lang}_COMPILER_LAUNCHER ${ZOVOZ_CCACHE})
  endif()
  if(CMAKE_${lang}_COMPILER_LAUNCHER MATCHES "(^|/)ccache$")
    set(CMAKE_${lang}_COMPILER_LAUNCHER
        ${CMAKE_COMMAND} -E env CCACHE_SLOPPINESS=pch_defines,time_macros
        ${CMAKE_${lang}_COMPILER_LAUNCHER})
  endif()
endforeach()

option(ZOVOZ_USE_LLD "Link with lld when it is installed" ON)
if(ZOVOZ_USE_LLD)
  include(CheckLinkerFlag)
  check_linker_flag(CXX -fuse-ld=lld ZOVOZ_HAVE_LLD)
  if(ZOVOZ_HAVE_LLD)
    add_link_options(-fuse-ld=lld)
  endif()
endif()
