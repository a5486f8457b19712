// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/features/help_viewer.h"

#include <QColor>
#include <QDir>
#include <QScrollBar>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <algorithm>

#include "ui/features/program_files.h"
#include "ui/window/window_texts.h"

namespace zx::ui {

namespace {

// Every other size of a large font is rastered and laid out anew, and a
// help file of hundreds of them kept the window busy for a minute; the
// help files themselves use 10 to 16 pt.
constexpr int kMaxHalfPoints = 144;

QTextCharFormat FormatOf(const RtfRun& run, const QStringList& default_families) {
  QTextCharFormat format;
  format.setFontWeight(run.bold ? QFont::Bold : QFont::Normal);
  format.setFontItalic(run.italic);
  format.setFontUnderline(run.underline);
  format.setFontPointSize(std::min(run.half_points, kMaxHalfPoints) / 2.0);
  if (run.color) format.setForeground(QColor(run.color->red, run.color->green, run.color->blue));
  // The named font where the desktop has it, else a like one.
  QStringList families;
  if (!run.font.empty()) families << QString::fromStdString(run.font);
  if (run.fixed_pitch) {
    families << QStringLiteral("Liberation Mono") << QStringLiteral("DejaVu Sans Mono");
    format.setFontFixedPitch(true);
    format.setFontStyleHint(QFont::Monospace);
  }
  if (!families.isEmpty()) format.setFontFamilies(families + default_families);
  return format;
}

Qt::Alignment AlignmentOf(RtfAlignment alignment) {
  switch (alignment) {
    case RtfAlignment::Center:
      return Qt::AlignHCenter;
    case RtfAlignment::Right:
      return Qt::AlignRight;
    case RtfAlignment::Justified:
      return Qt::AlignJustify;
    case RtfAlignment::Left:
      break;
  }
  return Qt::AlignLeft;
}

}  // namespace

QString InstalledHelpFolder() {
  return QStringLiteral(ZEICHNIX_INSTALLED_HELP);
}

QStringList HelpFolders(const QString& executable_folder, const QString& installed_folder) {
  return InstallFolders(executable_folder, QStringLiteral("help"),
                        QStringLiteral(ZEICHNIX_DATA_FROM_BIN "/help"), installed_folder);
}

void LoadHelp(QTextEdit* viewer, const QStringList& folders, bool german) {
  QTextDocument* document = viewer->document();
  // A read-only text needs no history of its loads.
  document->setUndoRedoEnabled(false);
  document->clear();
  // Room round the text and between paragraphs, so the manual reads easily.
  document->setDocumentMargin(10);
  const QString name = german ? QStringLiteral("help_ger.rtf") : QStringLiteral("help_eng.rtf");
  bool found = false;
  for (const QString& folder : folders) {
    if (const auto bytes = ReadWholeFile(QDir(folder).filePath(name))) {
      RenderDocument(ReadRtf(*bytes), document);
      found = true;
      break;
    }
  }
  if (!found) QTextCursor(document).insertText(Text(WindowText::HelpNotFound, german));
  // The viewer's caret was pushed along by the inserted text; the reader
  // starts at the top.
  viewer->moveCursor(QTextCursor::Start);
  viewer->verticalScrollBar()->setValue(0);
}

void RenderDocument(const RtfDocument& document, QTextDocument* target) {
  const QStringList default_families = target->defaultFont().families();
  QTextCursor cursor(target);
  cursor.beginEditBlock();
  bool first = true;
  for (const RtfParagraph& paragraph : document.paragraphs) {
    QTextBlockFormat block;
    block.setAlignment(AlignmentOf(paragraph.alignment));
    block.setBottomMargin(3);
    if (first)
      cursor.setBlockFormat(block);
    else
      cursor.insertBlock(block, QTextCharFormat());
    first = false;
    for (const RtfRun& run : paragraph.runs) {
      const QString text = QString::fromUtf8(run.text);
      cursor.insertText(text, document.rich ? FormatOf(run, default_families) : QTextCharFormat());
    }
  }
  cursor.endEditBlock();
}

}  // namespace zx::ui
