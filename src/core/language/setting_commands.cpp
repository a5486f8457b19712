// The commands that reset the machine, change its settings and draw
// without moving the tool.

#include "core/engine.h"

namespace zx {

namespace {

bool OutOf(std::int32_t value, std::int32_t low, std::int32_t high) {
  // Both limits belong to the allowed range.
  return value < low || value > high;
}

}  // namespace

void Engine::CmdNew(const ParsedLine& p) {
  // Marking the line faulty does not stop the command: the reset still takes place.
  if (Present(p.ArgText2)) status_.Faulty = true;
  ResetMachine();
  if (p.ArgText1 == "s") {
    // Set after the reset, so that these values are the ones that remain.
    SetSpeed(0);
    SetCycleTime(1);
  }
}

void Engine::CmdErasePicture(const ParsedLine& p) {
  if (Present(p.ArgText1) || Present(p.ArgText2)) status_.Faulty = true;
  // A negative red keeps the background colour and repaints the sheet with it.
  PaintBackground(-1, 0, 0);
}

void Engine::CmdPenUp(const ParsedLine& p) {
  if (Present(p.ArgText1)) status_.Faulty = true;
  SwitchToolOff();
}

void Engine::CmdPenDown(const ParsedLine& p) {
  if (Present(p.ArgText1)) status_.Faulty = true;
  SwitchToolOn();
}

void Engine::CmdPenWidth(const ParsedLine& p) {
  if (Present(p.ArgText2) || OutOf(p.Arg1, 0, 850)) status_.Faulty = true;
  // Applied even when faulty; the machine brings the width into range, 900 to 850 and -5 to 1.
  SetToolWidth(p.Arg1);
}

void Engine::CmdPenColor(const ParsedLine& p) {
  if (!Present(p.ArgText3) || OutOf(p.Arg1, 0, 255) || OutOf(p.Arg2, 0, 255) ||
      OutOf(p.Arg3, 0, 255))
    status_.Faulty = true;
  // Skipped when faulty, because the components are added unmasked: a red of 256 would come out as
  // a green of 1.
  if (!status_.Faulty) SetToolColor(p.Arg1, p.Arg2, p.Arg3);
}

void Engine::CmdBackgroundColor(const ParsedLine& p) {
  if (!Present(p.ArgText3) || OutOf(p.Arg1, 0, 255) || OutOf(p.Arg2, 0, 255) ||
      OutOf(p.Arg3, 0, 255))
    status_.Faulty = true;
  // A negative red would also be taken as keeping the old colour.
  if (!status_.Faulty) PaintBackground(p.Arg1, p.Arg2, p.Arg3);
}

void Engine::CmdFill(const ParsedLine& p) {
  if (!Present(p.ArgText2)) status_.Faulty = true;
  FillArea(p.Arg1, p.Arg2);
}

void Engine::CmdRotationSense(const ParsedLine& p) {
  if (Present(p.ArgText2)) status_.Faulty = true;
  // Any other word leaves the sense as it was.
  if (p.ArgText1 == "l") state_.RotationSense = -1;
  if (p.ArgText1 == "r") state_.RotationSense = 1;
  UpdateStatusDisplay();
}

void Engine::CmdCycleTime(const ParsedLine& p) {
  if (Present(p.ArgText2) || OutOf(p.Arg1, 1, 2000)) status_.Faulty = true;
  SetCycleTime(p.Arg1);
}

void Engine::CmdRate(const ParsedLine& p) {
  if (Present(p.ArgText2)) status_.Faulty = true;
  SetSpeed(p.Arg1);
}

}  // namespace zx
