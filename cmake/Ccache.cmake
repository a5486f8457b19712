# SPDX-License-Identifier: GPL-3.0-or-later
# ccache, when it is installed and no launcher was chosen: a second build tree
# or a fresh clone then compiles only what changed. scripts/build sets
# CCACHE_BASEDIR to the clone, so that clones in other folders share hits.
option(ZEICHNIX_CCACHE "Compile through ccache when it is installed" ON)
if(ZEICHNIX_CCACHE AND NOT CMAKE_CXX_COMPILER_LAUNCHER)
  find_program(ZEICHNIX_CCACHE_PROGRAM ccache)
  if(ZEICHNIX_CCACHE_PROGRAM)
    # Precompiled headers are cached only with these sloppinesses; the
    # headers they stand for are still part of every hash.
    set(CMAKE_CXX_COMPILER_LAUNCHER ${CMAKE_COMMAND} -E env
        CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
        ${ZEICHNIX_CCACHE_PROGRAM})
  endif()
endif()
