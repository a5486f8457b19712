# SPDX-License-Identifier: GPL-3.0-or-later
# lld when the compiler can use it: linking the test programs, above all in
# the sanitizer build, is much of a build's time with the default linker.
include(CheckLinkerFlag)
option(ZEICHNIX_LLD "Link with lld when it is installed" ON)
if(ZEICHNIX_LLD)
  check_linker_flag(CXX -fuse-ld=lld ZEICHNIX_HAVE_LLD)
  if(ZEICHNIX_HAVE_LLD)
    add_link_options(-fuse-ld=lld)
  endif()
endif()
# Each function in a section of its own, so that lld can lay out the
# window's start-up functions side by side (src/app/CMakeLists.txt).
if(ZEICHNIX_HAVE_LLD)
  add_compile_options(-ffunction-sections)
endif()
