// The verify-code change window against a real server: an expired code must be changed, the
// confirmation mismatches, the server's refusals, and signing on with the new code.
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include "client/broker/signon/vc_edit.h"
#include "tests/support/qt/server_fixture.h"

using namespace zepa;

namespace {

using Action = test::ScriptedDialogs::Action;

// Object names are matched case-sensitively and findChild gives null when nothing matches. Callers
// use the result at once, so the names passed in must be exactly those the window sets.
QLineEdit* Field(QDialog& d, const char* name) {
  return d.findChild<QLineEdit*>(name);
}
void Press(QDialog& d, const char* button) {
  d.findChild<QPushButton*>(button)->click();
}

// Builds the script for the sign-on window. The codes are captured by copy because the script runs
// later, when the window opens and the caller's temporaries are gone. The button is btnOk here but
// btnOK in the change window.
Action TypeCodes(const QString& access, const QString& verify) {
  return [=](QDialog& d) {
    QTest::keyClicks(Field(d, "accessCode"), access);
    QTest::keyClicks(Field(d, "verifyCode"), verify);
    Press(d, "btnOk");
  };
}

// Types the new code (when given) and the confirmation, then presses OK.
// Focus moves only inside the active window.
void Enter(QDialog& d, const QString& newCode, const QString& confirm) {
  d.activateWindow();
  // A failed QVERIFY returns from this helper alone; the script that called it goes on.
  QVERIFY(QTest::qWaitForWindowActive(&d));
  // A null QString means "keep the new code": its field is neither typed in nor focused, so the
  // run of mismatches continues. An empty but non-null string would still move the focus there.
  if (!newCode.isNull()) {
    Field(d, "edtNewVC")->setFocus();
    QTest::keyClicks(Field(d, "edtNewVC"), newCode);
  }
  Field(d, "edtConfirmVC")->setFocus();
  QTest::keyClicks(Field(d, "edtConfirmVC"), confirm);
  Press(d, "btnOK");
}

QString NotChanged(const QString& why) {
  return "Your VERIFY code was not changed.\r" + why + "\r";
}

// Twelve characters, inside the 8 to 20 that the server's refusal names.
const QString kNewCode = "NEWCODE#2024";

}  // namespace

class VcEditTest : public QObject {
  Q_OBJECT

 private slots:
  void init() { fixture_ = std::make_unique<test::ServerFixture>(); }
  void cleanup() {
    // The problems are read while the fixture still exists but checked after it is destroyed,
    // because a failed QVERIFY2 returns at once and would skip the reset.
    QString problems = fixture_->problems();
    fixture_.reset();
    QVERIFY2(problems.isEmpty(), qPrintable(problems));
  }

  void anExpiredCodeMustBeChangedAndTheNewOneSignsOnNextTime() {
    auto& f = *fixture_;
    const QString access = f.access("ZEPA,EXPIRED"), old = f.verify("ZEPA,EXPIRED");
    // Both scripts must be registered before setConnected, which opens the windows they act on.
    f.dialogs().onDialog("TfrmSignon", TypeCodes(access, old));
    QStringList confirmations;  // the confirmation and new-code fields after each mismatch
    f.dialogs().onDialog("TfrmVCEdit", [&](QDialog& d) {
      QCOMPARE(d.windowTitle(), QString("Change ORVIK Verify Code"));
      QCOMPARE(d.minimumSize(), d.maximumSize());
      // Above the sign-on window, which stays on top: its child, so it stacks over it.
      QCOMPARE(d.parentWidget() ? test::ScriptedDialogs::ClassOf(*d.parentWidget()) : QString(),
               QString("TfrmSignon"));
      QCOMPARE(Field(d, "edtOldVC")->text(), old);
      QVERIFY(!Field(d, "edtOldVC")->isEnabled());
      auto* ok = d.findChild<QPushButton*>("btnOK");
      QVERIFY(!ok->isDefault());
      Enter(d, kNewCode, "MISMATCH1");
      // MISMATCH1 is already entered, so pass 0 records its outcome and then enters MISMATCH2;
      // passes 1 and 2 enter MISMATCH3 and MISMATCH4, and pass 3 just records. Three mismatches
      // clear the confirmation and keep the new code; the fourth clears both.
      for (int i = 0; i < 4; ++i) {
        confirmations << Field(d, "edtNewVC")->text() + "|" + Field(d, "edtConfirmVC")->text();
        if (i < 3) Enter(d, QString(), "MISMATCH" + QString::number(i + 2));
      }
      QCOMPARE(d.focusWidget(), Field(d, "edtNewVC"));
      // The two fields agree, so the mismatch check lets them through and the five characters
      // reach the server.
      Enter(d, "SHORT", "SHORT");  // refused by the server
      QVERIFY(Field(d, "edtNewVC")->text().isEmpty());
      Field(d, "edtNewVC")->setFocus();
      // Lower case in one field and capitals in the other must count as a match. Enter is not used
      // because OK has to be looked at between the typing and the press.
      QTest::keyClicks(Field(d, "edtNewVC"), kNewCode.toLower());
      QTest::keyClicks(Field(d, "edtConfirmVC"), kNewCode);
      QVERIFY(ok->isDefault());
      Press(d, "btnOK");
    });
    f.broker().setConnected(true);
    QVERIFY(f.broker().Connected());
    QCOMPARE(confirmations, QStringList({kNewCode + "|", kNewCode + "|", kNewCode + "|", "|"}));
    QStringList texts = f.dialogs().texts();
    // One warning, three mismatches that invite another try, a fourth that does not, the refusal
    // of SHORT and the success message.
    QCOMPARE(texts.size(), 7);
    QCOMPARE(texts[0], QString("You must change your VERIFY CODE at this time."));
    QCOMPARE(f.dialogs().messages[0].kind, ui::MsgKind::Warning);
    for (int i = 1; i <= 3; ++i)
      QCOMPARE(texts[i], NotChanged("The confirmation code does not match.  Try again."));
    QCOMPARE(texts[4], NotChanged("The confirmation code does not match."));
    QCOMPARE(texts[5], NotChanged("The verify code must be 8 to 20 characters long."));
    QCOMPARE(texts[6], QString("Your VERIFY CODE has been changed"));

    f.broker().setConnected(false);
    // A second broker on the same fixture shows that the server kept the new code. No script for
    // TfrmVCEdit is registered this time, since the changed code should not be expired.
    auto next = f.newBroker();
    f.dialogs().onDialog("TfrmSignon", TypeCodes(access, kNewCode));
    next->setConnected(true);
    QVERIFY(next->Connected());
  }

