// SPDX-License-Identifier: GPL-3.0-or-later
// Every command of the language: its handler, then its row in the table at
// the end. The table has checked the number of arguments before a handler
// runs, so a handler checks only their values.

#include "core/language/commands.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "core/language/label.h"
#include "core/machine/numeric.h"
#include "core/session/session.h"

namespace zx {

namespace {

bool OutOf(std::int32_t value, std::int32_t low, std::int32_t high) {
  return value < low || value > high;
}

// A rounded angle for StartArc. Beyond the 32-bit range whole turns are
// dropped, which leaves the arc's points and end unchanged.
std::int32_t ArcAngleArgument(double degrees) {
  double angle = RoundHalfEven(degrees);
  if (angle > std::numeric_limits<std::int32_t>::max() ||
      angle < std::numeric_limits<std::int32_t>::min())
    angle = std::fmod(angle, 360.0);
  return static_cast<std::int32_t>(angle);
}

}  // namespace

struct CommandHandlers {
  static void Fault(Session& e, bool faulty) {
    if (faulty) e.status_.Faulty = true;
  }

  // --- Reset, settings, drawing without moving the tool.

  static void New(Session& e, const ParsedLine& p) {
    e.ResetMachine();
    if (p.ArgText1 == "s") {
      e.machine_.SetSpeed(0);
      e.SetCycleTime(1);
    }
  }
  static void ErasePicture(Session& e, const ParsedLine&) { e.machine_.PaintBackground(-1, 0, 0); }
  static void PenUp(Session& e, const ParsedLine&) { e.machine_.SwitchToolOff(); }
  static void PenDown(Session& e, const ParsedLine&) { e.machine_.SwitchToolOn(); }
  static void PenWidth(Session& e, const ParsedLine& p) {
    Fault(e, OutOf(p.Arg1, 0, 850));
    e.machine_.SetToolWidth(p.Arg1);
  }
  static bool BadColor(const ParsedLine& p) {
    return OutOf(p.Arg1, 0, 255) || OutOf(p.Arg2, 0, 255) || OutOf(p.Arg3, 0, 255);
  }
  static void PenColor(Session& e, const ParsedLine& p) {
    Fault(e, BadColor(p));
    if (!e.status_.Faulty) e.machine_.SetToolColor(p.Arg1, p.Arg2, p.Arg3);
  }
  static void BackgroundColor(Session& e, const ParsedLine& p) {
    Fault(e, BadColor(p));
    if (!e.status_.Faulty) e.machine_.PaintBackground(p.Arg1, p.Arg2, p.Arg3);
  }
  static void Fill(Session& e, const ParsedLine& p) { e.machine_.FillArea(p.Arg1, p.Arg2); }
  static void RotationSense(Session& e, const ParsedLine& p) {
    if (p.ArgText1 == "l") e.machine_.State().RotationSense = -1;
    if (p.ArgText1 == "r") e.machine_.State().RotationSense = 1;
    e.UpdateStatusDisplay();
  }
  static void CycleTime(Session& e, const ParsedLine& p) {
    Fault(e, OutOf(p.Arg1, 1, 2000));
    e.SetCycleTime(p.Arg1);
  }
  static void Rate(Session& e, const ParsedLine& p) { e.machine_.SetSpeed(p.Arg1); }

  // --- Rewriting the program text.

  static void English(Session& e, const ParsedLine&) {
    e.TranslateKeywords(e.german_keywords_, e.english_keywords_);
  }
  static void German(Session& e, const ParsedLine&) {
    e.TranslateKeywords(e.english_keywords_, e.german_keywords_);
  }
  static void UpperCase(Session& e, const ParsedLine&) { e.ProgramToUpperCase(); }
  static void LowerCase(Session& e, const ParsedLine&) { e.ProgramToLowerCase(); }

  // --- Loops, procedures, variables, waiting.

