# SPDX-License-Identifier: GPL-3.0-or-later
# A Debian package of the installed files: scripts/package builds it.

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zeichnix)
set(CPACK_PACKAGE_VENDOR "The Zeichnix developers")
# The package's Maintainer: the project's name alone until whoever publishes
# a package sets "Name <address>" (scripts/package passes it on from the
# environment): no address is made up here.
set(ZEICHNIX_MAINTAINER "" CACHE STRING "Maintainer of the Debian package, \"Name <address>\"")
if(ZEICHNIX_MAINTAINER)
  set(CPACK_PACKAGE_CONTACT "${ZEICHNIX_MAINTAINER}")
else()
  set(CPACK_PACKAGE_CONTACT "The Zeichnix developers")
endif()
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "simulator of a small numerically controlled drawing machine")
set(CPACK_PACKAGE_DESCRIPTION
    "Zeichnix simulates a small plotter-like machine tool for learning how such
machines are programmed. A tool moves over a sheet and draws while it is
lowered, driven by a small command language with German and English
keywords, line by line or as a stored program with loops, procedures and
variables. zeichnix-run runs programs without a window.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION education)
# Debian packages live under /usr, whatever prefix the build was made for.
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# The library dependencies are read from the executables, not typed by hand.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The window's fonts: metric-compatible stand-ins for Arial and Verdana.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-liberation, fonts-dejavu-core")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_STRIP_FILES ON)
include(CPack)
