/*
 * Lets the user edit the sign-on look and, on OK, writes it to the machine store and updates the
 * open window. The constructor reads the stored look and puts it in the controls; the controls and
 * the defaults button then change only the dialog. After acceptance the values are stored and read
 * back, so the window gets the look as the store holds it.
 */
#include "client/broker/config/signon_configuration.h"

#include <QFontDialog>
#include <QTextEdit>

#include "client/broker/config/agent_help.h"
#include "client/broker/config/settings.h"
#include "client/broker/config/signon_look.h"
#include "client/ui/dialogs.h"
#include "client/ui/fixed_frame.h"
#include "ui_signon_configuration.h"

namespace zepa::broker {

using settings::kPlaceCurrent;
using settings::kPlaceDefault;

TSignonConfiguration::TSignonConfiguration(QWidget* parent)
    : QDialog(parent),
      ui_(std::make_unique<Ui::TSignonConfiguration>()),
      help_(settings::AgentHelpFile()) {
  ui_->setupUi(this);
  ui::FixedFrame(*this);
  connect(ui_->Button1, &QPushButton::clicked, this, &TSignonConfiguration::Button1Click);
  connect(ui_->btnDefaults, &QPushButton::clicked, this, &TSignonConfiguration::btnDefaultsClick);
  connect(ui_->btnOK, &QPushButton::clicked, this, &QDialog::accept);
  connect(ui_->btnCancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(ui_->btnHelp, &QPushButton::clicked, this, [] { ui::ShowHelp(0); });
  fill(settings::ReadSignonLook());
}

TSignonConfiguration::~TSignonConfiguration() = default;

void TSignonConfiguration::fill(const settings::SignonLook& look) {
  ui_->rgrWindowPosition->setItemIndex(look.positionChoice);
  ui_->rgrWindowSize->setItemIndex(look.sizeChoice);
  ui_->rgrIntroBackClr->setItemIndex(look.background);
  setIntroFont(IntroFont(look));
}

// Keeps font_ and the label in step. The label only displays the font and store() reads font_, so
// every font change has to come through here.
void TSignonConfiguration::setIntroFont(const QFont& font) {
  font_ = font;
  ui_->lblFont->setFont(font_);
  ui_->lblFont->setText(QStringLiteral("%1, %2").arg(font_.family()).arg(font_.pointSize()));
}

void TSignonConfiguration::Button1Click() {
  QFontDialog dialog(font_, this);
  if (ui::Exec(dialog) == QDialog::Accepted) setIntroFont(dialog.selectedFont());
}

void TSignonConfiguration::btnDefaultsClick() {
  if (ui::MessageDlg(
          ui::MsgKind::Warning,
          QStringLiteral("Are you sure you want to reset all settings to their defaults?"),
          ui::Button::Yes | ui::Button::No) != ui::Button::Yes)
    return;
  // The default look has an empty style, which IntroFont reads as bold: the dialog shows bold
  // Courier New 8, and OK then stores "B".
  fill(settings::SignonLook{});
}

void TSignonConfiguration::store(const QWidget& signonWindow) const {
  using settings::ChoiceText;
  auto write = [](const QString& name, const QString& value) {
    settings::Write(settings::Root::Machine, settings::kSignonKey, name, value);
  };
  int position = ui_->rgrWindowPosition->itemIndex();
  // Top goes before left: a window at x 300, y 120 gives "1^120^300". "Remember" is stored as a
  // bare "2" here; its two values come from RememberSignonPlacement.
  write(settings::kSignonPos, position == kPlaceCurrent
                                  ? ChoiceText(position, signonWindow.y(), signonWindow.x())
                                  : ChoiceText(position));
  int size = ui_->rgrWindowSize->itemIndex();
  write(settings::kSignonSiz, size == kPlaceCurrent
                                  ? ChoiceText(size, signonWindow.width(), signonWindow.height())
                                  : ChoiceText(size));
  write(settings::kIntroBackClr, ChoiceText(ui_->rgrIntroBackClr->itemIndex()));
  // pointSize() is -1 for a font sized in pixels, so the default of 8 is stored in that case.
  int points = font_.pointSize() > 0 ? font_.pointSize() : settings::SignonLook{}.fontSize;
  write(settings::kIntroTextFont, font_.family() + QLatin1Char('^') + QString::number(points));
  write(settings::kIntroTextStyle, FontStyleLetters(font_));
}

bool ShowSignonProperties(QWidget& signonWindow, QTextEdit& introText) {
  TSignonConfiguration dialog(&signonWindow);
  if (ui::Exec(dialog) != QDialog::Accepted) return false;
  dialog.store(signonWindow);
  settings::SignonLook look = settings::ReadSignonLook();
  // Only the default choices move or resize the window now, since "Current" already matches it.
  // The resize comes first because centring measures the window.
  if (look.sizeChoice == kPlaceDefault)
    signonWindow.resize(settings::kSignonWidth, settings::kSignonHeight);
  if (look.positionChoice == kPlaceDefault) CentreOnScreen(signonWindow);
  ApplyIntroLook(introText, look);
  return true;
}

}  // namespace zepa::broker