  static void Repeat(Session& e, const ParsedLine& p) {
    Fault(e, p.Arg1 < 2);
    if (p.Arg1 <= 1) return;
    if (e.loop_stack_.Full()) {
      e.FlowControlStop(MachineText::RepeatTooDeep);
      return;
    }
    e.loop_stack_.Push({e.position_.CurrentLine, e.position_.LineOffset, p.Arg1});
  }
  static void LoopEnd(Session& e, const ParsedLine&) {
    if (e.loop_stack_.Empty()) {
      e.FlowControlStop(MachineText::LoopEndTooEarly);
      return;
    }
    LoopFrame& top = e.loop_stack_.Top();
    if (top.Remaining < 2) {
      e.loop_stack_.Pop();
      return;
    }
    e.position_.CurrentLine = top.Line;
    e.position_.LineOffset = top.Offset;
    --top.Remaining;
  }
  static void Procedure(Session& e, const ParsedLine& p) {
    // A call without a name or without a label does not jump: it is faulty
    // and the run goes on with the next line, its position and stacks untouched.
    if (!Present(p.ArgText1)) return;
    // The first line from the top that holds the label, as the text stands now.
    const int found = e.editor_.FindLine(LabelText(p.ArgText1));
    if (found < 0) {
      e.status_.Faulty = true;
      return;
    }
    if (e.call_stack_.Full()) {
      e.FlowControlStop(MachineText::CallTooDeep);
      return;
    }
    e.position_.IndentEnabled = 0;
    e.call_stack_.Push({e.position_.CurrentLine, e.position_.LineOffset});
    // The run goes on after the label line: where the line after it begins.
    std::string buffer;
    const std::int64_t offset =
        std::int64_t{e.editor_.LineStart(found)} +
        static_cast<std::int64_t>(e.editor_.LineView(found, buffer).size()) + 2;
    e.position_.CurrentLine = found + 1;
    e.position_.LineOffset = offset > INT32_MAX ? INT32_MAX : static_cast<std::int32_t>(offset);
  }
  static void ProcedureEnd(Session& e, const ParsedLine&) {
    e.position_.IndentEnabled = 1;
    if (e.call_stack_.Empty()) {
      e.FlowControlStop(MachineText::ReturnTooEarly);
      return;
    }
    e.position_.CurrentLine = e.call_stack_.Top().Line;
    e.position_.LineOffset = e.call_stack_.Top().Offset;
    e.call_stack_.Pop();
  }
  static void SetVariable(Session& e, const ParsedLine& p) {
    Fault(e, OutOf(p.Arg1, 1, kVariableCount));
    if (e.status_.Faulty) return;
    const auto index = static_cast<std::size_t>(p.Arg1 - 1);
    e.variables_[index] = p.Arg2;
    e.VariableChanged(index);
  }
  static void AddToVariable(Session& e, const ParsedLine& p) {
    Fault(e, OutOf(p.Arg1, 1, kVariableCount));
    if (e.status_.Faulty) return;
    const auto index = static_cast<std::size_t>(p.Arg1 - 1);
    e.variables_[index] = WrapAdd(e.variables_[index], p.Arg2);
    e.VariableChanged(index);
  }
  static void Wait(Session& e, const ParsedLine& p) {
    Fault(e, OutOf(p.Arg1, 0, 20000));
    if (!e.status_.Faulty) e.StartWait(p.Arg1);
  }

  // --- Moving, turning and placing the tool; each acts whether its line is
  // faulty or not.

