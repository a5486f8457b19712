# SPDX-License-Identifier: GPL-3.0-or-later
# zeichnix-run linked statically: a process that starts without the dynamic
# loader resolving shared libraries starts several times faster, and most of a
# short run is start-up. The window stays dynamic (Qt is shared).
#
# The system libraries the programs use are interface targets that link the
# shared library, or the static archive in a target marked by
# zeichnix_link_static. A further library is one more zeichnix_system_library
# call here; its users link the target as usual.
option(ZEICHNIX_STATIC_RUN "Link zeichnix-run statically (libpng, zlib, libstdc++, glibc)" ON)
if(ZEICHNIX_SANITIZE OR ZEICHNIX_FUZZ)
  # The sanitizers' runtimes are shared libraries.
  set(ZEICHNIX_STATIC_RUN OFF)
endif()

# zeichnix_system_library(TARGET HEADER SHARED names... STATIC names... [DEPENDS targets...])
# defines TARGET (e.g. PNG::PNG, which find_package(PNG) then keeps).
function(zeichnix_system_library target header)
  cmake_parse_arguments(PARSE_ARGV 2 arg "" "" "SHARED;STATIC;DEPENDS")
  string(MAKE_C_IDENTIFIER "${target}" id)
  find_path(ZEICHNIX_${id}_INCLUDE ${header} REQUIRED)
  find_library(ZEICHNIX_${id}_SHARED NAMES ${arg_SHARED} REQUIRED)
  add_library(${target} INTERFACE IMPORTED GLOBAL)
  target_include_directories(${target} INTERFACE ${ZEICHNIX_${id}_INCLUDE})
  set(shared ${ZEICHNIX_${id}_SHARED})
  if(ZEICHNIX_STATIC_RUN)
    find_library(ZEICHNIX_${id}_STATIC NAMES ${arg_STATIC} REQUIRED)
    set(static ${ZEICHNIX_${id}_STATIC})
    # Evaluated for the target being linked.
    target_link_libraries(${target} INTERFACE
      "$<IF:$<BOOL:$<TARGET_PROPERTY:ZEICHNIX_STATIC>>,${static},${shared}>" ${arg_DEPENDS})
  else()
    target_link_libraries(${target} INTERFACE ${shared} ${arg_DEPENDS})
  endif()
endfunction()

zeichnix_system_library(ZLIB::ZLIB zlib.h SHARED z STATIC libz.a)
zeichnix_system_library(PNG::PNG png.h SHARED png16 png STATIC libpng16.a libpng.a
                        DEPENDS ZLIB::ZLIB m)

# Links `target` statically: its system libraries' archives, and all of it
# with -static where ZEICHNIX_STATIC_RUN is on.
function(zeichnix_link_static target)
  if(ZEICHNIX_STATIC_RUN)
    set_target_properties(${target} PROPERTIES ZEICHNIX_STATIC ON)
    target_link_options(${target} PRIVATE -static)
  endif()
endfunction()
