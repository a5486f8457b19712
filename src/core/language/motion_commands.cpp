// The commands that move, turn and place the tool. Each acts whether its
// line is faulty or not.

#include <cmath>
#include <cstdint>
#include <limits>

#include "core/engine.h"
#include "core/machine/numeric.h"

namespace zx {

namespace {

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

void Engine::CmdMoveTo(const ParsedLine& p) {
  if (!Present(p.ArgText2)) status_.Faulty = true;
  MoveToPoint(p.Arg1, p.Arg2);
}

void Engine::CmdMoveToX(const ParsedLine& p) {
  if (Present(p.ArgText2)) status_.Faulty = true;
  MoveToPoint(p.Arg1, state_.Y);
}

void Engine::CmdMoveToY(const ParsedLine& p) {
  if (Present(p.ArgText2)) status_.Faulty = true;
  MoveToPoint(state_.X, p.Arg1);
}

void Engine::CmdDirection(const ParsedLine& p) {
  if (Present(p.ArgText2)) status_.Faulty = true;
  SetHeading(p.Arg1);
}

// Circle, ellipse, circular arc, elliptic arc or dot; any other combination
// does nothing and is not faulty.
void Engine::CmdCircle(const ParsedLine& p) {
  const bool text2 = Present(p.ArgText2);
  const bool text3 = Present(p.ArgText3);
  const bool text4 = Present(p.ArgText4);
  if (p.Arg1 > 0 && !text2 && !text3 && !text4) {
    const std::int32_t start = RoundToInt32(state_.Heading - state_.RotationSense * 90);
    StartArc(p.Arg1, p.Arg1, start, start);
  } else if (p.Arg1 > 0 && p.Arg2 > 0 && !text3 && !text4) {
    // 90 whatever the rotation sense: both senses start at the same point.
    const std::int32_t start = RoundToInt32(state_.Heading - 90);
    StartArc(p.Arg1, p.Arg2, start, start);
  } else if (p.Arg1 > 0 && p.Arg2 > 0 && text3 && !text4) {
    StartArc(p.Arg1, p.Arg1, p.Arg2, p.Arg3);
  } else if (p.Arg1 > 0 && p.Arg2 > 0 && text4) {
    StartArc(p.Arg1, p.Arg2, p.Arg3, p.Arg4);
  } else if (p.Arg1 == 0 && !text2 && !text3 && !text4 && state_.ToolOn) {
    // From just above and left of the point, so a whole-numbered position
    // gives a line of no length: a round dot when wide, nothing when thin.
    sheet_.MoveTo({RoundToPixel(state_.X - 0.01), RoundToPixel(state_.Y - 0.01)});
    sheet_.LineTo({RoundToPixel(state_.X), RoundToPixel(state_.Y)});
  }
}

void Engine::CmdPlace(const ParsedLine& p) {
  if (!Present(p.ArgText2)) status_.Faulty = true;
  state_.X = p.Arg1;
  state_.Y = p.Arg2;
}

void Engine::CmdPlaceX(const ParsedLine& p) {
  if (Present(p.ArgText2)) status_.Faulty = true;
  state_.X = p.Arg1;
}

void Engine::CmdPlaceY(const ParsedLine& p) {
  if (Present(p.ArgText2)) status_.Faulty = true;
  state_.Y = p.Arg1;
}

void Engine::CmdMoveBy(const ParsedLine& p) {
  if (!Present(p.ArgText2)) status_.Faulty = true;
  MoveToPoint(state_.X + p.Arg1, state_.Y + p.Arg2);
}

void Engine::CmdMoveByX(const ParsedLine& p) {
  if (Present(p.ArgText2)) status_.Faulty = true;
  MoveToPoint(state_.X + p.Arg1, state_.Y);
}

void Engine::CmdMoveByY(const ParsedLine& p) {
  if (Present(p.ArgText2)) status_.Faulty = true;
  MoveToPoint(state_.X, state_.Y + p.Arg1);
}

void Engine::CmdTurnLeft(const ParsedLine& p) {
  if (Present(p.ArgText2)) status_.Faulty = true;
  TurnLeft(p.Arg1);
}

void Engine::CmdTurnRight(const ParsedLine& p) {
  if (Present(p.ArgText2)) status_.Faulty = true;
  TurnRight(p.Arg1);
}

void Engine::CmdForward(const ParsedLine& p) {
  if (Present(p.ArgText2)) status_.Faulty = true;
  MoveForward(p.Arg1);
}

void Engine::CmdBackward(const ParsedLine& p) {
  if (Present(p.ArgText2)) status_.Faulty = true;
  MoveBackward(p.Arg1);
}

void Engine::ArcAlong(std::int32_t sense, std::int32_t radius, std::int32_t angle) {
  state_.RotationSense = sense;
  const double heading = Radians(state_.Heading);
  state_.X += sense * std::cos(heading) * radius;
  state_.Y += sense * std::sin(heading) * radius;
  const double start = state_.Heading - sense * 90.0;
  StartArc(radius, radius, ArcAngleArgument(start),
           ArcAngleArgument(start + static_cast<double>(sense) * angle));
}

void Engine::CmdArcRight(const ParsedLine& p) {
  if (!Present(p.ArgText2)) status_.Faulty = true;
  ArcAlong(1, p.Arg1, p.Arg2);
}

void Engine::CmdArcLeft(const ParsedLine& p) {
  if (!Present(p.ArgText2)) status_.Faulty = true;
  ArcAlong(-1, p.Arg1, p.Arg2);
}

void Engine::CmdShift(const ParsedLine& p) {
  if (!Present(p.ArgText2)) status_.Faulty = true;
  state_.X += p.Arg1;
  state_.Y += p.Arg2;
}

void Engine::CmdShiftX(const ParsedLine& p) {
  if (Present(p.ArgText2)) status_.Faulty = true;
  state_.X += p.Arg1;
}

void Engine::CmdShiftY(const ParsedLine& p) {
  if (Present(p.ArgText2)) status_.Faulty = true;
  state_.Y += p.Arg1;
}

}  // namespace zx
