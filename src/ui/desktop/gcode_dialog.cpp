// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/desktop/gcode_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QVBoxLayout>

#include "ui/window/window_texts.h"

namespace zx::ui {

namespace {

// Builds the export dialog from a copy of the caller's choice and reads the controls back into
// another copy. Scale, hatching, spacing and one file per colour have a single value for all
// profiles, while each profile has its own feed. As one feed box serves all of them, a change of
// profile first stores the shown feed in choice_ and then loads the next one. Result() adds what
// the controls hold at that moment.
QDoubleSpinBox* SpinBox(QWidget* parent, double low, double high, int decimals, double step,
                        const QString& suffix) {
  auto* box = new QDoubleSpinBox(parent);
  box->setRange(low, high);
  box->setDecimals(decimals);
  box->setSingleStep(step);
  box->setSuffix(suffix);
  return box;
}

}  // namespace

GcodeDialog::GcodeDialog(QWidget* parent, const GcodeChoice& choice, bool german)
    : QDialog(parent), choice_(choice) {
  setObjectName(QStringLiteral("gcodeDialog"));
  setWindowTitle(Text(WindowText::GcodeDialogTitle, german));
  profile_ = new QComboBox(this);
  profile_->setObjectName(QStringLiteral("gcodeProfile"));
  // The entries must stand in the order of GcodeProfile's values, because the index in the list is
  // cast to the enum and back.
  profile_->addItem(Text(WindowText::GcodeServo, german));
  profile_->addItem(Text(WindowText::GcodeZ, german));
  profile_->addItem(Text(WindowText::GcodeLaser, german));
  scale_ = SpinBox(this, 0.01, 10, 4, 0.01, QStringLiteral(" mm"));
  scale_->setObjectName(QStringLiteral("gcodeScale"));
  feed_ = SpinBox(this, 1, 100000, 0, 50, QStringLiteral(" mm/min"));
  feed_->setObjectName(QStringLiteral("gcodeFeed"));
  hatch_ = new QCheckBox(Text(WindowText::GcodeHatch, german), this);
  hatch_->setObjectName(QStringLiteral("gcodeHatch"));
  spacing_ = SpinBox(this, 0, 100, 2, 0.1, QStringLiteral(" mm"));
  spacing_->setObjectName(QStringLiteral("gcodeSpacing"));
  // This text stands in place of the number while the box is at its minimum, 0.
  spacing_->setSpecialValueText(Text(WindowText::GcodeSpacingPen, german));
  per_color_ = new QCheckBox(Text(WindowText::GcodePerColor, german), this);
  per_color_->setObjectName(QStringLiteral("gcodePerColor"));

  auto* form = new QFormLayout;
  form->addRow(Text(WindowText::GcodeProfileLabel, german), profile_);
  form->addRow(Text(WindowText::GcodeScaleLabel, german), scale_);
  form->addRow(Text(WindowText::GcodeFeedLabel, german), feed_);
  form->addRow(QString(), hatch_);
  form->addRow(Text(WindowText::GcodeSpacingLabel, german), spacing_);
  form->addRow(QString(), per_color_);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(buttons);

  // The shared values are taken from the chosen profile alone; what the other two hold for them is
  // not shown, and Result() overwrites it.
  const GcodeOptions& o = choice_.profiles[static_cast<std::size_t>(choice_.chosen)];
  scale_->setValue(o.mm_per_px);
  hatch_->setChecked(o.hatch);
  spacing_->setValue(o.hatch_spacing_mm);
  per_color_->setChecked(o.file_per_color);
  connect(hatch_, &QCheckBox::toggled, spacing_, &QWidget::setEnabled);
  // toggled fires only on a change, so the starting state has to be set by hand.
  spacing_->setEnabled(o.hatch);
  profile_->setCurrentIndex(static_cast<int>(choice_.chosen));
  ShowProfile(choice_.chosen);
  // Connected only after the index and the feed are set. Otherwise selecting the second or third
  // entry above would run the handler early and store the feed box's untouched minimum of 1 as
  // that profile's feed.
  connect(profile_, &QComboBox::currentIndexChanged, this, [this](int index) {
    // The feed of the profile left is kept for when it is chosen again.
    choice_.Chosen().feed = feed_->value();
    // Until this line chosen names the profile being left, so its feed must be stored before.
    choice_.chosen = static_cast<GcodeProfile>(index);
    ShowProfile(choice_.chosen);
  });
}

void GcodeDialog::ShowProfile(GcodeProfile profile) {
  // The box clamps to its range: a feed of 200000 is shown, and later stored, as 100000.
  feed_->setValue(choice_.profiles[static_cast<std::size_t>(profile)].feed);
}

GcodeChoice GcodeDialog::Result() const {
  GcodeChoice result = choice_;
  result.chosen = static_cast<GcodeProfile>(profile_->currentIndex());
  // Scale, hatching and files are the page's and the user's, the same for every profile.
  for (GcodeOptions& o : result.profiles) {
    o.mm_per_px = scale_->value();
    o.hatch = hatch_->isChecked();
    o.hatch_spacing_mm = spacing_->value();
    o.file_per_color = per_color_->isChecked();
  }
  // Only the chosen profile takes the feed on show; the others keep the one they came with or the
  // one stored when they were left.
  result.Chosen().feed = feed_->value();
  return result;
}

}  // namespace zx::ui
