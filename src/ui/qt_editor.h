#pragma once
// The program editor port over a QTextEdit. Positions count every line break
// as two characters (CR LF), as the core expects; QTextDocument counts one.

#include <string>
#include <string_view>
#include <vector>

#include "ports.h"

class QTextEdit;
class QTextDocument;

namespace zx::ui {

class QtEditor : public ProgramEditor {
 public:
  // The editor widget is set once the window has created it.
  void Attach(QTextEdit* edit) { edit_ = edit; }

  int LineCount() const override;
  std::string Line(int index) const override;
  void ReplaceLine(int index, const std::string& text) override;
  void PlaceCaret(int position) override;
  void Select(int position, int length) override;
  void SetSelectionBold(bool bold) override;
  void SetSelectionColor(Color color) override;
  int CaretColumn() const override;
  void Focus() override;
  int LineStart(int index) const override;

  // The whole text as program lines of Windows-1252 bytes, and replaced by
  // them in the editor's plain default look, with a fresh undo history.
  std::vector<std::string> Lines() const;
  void SetLines(const std::vector<std::string_view>& lines);

  // Conversions between the core's positions and the document's.
  int Length() const;
  int ToDocumentPosition(int position) const;
  int FromDocumentPosition(int document_position) const;

 private:
  QTextDocument* Document() const;

  QTextEdit* edit_ = nullptr;
};

}  // namespace zx::ui
