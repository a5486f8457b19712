// SPDX-License-Identifier: GPL-3.0-or-later
// The command table against what is made from it: the dispatch, the argument
// count check and the keyword translation of "eng" and "deu".

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "core/language/commands.h"
#include "headless/headless_machine.h"

namespace zx {
namespace {

// A keyword names one command; German and English may share it.
TEST(CommandTable, EveryKeywordNamesItsOwnRow) {
  std::map<std::string, const Command*> owner;
  for (const Command& command : Commands()) {
    for (const std::string_view keyword : {command.german, command.english}) {
      EXPECT_EQ(FindCommand(keyword), &command) << keyword;
      const auto [at, added] = owner.emplace(std::string(keyword), &command);
      EXPECT_TRUE(added || at->second == &command) << keyword << " names two commands";
    }
  }
  for (const char* word : {"", "+", "x", "neue", "autorx", "profis", "wa1"})
    EXPECT_EQ(FindCommand(word), nullptr) << word;
}

// "eng" and "deu" search the keyword lists for the first keyword that holds
// the line's first word: a keyword that stood inside an earlier one would be
// translated as that one. Every row's keywords must turn into each other.
TEST(CommandTable, EngAndDeuTranslateEveryKeywordIntoItsPartner) {
  std::string german, english, untranslated;
  for (const Command& command : Commands()) {
    if (command.translated) {
      german += std::string(command.german) + " 1\r\n";
      english += std::string(command.english) + " 1\r\n";
    } else {
      untranslated +=
          std::string(command.german) + " 1\r\n" + std::string(command.english) + " 1\r\n";
    }
  }
  HeadlessMachine m;
  m.StartUp();
  m.editor.SetText(german + untranslated);
  m.session.RunLineGuarded("eng");
  EXPECT_EQ(m.editor.Text(), english + untranslated);
  m.session.RunLineGuarded("deu");
  EXPECT_EQ(m.editor.Text(), german + untranslated);
}

// Each command's line is faulty with one argument more than it takes, or one
// fewer than it needs, and recognised all the same.
TEST(CommandTable, TheArgumentShapeMakesALineFaulty) {
  for (const Command& command : Commands()) {
    const auto line_with = [&](int arguments) {
      std::string line(command.german);
      for (int i = 0; i < arguments; ++i) line += " 1";
      return line;
    };
    HeadlessMachine m;
    m.StartUp();
    if (command.shape.most < 4) {
      m.session.RunLineGuarded(line_with(command.shape.most + 1));
      EXPECT_TRUE(m.session.Status().Recognized) << command.german;
      EXPECT_TRUE(m.session.Status().Faulty) << command.german << " with too many arguments";
    }
    if (command.shape.required > 0) {
      m.session.RunLineGuarded(line_with(command.shape.required - 1));
      EXPECT_TRUE(m.session.Status().Faulty) << command.german << " with too few arguments";
    }
  }
}

}  // namespace
}  // namespace zx
