// SPDX-License-Identifier: GPL-3.0-or-later
// Rewriting the program text: keyword translation and letter case; the
// author credit.

#include "core/session/session.h"

namespace zx {

void Session::TranslateKeywords(std::string_view source_list, std::string_view target_list) {
  const int count = editor_.LineCount();
  for (int i = 0; i < count; ++i) {
    const std::string line = editor_.Line(i);
    const std::string text = ToLowerAscii(Trim(line));
    const std::string word = text.substr(0, text.find(' '));
    // Any occurrence counts, not only whole words: "w" is found inside "wa".
    const std::size_t at = word.empty() ? std::string_view::npos : source_list.find(word);
    if (at == std::string_view::npos) continue;
    const std::string replacement(target_list.substr(at, word.size()));
    editor_.ReplaceLine(i, ToLowerAscii(replacement + text.substr(word.size())));
  }
}

void Session::ProgramToUpperCase() {
  const int count = editor_.LineCount();
  for (int i = 0; i < count; ++i) editor_.ReplaceLine(i, ToUpperAscii(editor_.Line(i)));
}

void Session::ProgramToLowerCase() {
  const int count = editor_.LineCount();
  for (int i = 0; i < count; ++i) editor_.ReplaceLine(i, ToLowerAscii(editor_.Line(i)));
}

void Session::ShowAuthor() {
  panel_.SetDisplayText(Display::Led_B, MachineTextIn(MachineText::Author, german_ui_));
}

void Session::LoadKeywordLists() {
  english_keywords_ = EnglishKeywordList();
  german_keywords_ = GermanKeywordList();
}

}  // namespace zx
