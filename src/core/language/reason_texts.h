// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The texts of the reasons and hints, and what each command does and takes
// in words, in both languages: the tables behind reasons.cpp.

#include <string_view>

#include "core/language/commands.h"

namespace zx::reason_texts {

enum class Text {
  Unknown,
  DidYouMean,
  Or,
  Glued,
  Write,
  Empty,
  EmptyWrite,
  LabelReached,
  LabelReachedWrite,
  TooFew,
  TooMany,
  NothingAfter,
  TooBig,
  TooSmall,
  TooBigVia,
  TooSmallVia,
  Takes,
  AtLeast,
  NotANumberFaulty,
  NoSuchVariable,
  NoSuchVariableWrite,
  NoLabel,
  NoLabelWrite,
  LoopEndTooEarly,
  LoopEndTooEarlyWrite,
  ReturnTooEarly,
  ReturnTooEarlyWrite,
  RepeatTooDeep,
  CallTooDeep,
  DoesNotFit,
  NotANumber,
  WhyComma,
  WhyPoint,
  WhyLetter,
  WhyTooLong,
  WhyOther,
  NotRead,
  Bare,
  CommentVariable,
  Count
};

// The text in the interface language, in Windows-1252.
std::string_view TextIn(Text text, bool german);

// What a command does (Meaning), what it takes (Takes), its checked
// arguments' names split by '|' (Args) and its own hint when it has no
// argument (Bare), in Windows-1252; empty where the table says nothing.
enum class Word { Meaning = 0, Takes = 2, Args = 4, Bare = 6 };
std::string_view WordsOf(const Command& command, Word word, bool german);

}  // namespace zx::reason_texts
