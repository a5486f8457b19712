// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The keyboard focus moved by the machine's own steps (the program clock, the
// end of a move), not by the user.

class QWidget;

namespace zx::ui {

// True while the control that holds the focus in `widget`'s window is a
// button, radio button or check box being held down, by the mouse or the
// space bar.
bool PressInProgress(const QWidget* widget);

// Gives `widget` the keyboard focus, unless a press is in progress: a button
// that loses the focus while it is held down cancels the press, and the
// user's click would be lost. The step then leaves the focus alone, exactly
// as if it had come just before the press; the next step moves it.
void GiveStepFocus(QWidget* widget);

}  // namespace zx::ui