  static void MoveTo(Session& e, const ParsedLine& p) { e.machine_.MoveToPoint(p.Arg1, p.Arg2); }
  static void MoveToX(Session& e, const ParsedLine& p) {
    e.machine_.MoveToPoint(p.Arg1, e.machine_.State().Y);
  }
  static void MoveToY(Session& e, const ParsedLine& p) {
    e.machine_.MoveToPoint(e.machine_.State().X, p.Arg1);
  }
  static void Direction(Session& e, const ParsedLine& p) { e.machine_.SetHeading(p.Arg1); }
  // Circle, ellipse, circular arc, elliptic arc or dot; any other combination
  // does nothing and is not faulty.
  static void Circle(Session& e, const ParsedLine& p) {
    const MachineState& s = e.machine_.State();
    const bool text2 = Present(p.ArgText2);
    const bool text3 = Present(p.ArgText3);
    const bool text4 = Present(p.ArgText4);
    if (p.Arg1 > 0 && !text2 && !text3 && !text4) {
      const std::int32_t start = RoundToInt32(s.Heading - s.RotationSense * 90);
      e.machine_.StartArc(p.Arg1, p.Arg1, start, start);
    } else if (p.Arg1 > 0 && p.Arg2 > 0 && !text3 && !text4) {
      // 90 whatever the rotation sense: both senses start at the same point.
      const std::int32_t start = RoundToInt32(s.Heading - 90);
      e.machine_.StartArc(p.Arg1, p.Arg2, start, start);
    } else if (p.Arg1 > 0 && p.Arg2 > 0 && text3 && !text4) {
      e.machine_.StartArc(p.Arg1, p.Arg1, p.Arg2, p.Arg3);
    } else if (p.Arg1 > 0 && p.Arg2 > 0 && text4) {
      e.machine_.StartArc(p.Arg1, p.Arg2, p.Arg3, p.Arg4);
    } else if (p.Arg1 == 0 && !text2 && !text3 && !text4) {
      e.machine_.DrawDot();
    }
  }
  static void Place(Session& e, const ParsedLine& p) {
    e.machine_.State().X = p.Arg1;
    e.machine_.State().Y = p.Arg2;
  }
  static void PlaceX(Session& e, const ParsedLine& p) { e.machine_.State().X = p.Arg1; }
  static void PlaceY(Session& e, const ParsedLine& p) { e.machine_.State().Y = p.Arg1; }
  static void MoveBy(Session& e, const ParsedLine& p) {
    e.machine_.MoveToPoint(e.machine_.State().X + p.Arg1, e.machine_.State().Y + p.Arg2);
  }
  static void MoveByX(Session& e, const ParsedLine& p) {
    e.machine_.MoveToPoint(e.machine_.State().X + p.Arg1, e.machine_.State().Y);
  }
  static void MoveByY(Session& e, const ParsedLine& p) {
    e.machine_.MoveToPoint(e.machine_.State().X, e.machine_.State().Y + p.Arg1);
  }
  static void TurnLeft(Session& e, const ParsedLine& p) { e.machine_.TurnLeft(p.Arg1); }
  static void TurnRight(Session& e, const ParsedLine& p) { e.machine_.TurnRight(p.Arg1); }
  static void Forward(Session& e, const ParsedLine& p) { e.machine_.MoveForward(p.Arg1); }
  static void Backward(Session& e, const ParsedLine& p) { e.machine_.MoveBackward(p.Arg1); }
  // "br" (sense +1) and "bl" (sense -1): an arc around the centre `radius`
  // to that side of the direction of travel, turning the heading by `angle`.
  static void ArcAlong(Session& e, std::int32_t sense, std::int32_t radius, std::int32_t angle) {
    MachineState& s = e.machine_.State();
    s.RotationSense = sense;
    const double heading = Radians(s.Heading);
    s.X += sense * std::cos(heading) * radius;
    s.Y += sense * std::sin(heading) * radius;
    const double start = s.Heading - sense * 90.0;
    e.machine_.StartArc(radius, radius, ArcAngleArgument(start),
                        ArcAngleArgument(start + static_cast<double>(sense) * angle));
  }
  static void ArcRight(Session& e, const ParsedLine& p) { ArcAlong(e, 1, p.Arg1, p.Arg2); }
  static void ArcLeft(Session& e, const ParsedLine& p) { ArcAlong(e, -1, p.Arg1, p.Arg2); }
  static void Shift(Session& e, const ParsedLine& p) {
    e.machine_.State().X += p.Arg1;
    e.machine_.State().Y += p.Arg2;
  }
  static void ShiftX(Session& e, const ParsedLine& p) { e.machine_.State().X += p.Arg1; }
  static void ShiftY(Session& e, const ParsedLine& p) { e.machine_.State().Y += p.Arg1; }

  // --- The author credit and the professional mode.

