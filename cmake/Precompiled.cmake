# SPDX-License-Identifier: GPL-3.0-or-later
# Precompiled headers for the code that includes Qt or GoogleTest: their
# headers are most of what each such file costs to compile.
#   zeichnix_precompile(TARGET [QT] [GTEST])

set(ZEICHNIX_PCH_STD <algorithm> <array> <functional> <memory> <string> <string_view> <vector>)
set(ZEICHNIX_PCH_QT
    <QApplication> <QColor> <QDir> <QFile> <QFileInfo> <QImage> <QKeyEvent> <QLabel>
    <QLineEdit> <QMouseEvent> <QPainter> <QPlainTextEdit> <QPushButton> <QRadioButton>
    <QScrollBar> <QString> <QStringList> <QTextBlock> <QTextCursor> <QTextDocument>
    <QTextEdit> <QWidget>)
set(ZEICHNIX_PCH_GTEST <gtest/gtest.h>)

function(zeichnix_precompile target)
  if(NOT ZEICHNIX_PCH)
    return()
  endif()
  cmake_parse_arguments(PCH "QT;GTEST" "" "" ${ARGN})
  set(headers ${ZEICHNIX_PCH_STD})
  if(PCH_QT)
    list(APPEND headers ${ZEICHNIX_PCH_QT})
  endif()
  if(PCH_GTEST)
    list(APPEND headers ${ZEICHNIX_PCH_GTEST})
  endif()
  target_precompile_headers(${target} PRIVATE ${headers})
endfunction()

# The window's library and the test programs compile a few files at a time as
# one (a unity build): each file instantiates the same Qt and GoogleTest
# templates, and compiling those copies is most of what such a file costs.
#   zeichnix_unity(TARGET)
option(ZEICHNIX_UNITY "Compile the test programs' files in batches" ON)
function(zeichnix_unity target)
  if(ZEICHNIX_UNITY)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 5)
  endif()
endfunction()
