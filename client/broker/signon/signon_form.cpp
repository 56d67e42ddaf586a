/*
 * Runs the sign-on window: it shows the server's details and intro text, sends the typed codes and
 * acts on the reply. A click on OK goes through btnOkClick to signOn, which closes the window, has
 * the verify code changed first, or hands wrong codes to retry and leaves the window open.
 * success_ and the broker's ErrorText carry the outcome, and closing passes through done, which
 * stores the placement.
 */
#include "client/broker/signon/signon_form.h"

#include <QLineEdit>

#include "client/broker/broker.h"
#include "client/broker/config/agent_help.h"
#include "client/broker/config/signon_configuration.h"
#include "client/broker/config/signon_look.h"
#include "client/broker/config/signon_settings.h"
#include "client/broker/remote_call.h"
#include "client/broker/signon/error_message.h"
#include "client/broker/signon/signon_message.h"
#include "client/broker/sso/single_signon.h"
#include "client/ui/code_field.h"
#include "client/ui/dialogs.h"
#include "client/ui/linked_text.h"
#include "ui_signon_form.h"

namespace zepa::broker {

TfrmSignon::TfrmSignon(TRPCBroker& broker, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint),
      ui_(std::make_unique<Ui::TfrmSignon>()),
      broker_(broker),
      vcEdit_(&broker),
      help_(settings::AgentHelpFile()) {
  ui_->setupUi(this);
  ui::MakeCodeField(*ui_->accessCode, true);
  ui::MakeCodeField(*ui_->verifyCode, true);
  ui::OpenLinksExternally(*ui_->introText);
  settings::SignonLook look = settings::ReadSignonLook();
  ApplyIntroLook(*ui_->introText, look);
  PlaceSignonWindow(*this, look);
  connect(ui_->btnOk, &QPushButton::clicked, this, &TfrmSignon::btnOkClick);
  connect(ui_->btnCancel, &QPushButton::clicked, this, &TfrmSignon::reject);
  connect(ui_->btnProperties, &QPushButton::clicked, this,
          [this] { ShowSignonProperties(*this, *ui_->introText); });
  ui_->accessCode->setFocus();
}

TfrmSignon::~TfrmSignon() = default;

void TfrmSignon::showServer(const QStringList& setup) {
  ui_->lblServer->setText(setup.value(0));
  ui_->lblVolume->setText(setup.value(1));
  ui_->lblUCI->setText(setup.value(2));
  ui_->lblPort->setText(setup.value(3));
}

// An error raised by the call is not caught here and reaches the caller.
void TfrmSignon::loadIntro() {
  ui_->introText->setHtml(ui::LinkedHtml(CallLines(broker_, QStringLiteral("XUS INTRO MSG"))));
}

void TfrmSignon::reject() {
  // Replaces an earlier reason, so paths that have set their own text close with done(Rejected)
  // instead.
  broker_.LogIn().ErrorText = QStringLiteral("User Cancelled Login Process");
  QDialog::reject();
}

void TfrmSignon::done(int result) {
  // QDialog::reject also ends here. The look is read afresh because the properties dialog may have
  // stored other choices since the window opened, and the geometry is taken before QDialog::done
  // hides the window.
  RememberSignonPlacement(*this, settings::ReadSignonLook());
  QDialog::done(result);
}

void TfrmSignon::btnOkClick() {
  success_ = false;
  // Empty codes never go to the server, where they would count as a wrong try.
  for (QLineEdit* code : {ui_->accessCode, ui_->verifyCode}) {
    // The access code is tested first, so with both fields empty the focus goes there.
    if (code->text().isEmpty()) {
      ui::MessageDlg(ui::MsgKind::Warning,
                     QStringLiteral("Enter both your access code and your verify code."),
                     ui::Button::Ok);
      code->setFocus();
      return;
    }
  }
  // signOn can set success_ and then raise in a later call, so the handler resets it. Qt does not
  // support exceptions that leave a slot.
  try {
    signOn();
  } catch (...) {
    // A failed call ends the sign-on as Cancel does; the broker keeps the error's message.
    success_ = false;
    reject();
  }
}

void TfrmSignon::signOn() {
  const QString verify = ui_->verifyCode->text();
  QStringList reply =
      CallLines(broker_, QStringLiteral("XUS AV CODE"),
                {EncipherText(ui_->accessCode->text() + QLatin1Char(';') + verify)});
  TOrvikLogin& login = broker_.LogIn();
  if (reply.isEmpty()) {
    // The call failed without raising (the broker keeps quiet): no answer is no sign-on.
    reject();
    return;
  }
  // This flag is tested first and ends the window at once, without another try.
  if (reply.value(1) == QStringLiteral("1")) {
    login.ErrorText = reply.value(3);
    ui::ShowMessage(reply.value(3));
    done(Rejected);
    return;
  }
  if (reply.value(2) == QStringLiteral("1")) {
    ui::MessageDlg(ui::MsgKind::Warning,
                   QStringLiteral("You must change your VERIFY CODE at this time."),
                   ui::Button::Ok);
    success_ = vcEdit_.ChangeVCKnowOldVC(verify, this);
    if (!success_) login.ErrorText = QStringLiteral("Expired Verify Code");
    // Signed on with the new code: the mapping the user agreed to in this sign-on is made.
    if (success_) sso::MapPendingToken(broker_);
    done(success_ ? Accepted : Rejected);
    return;
  }
  if (reply.value(0) == QStringLiteral("0")) {
    retry(reply.value(3), reply.value(4));
    return;
  }
  success_ = true;
  sso::MapPendingToken(broker_);
  // A change the user asked for does not affect the outcome: the sign-on already counts, so the
  // result is not used.
  if (ui_->cbxChangeVerifyCode->isChecked()) vcEdit_.ChangeVCKnowOldVC(verify, this);
  bool ok = false;
  int lines = reply.value(5).toInt(&ok);
  if (reply.size() > 5 && reply.value(5) != QStringLiteral("0") && ok && lines > 0) {
    TfrmSignonMsg message(reply.mid(6, lines), this);
    ui::Exec(message);
  }
  done(Accepted);
}

// Wrong codes: both fields are emptied and the server's text shown; the window stays open.
void TfrmSignon::retry(const QString& serverText, const QString& triesLeft) {
  ui_->accessCode->clear();
  ui_->verifyCode->clear();
  QString text = serverText;
  bool told = false;
  int left = triesLeft.toInt(&told);
  ++wrongTries_;
  // The server's number of tries left decides when it sent one; otherwise the window's own count
  // does. That count rises in both cases, so it is right if a later reply has no number. The
  // equality test warns before the last try only, not on later ones.
  if (told ? left == 1 : wrongTries_ == kTriesBeforeLockout - 1)
    text += QStringLiteral(
        "\n\nThe next try is your last: one more wrong code locks signing "
        "on from this workstation for a while.");
  TfrmErrMsg error(text, this);
  ui::Exec(error);
  ui_->accessCode->setFocus();
}

}  // namespace zepa::broker
