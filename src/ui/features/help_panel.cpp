// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/features/help_panel.h"

#include <QTextEdit>
#include <utility>

#include "ui/features/help_viewer.h"
#include "ui/widgets/two_line_button.h"
#include "ui/window/window_texts.h"

namespace zx::ui {

// Switches the help text on and off and moves its button to match; the viewer's own hidden flag is
// the only record of the state.
HelpPanel::HelpPanel(QTextEdit* viewer, TwoLineButton* button, QStringList folders)
    : viewer_(viewer), button_(button), folders_(std::move(folders)) {}

void HelpPanel::Toggle(bool german) {
  LoadHelp(viewer_, folders_, german);
  viewer_->setVisible(viewer_->isHidden());
  // isHidden, unlike isVisible, does not depend on whether the parent window is on screen.
  const bool shown = !viewer_->isHidden();
  button_->setGeometry(shown ? kHelpButtonShownPlace : kHelpButtonPlace);
  button_->setCaption(Text(shown ? WindowText::HelpShownCaption : WindowText::HelpCaption, german));
}

void HelpPanel::Hide() {
  viewer_->hide();
  button_->setGeometry(kHelpButtonPlace);
}

}  // namespace zx::ui
