// Evaluation of one command line: normalise, split, convert, dispatch, refresh, report.

#include <string>

#include "engine.h"

namespace zx {

namespace {

constexpr int kEnterKey = 13;

bool IsCommentWord(const std::string& word) {
  if (word.empty()) return false;
  switch (word.front()) {
    case '[':
    case '<':
    case '(':
    case '/':
    case '#':
    case '{':
      return true;
    default:
      return false;
  }
}

}  // namespace

namespace {

std::string ConversionMessage(std::string_view text) {
  std::string message = "'";
  message.append(text);
  message.append("' ist kein g\xFCltiger Integerwert");
  return message;
}

}  // namespace

ConversionError::ConversionError(std::string_view text)
    : std::runtime_error(ConversionMessage(text)) {}

// The keyword table, in the order the dispatch tests it. Each keyword
// appears once, so the first match is the only one.
const Engine::Command Engine::kCommands[] = {
    {"neu", "new", &Engine::CmdNew},
    {"lb", "ep", &Engine::CmdErasePicture},
    {"wa", "pu", &Engine::CmdPenUp},
    {"we", "pd", &Engine::CmdPenDown},
    {"wb", "pw", &Engine::CmdPenWidth},
    {"wf", "pc", &Engine::CmdPenColor},
    {"hf", "bc", &Engine::CmdBackgroundColor},
    {"fl", "fl", &Engine::CmdFill},
    {"ds", "rs", &Engine::CmdRotationSense},
    {"bt", "cc", &Engine::CmdCycleTime},
    {"vz", "rt", &Engine::CmdRate},
    {"eng", "eng", &Engine::CmdEnglish},
    {"deu", "deu", &Engine::CmdGerman},
    {"gb", "uc", &Engine::CmdUpperCase},
    {"kb", "lc", &Engine::CmdLowerCase},
    {"wh", "rp", &Engine::CmdRepeat},
    {"---", "---", &Engine::CmdLoopEnd},
    {"pr", "pr", &Engine::CmdProcedure},
    {"+++", "+++", &Engine::CmdProcedureEnd},
    {"va", "va", &Engine::CmdSetVariable},
    {"vu", "vr", &Engine::CmdAddToVariable},
    {"wt", "wt", &Engine::CmdWait},
    {"fa", "gt", &Engine::CmdMoveTo},
    {"fax", "gtx", &Engine::CmdMoveToX},
    {"fay", "gty", &Engine::CmdMoveToY},
    {"ri", "di", &Engine::CmdDirection},
    {"kr", "ci", &Engine::CmdCircle},
    {"sa", "sa", &Engine::CmdPlace},
    {"sax", "sax", &Engine::CmdPlaceX},
    {"say", "say", &Engine::CmdPlaceY},
    {"fu", "go", &Engine::CmdMoveBy},
    {"fux", "gox", &Engine::CmdMoveByX},
    {"fuy", "goy", &Engine::CmdMoveByY},
    {"dl", "tl", &Engine::CmdTurnLeft},
    {"dr", "tr", &Engine::CmdTurnRight},
    {"vw", "fw", &Engine::CmdForward},
    {"rw", "bw", &Engine::CmdBackward},
    {"br", "br", &Engine::CmdArcRight},
    {"bl", "bl", &Engine::CmdArcLeft},
    {"su", "sr", &Engine::CmdShift},
    {"sux", "srx", &Engine::CmdShiftX},
    {"suy", "sry", &Engine::CmdShiftY},
    {"autor", "author", &Engine::CmdAuthor},
};

std::int32_t Engine::ConvertArgument(const std::string& text) {
  std::int32_t value = ParseNumber(text).value_or(0);
  if (text.starts_with("v_")) {
    const std::string_view number_text = std::string_view(text).substr(2);
    const std::optional<std::int32_t> number = ParseNumber(number_text);
    if (!number) throw ConversionError(number_text);
    if (*number >= 1 && *number <= kVariableCount) {
      value = variables_[static_cast<std::size_t>(*number - 1)];
    } else {
      // There is no such variable: the line is faulty and the argument 0.
      status_.Faulty = true;
      value = 0;
    }
  }
  return value;
}

void Engine::ConvertArguments(ParsedLine& p) {
  p.Arg1 = ConvertArgument(p.ArgText1);
  p.Arg2 = ConvertArgument(p.ArgText2);
  p.Arg3 = ConvertArgument(p.ArgText3);
  p.Arg4 = ConvertArgument(p.ArgText4);
}

void Engine::ExecuteLine(std::string_view line_text) {
  status_ = {};
  const std::int32_t line_number = position_.CurrentLine;
  ++lines_run_;

  ParsedLine p = SplitLine(line_text);
  ConvertArguments(p);

  for (const Command& command : kCommands) {
    if (p.CommandWord == command.german || p.CommandWord == command.english) {
      status_.Recognized = true;
      (this->*command.block)(p);
      break;
    }
  }
  if (IsCommentWord(p.CommandWord)) {
    status_.Recognized = true;
    status_.IsComment = true;
  }
  if (p.CommandWord == "profi") {
    status_.Recognized = true;
    CmdProfi(p);
  }

  UpdateStatusDisplay();
  if (status_.Faulty || !status_.Recognized) ReportFaultyLine(line_number);
}

void Engine::ReportFaultyLine(std::int32_t line_number) {
  if (panel_.DirectModeSelected())
    panel_.ShowMessage(german_ui_ ? "Fehlerhafte Eingabe !!!" : "wrong code !!!");
  else
    panel_.AppendError(std::to_string(line_number));
}

void Engine::RunLineGuarded(std::string_view line) {
  Guarded([&] { ExecuteLine(line); });
}

void Engine::E_DirektmodeKeyDown(int key) {
  if (key != kEnterKey) return;
  Guarded([&] {
    ExecuteLine(panel_.EntryText());
    panel_.SelectEntryText();
  });
}

}  // namespace zx
