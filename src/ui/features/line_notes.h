// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Reasons and hints where the pupil looks: marks under program lines (a red
// wave for a fault, a milder dotted line for a hint) with the reason on
// hover, the live check of a line the caret leaves, and the hint of a
// direct-mode line at the entry. Marks only show: no run reads them.

#include <QObject>
#include <QString>
#include <QTextCursor>
#include <functional>
#include <vector>

#include "core/ports.h"

class QLineEdit;

namespace zx::ui {

class ProgramEdit;

// A note as the pupil reads it: the reason, and the suggestion below it.
QString NoteText(const LineNote& note);

class LineNotes : public QObject {
 public:
  enum class Kind { Fault, Hint, Typed };
  struct Context {
    ProgramEdit* editor;
    QLineEdit* entry;
    std::function<bool()> german;
    std::function<bool()> running;  // a program run is under way
  };
  explicit LineNotes(Context context);

  // A hint from the session: marked under its program line, or shown at the
  // entry for a direct-mode line.
  void TakeHint(const LineNote& note, bool direct_mode);
  // Marks program line `line` (from 1) with a fault's reason and shows the
  // reason beside it at once.
  void ShowFault(int line, const QString& text);
  // Every mark goes when a new run starts.
  void ClearMarks();
  // Before the next direct-mode line: the entry's tooltip as it was.
  void ForgetEntryHint();

  // What the tests read: the marks of line `line` (from 1), of one kind.
  QString MarkText(int line, Kind kind) const;
  bool Marked(int line, Kind kind) const { return !MarkText(line, kind).isEmpty(); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  struct Mark {
    Kind kind;
    QTextCursor line;   // the line's text selected; follows edits above it
    QString text;       // the reason shown on hover
    QString line_text;  // the line's text when it was marked
  };
  void Add(Kind kind, int block, const QString& text);
  void Remove(Kind kind, int block);
  void ScheduleRefresh();
  void Refresh();
  void TextChanged(int position, int removed, int added);
  void CaretMoved();
  void CheckLine(int block);

  Context c_;
  std::vector<Mark> marks_;
  bool refresh_pending_ = false;
  int edited_block_ = -1;  // the line typed in last, checked when the caret leaves it
  QString entry_hint_;     // what the entry's tooltip has gained
};

}  // namespace zx::ui
