// "Sign-on Properties": how the sign-on window is placed and sized, and the look of its intro
// text. OK stores the choices and applies them to the open sign-on window.
#pragma once

#include <QDialog>
#include <QFont>

#include <memory>

#include "client/broker/config/signon_settings.h"
#include "client/ui/help.h"

class QTextEdit;

namespace Ui {
class TSignonConfiguration;
}

namespace zepa::broker {

class TSignonConfiguration : public QDialog {
  Q_OBJECT

 public:
  explicit TSignonConfiguration(QWidget* parent = nullptr);
  ~TSignonConfiguration() override;

  // Stores the dialog's values; "Current" choices take the geometry of `signonWindow`.
  void store(const QWidget& signonWindow) const;

 private:
  void fill(const settings::SignonLook& look);
  void setIntroFont(const QFont& font);
  void Button1Click();
  void btnDefaultsClick();

  std::unique_ptr<Ui::TSignonConfiguration> ui_;
  ui::HelpFileScope help_;
  QFont font_;
};

// Runs the dialog for the open sign-on window; on OK stores the values and applies them: normal
// size resets the window to 631 x 467, centre centres it, and the intro text takes the background
// and font. True on OK.
bool ShowSignonProperties(QWidget& signonWindow, QTextEdit& introText);

}  // namespace zepa::broker
