// Loops, procedures, variables and the wait command.

#include "core/engine.h"
#include "core/machine/numeric.h"

namespace zx {

void Engine::FlowControlStop(const char* german, const char* english) {
  HaltProgram(german_ui_ ? german : english);
  panel_.AppendError(std::to_string(position_.CurrentLine));
}

void Engine::CmdRepeat(const ParsedLine& p) {
  if (Present(p.ArgText2) || p.Arg1 < 2) status_.Faulty = true;
  if (p.Arg1 <= 1) return;
  if (loop_stack_.Full()) {
    FlowControlStop("Fehler: WH zu tief  ", "Error: RP too deep  ");
    return;
  }
  loop_stack_.Push({position_.CurrentLine, position_.LineOffset, p.Arg1});
}

void Engine::CmdLoopEnd(const ParsedLine& p) {
  if (Present(p.ArgText1)) status_.Faulty = true;
  if (loop_stack_.Empty()) {
    FlowControlStop("Fehler: --- vor WH  ", "Error: --- bevor RP");
    return;
  }
  LoopFrame& top = loop_stack_.Top();
  if (top.Remaining < 2) {
    loop_stack_.Pop();
    return;
  }
  position_.CurrentLine = top.Line;
  position_.LineOffset = top.Offset;
  --top.Remaining;
}

void Engine::CmdProcedure(const ParsedLine& p) {
  if (Present(p.ArgText2) || !Present(p.ArgText1)) status_.Faulty = true;
  // A call without a name or without a label does not jump: it is faulty and
  // the run goes on with the next line, its position and stacks untouched.
  if (!Present(p.ArgText1)) return;
  // The first line from the top that holds the label, as the text stands now.
  const int found = editor_.FindLine("+ " + p.ArgText1);
  if (found < 0) {
    status_.Faulty = true;
    return;
  }
  if (call_stack_.Full()) {
    FlowControlStop("Fehler: PR zu tief  ", "Error: PR too deep  ");
    return;
  }
  position_.IndentEnabled = 0;
  call_stack_.Push({position_.CurrentLine, position_.LineOffset});
  // The run goes on after the label line: where the line after it begins.
  std::string buffer;
  const std::int64_t offset = std::int64_t{editor_.LineStart(found)} +
                              static_cast<std::int64_t>(editor_.LineView(found, buffer).size()) + 2;
  position_.CurrentLine = found + 1;
  position_.LineOffset = offset > INT32_MAX ? INT32_MAX : static_cast<std::int32_t>(offset);
}

void Engine::CmdProcedureEnd(const ParsedLine& p) {
  position_.IndentEnabled = 1;
  if (Present(p.ArgText1)) status_.Faulty = true;
  if (call_stack_.Empty()) {
    FlowControlStop("Fehler: +++ vor PR  ", "Error: +++ bevor PR");
    return;
  }
  position_.CurrentLine = call_stack_.Top().Line;
  position_.LineOffset = call_stack_.Top().Offset;
  call_stack_.Pop();
}

void Engine::CmdSetVariable(const ParsedLine& p) {
  if (Present(p.ArgText3) || p.Arg1 < 1 || p.Arg1 > kVariableCount) status_.Faulty = true;
  if (!status_.Faulty) variables_[static_cast<std::size_t>(p.Arg1 - 1)] = p.Arg2;
}

void Engine::CmdAddToVariable(const ParsedLine& p) {
  if (Present(p.ArgText3) || p.Arg1 < 1 || p.Arg1 > kVariableCount || !Present(p.ArgText2))
    status_.Faulty = true;
  if (status_.Faulty) return;
  std::int32_t& variable = variables_[static_cast<std::size_t>(p.Arg1 - 1)];
  variable = WrapAdd(variable, p.Arg2);
}

void Engine::CmdWait(const ParsedLine& p) {
  if (Present(p.ArgText2) || p.Arg1 < 0 || p.Arg1 > 20000) status_.Faulty = true;
  if (!status_.Faulty) StartWait(p.Arg1);
}

}  // namespace zx
