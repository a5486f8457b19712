// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The small dialog before a G-code export: the machine's profile, the scale,
// the feed, the hatching of fills and one file per colour.

#include <QDialog>
#include <array>

#include "formats/gcode_writer.h"

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;

namespace zx::ui {

// The options of each profile, by GcodeProfile, and the profile chosen.
struct GcodeChoice {
  std::array<GcodeOptions, 3> profiles;
  GcodeProfile chosen = GcodeProfile::kServo;
  GcodeOptions& Chosen() { return profiles[static_cast<std::size_t>(chosen)]; }
};

class GcodeDialog : public QDialog {
 public:
  GcodeDialog(QWidget* parent, const GcodeChoice& choice, bool german);
  // The choice with the dialog's values.
  GcodeChoice Result() const;

 private:
  void ShowProfile(GcodeProfile profile);

  GcodeChoice choice_;
  QComboBox* profile_;
  QDoubleSpinBox* scale_;
  QDoubleSpinBox* feed_;
  QCheckBox* hatch_;
  QDoubleSpinBox* spacing_;
  QCheckBox* per_color_;
};

}  // namespace zx::ui