  static void Author(Session& e, const ParsedLine&) { e.ShowAuthor(); }
  static void Profi(Session& e, const ParsedLine& p) {
    e.professional_mode_ = p.ArgText1 == e.settings_.AccessCode;
  }
};

namespace {

using H = CommandHandlers;
constexpr ArgumentShape kNone{0, 0};   // no argument
constexpr ArgumentShape kUpTo1{0, 1};  // one, or none
constexpr ArgumentShape kUpTo2{0, 2};  // up to two
constexpr ArgumentShape kOne{1, 1};    // exactly one
constexpr ArgumentShape kTwo{2, 2};    // exactly two
constexpr ArgumentShape kTwoOrMore{2, 4};
constexpr ArgumentShape kThreeOrMore{3, 4};
constexpr ArgumentShape kAny{0, 4};

// In the order of the keyword lists, which "eng" and "deu" search from the
// front for the first keyword holding a word.
constexpr Command kCommands[] = {
    {"+++", "+++", kNone, &H::ProcedureEnd},
    {"---", "---", kNone, &H::LoopEnd},
    {"neu", "new", kUpTo1, &H::New},
    {"lb", "ep", kNone, &H::ErasePicture},
    {"wa", "pu", kNone, &H::PenUp},
    {"we", "pd", kNone, &H::PenDown},
    {"wb", "pw", kUpTo1, &H::PenWidth},
    {"wf", "pc", kThreeOrMore, &H::PenColor},
    {"hf", "bc", kThreeOrMore, &H::BackgroundColor},
    {"fl", "fl", kTwoOrMore, &H::Fill},
    {"ds", "rs", kUpTo1, &H::RotationSense},
    {"bt", "cc", kUpTo1, &H::CycleTime},
    {"vz", "rt", kUpTo1, &H::Rate},
    {"eng", "eng", kNone, &H::English},
    {"deu", "deu", kNone, &H::German},
    {"gb", "uc", kNone, &H::UpperCase},
    {"kb", "lc", kNone, &H::LowerCase},
    {"wh", "rp", kUpTo1, &H::Repeat},
    {"pr", "pr", kOne, &H::Procedure},
    {"va", "va", kUpTo2, &H::SetVariable},
    {"vu", "vr", kTwo, &H::AddToVariable},
    {"wt", "wt", kUpTo1, &H::Wait},
    {"fa", "gt", kTwoOrMore, &H::MoveTo},
    {"fax", "gtx", kUpTo1, &H::MoveToX},
    {"fay", "gty", kUpTo1, &H::MoveToY},
    {"ri", "di", kUpTo1, &H::Direction},
    {"kr", "ci", kAny, &H::Circle},
    {"sa", "sa", kTwoOrMore, &H::Place},
    {"sax", "sax", kUpTo1, &H::PlaceX},
    {"say", "say", kUpTo1, &H::PlaceY},
    {"fu", "go", kTwoOrMore, &H::MoveBy},
    {"fux", "gox", kUpTo1, &H::MoveByX},
    {"fuy", "goy", kUpTo1, &H::MoveByY},
    {"dl", "tl", kUpTo1, &H::TurnLeft},
    {"dr", "tr", kUpTo1, &H::TurnRight},
    {"vw", "fw", kUpTo1, &H::Forward},
    {"rw", "bw", kUpTo1, &H::Backward},
    {"br", "br", kTwoOrMore, &H::ArcRight},
    {"bl", "bl", kTwoOrMore, &H::ArcLeft},
    {"su", "sr", kTwoOrMore, &H::Shift},
    {"sux", "srx", kUpTo1, &H::ShiftX},
    {"suy", "sry", kUpTo1, &H::ShiftY},
    {"autor", "author", kNone, &H::Author, false},
    {"profi", "profi", kUpTo1, &H::Profi, false},
};

// A word of up to seven characters as one number: its bytes and its length.
constexpr std::size_t kLongestKey = 7;
std::uint64_t KeyOf(std::string_view word) {
  std::uint64_t key = static_cast<std::uint64_t>(word.size()) << 56;
  for (std::size_t i = 0; i < word.size(); ++i)
    key |= static_cast<std::uint64_t>(static_cast<unsigned char>(word[i])) << (8 * i);
  return key;
}

std::size_t SlotOf(std::uint64_t key, std::size_t slots) {
  return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15u) >> 56) & (slots - 1);
}

std::string KeywordList(std::string_view Command::*language) {
  std::string list(kLabelMark.substr(0, 1));
  for (const Command& command : kCommands)
    if (command.translated) list.append(" ").append(command.*language);
  return list;
}

}  // namespace

bool ArgumentShape::Fits(const ParsedLine& p) const {
  // An argument is there when its text is; a later one never is without it.
  const std::string* texts[] = {&p.ArgText1, &p.ArgText2, &p.ArgText3, &p.ArgText4};
  if (required > 0 && !Present(*texts[required - 1])) return false;
  return most >= 4 || !Present(*texts[most]);
}

std::span<const Command> Commands() {
  return kCommands;
}

const Command* FindCommand(std::string_view word) {
  // Both keywords of every command in an open-addressed table, so a line
  // finds its command in a probe or two instead of comparing with each keyword.
  struct Slot {
    std::uint64_t key = 0;  // 0: free
    const Command* command = nullptr;
  };
  static const std::array<Slot, 256> table = [] {
    std::array<Slot, 256> slots{};
    for (const Command& command : kCommands) {
      for (const std::string_view keyword : {command.german, command.english}) {
        const std::uint64_t key = KeyOf(keyword);
        std::size_t at = SlotOf(key, slots.size());
        while (slots[at].key != 0 && slots[at].key != key) at = (at + 1) % slots.size();
        slots[at] = {key, &command};
      }
    }
    return slots;
  }();
  if (word.empty() || word.size() > kLongestKey) return nullptr;
  const std::uint64_t key = KeyOf(word);
  for (std::size_t at = SlotOf(key, table.size());; at = (at + 1) % table.size()) {
    if (table[at].key == key) return table[at].command;
    if (table[at].key == 0) return nullptr;
  }
}

std::string_view GermanKeywordList() {
  static const std::string list = KeywordList(&Command::german);
  return list;
}

std::string_view EnglishKeywordList() {
  static const std::string list = KeywordList(&Command::english);
  return list;
}

}  // namespace zx