  void leavingTheNewCodeAfterChangingItStartsTheCountAgain() {
    auto& f = *fixture_;
    f.dialogs().onDialog("TfrmSignon",
                         TypeCodes(f.access("ZEPA,EXPIRED"), f.verify("ZEPA,EXPIRED")));
    f.dialogs().onDialog("TfrmVCEdit", [&](QDialog& d) {
      Enter(d, kNewCode, "MISMATCH1");
      Enter(d, QString(), "MISMATCH2");
      Enter(d, QString(), "MISMATCH3");
      Enter(d, "X", "MISMATCH4");  // the new code was changed and left: this is the first again
      // X was added to the kept code. Had the count run on, this would have been the fourth
      // mismatch and the field would be empty.
      QCOMPARE(Field(d, "edtNewVC")->text(), kNewCode + "X");
      Press(d, "btnCancel");
    });
    // Cancelling a required change fails the sign-on, unlike the optional change below.
    QVERIFY_THROWS_EXCEPTION(EBrokerError, f.broker().setConnected(true));
    QCOMPARE(f.broker().LogIn().ErrorText, QString("Expired Verify Code"));
    // The first text is the warning that the code must be changed, so it is skipped.
    for (const QString& text : f.dialogs().texts().mid(1))
      QCOMPARE(text, NotChanged("The confirmation code does not match.  Try again."));
  }

  void sameCodeAndHelpWithTheOptionalChange() {
    auto& f = *fixture_;
    const QString verify = f.verify("ZEPA,ADMIN");
    f.dialogs().onDialog("TfrmSignon", [&](QDialog& d) {
      // The box has to be ticked first, because the script from TypeCodes ends by pressing OK.
      d.findChild<QCheckBox*>("cbxChangeVerifyCode")->setChecked(true);
      TypeCodes(f.access("ZEPA,ADMIN"), verify)(d);
    });
    f.dialogs().onDialog("TfrmVCEdit", [&](QDialog& d) {
      QCOMPARE(d.parentWidget() ? test::ScriptedDialogs::ClassOf(*d.parentWidget()) : QString(),
               QString("TfrmSignon"));
      // The current code in lower case still counts as the same code, and the refusal empties the
      // field.
      Enter(d, verify.toLower(), verify);
      QVERIFY(Field(d, "edtNewVC")->text().isEmpty());
      Press(d, "btnHelp");
      Press(d, "btnHelp");
      Press(d, "btnCancel");
    });
    f.broker().setConnected(true);
    QVERIFY(f.broker().Connected());  // declining the optional change keeps the sign-on
    QStringList texts = f.dialogs().texts();
    // One refusal and two help texts: an optional change brings no warning that the code must be
    // changed.
    QCOMPARE(texts.size(), 3);
    QCOMPARE(texts[0], NotChanged("The new code is the same as the current one."));
    QVERIFY(
        texts[1].startsWith("Enter a new verify code and then confirm it.\r\rA verify code is"));
    QCOMPARE(texts[2], texts[1]);
  }

 private:
  std::unique_ptr<test::ServerFixture> fixture_;
};

QTEST_MAIN(VcEditTest)
#include "vc_edit_test.moc"
