// "ORVIK Sign-on": the server's introduction, the access and verify codes, and the server the
// broker is connected to. OK signs on with "XUS AV CODE"; the window stays open after wrong
// codes and closes with its success mark set once the user is signed on.
#pragma once

#include <QDialog>
#include <QStringList>

#include <memory>

#include "client/broker/signon/vc_edit.h"
#include "client/ui/help.h"

namespace Ui {
class TfrmSignon;
}

namespace zepa::broker {

class TfrmSignon : public QDialog {
  Q_OBJECT

 public:
  explicit TfrmSignon(TRPCBroker& broker, QWidget* parent = nullptr);
  ~TfrmSignon() override;

  // Server, volume, UCI and port from the lines of "XUS SIGNON SETUP".
  void showServer(const QStringList& setup);
  // Puts the lines of "XUS INTRO MSG" into the intro text.
  void loadIntro();
  // True once the user is signed on.
  bool signedOn() const { return success_; }

  // Closing by Cancel, Escape or the close box cancels the sign-on.
  void reject() override;

 protected:
  void done(int result) override;

 private:
  void btnOkClick();
  void signOn();
  void retry(const QString& serverText, const QString& triesLeft);

  std::unique_ptr<Ui::TfrmSignon> ui_;
  TRPCBroker& broker_;
  TVCEdit vcEdit_;
  ui::HelpFileScope help_;
  bool success_ = false;
  // Wrong codes tried in this window. A server that says how many failures it still allows is
  // believed; for one that does not, its default lock-out at the fifth is assumed.
  static constexpr int kTriesBeforeLockout = 5;
  int wrongTries_ = 0;
};

}  // namespace zepa::broker
