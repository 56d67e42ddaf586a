// The sign-on with the window against a real server: codes, server texts, divisions, cancelling,
// and where the window comes up.
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextBrowser>
#include <QtTest>

#include <csignal>

#include "client/broker/config/settings.h"
#include "client/broker/signon.h"
#include "client/ui/help.h"
#include "tests/support/qt/server_fixture.h"
#include "tests/support/qt/window_walk.h"

using namespace zepa;

namespace {

using Action = test::ScriptedDialogs::Action;

// The default type lets the code fields be named without a template argument. The result is null
// when the dialog has no child of that name and type.
template <typename T = QLineEdit>
T* Field(QDialog& d, const char* name) {
  return d.findChild<T*>(name);
}

// click() runs the button's slots before it returns, so a handler can check the dialog's reaction
// on its next line.
void Press(QDialog& d, const char* button) {
  Field<QPushButton>(d, button)->click();
}

// Types the codes into the sign-on window and presses OK.
Action TypeCodes(const QString& access, const QString& verify) {
  // Copies both codes, since the action runs only when the window appears. The keys are added to
  // what a field already holds, so the fields are expected to be empty.
  return [=](QDialog& d) {
    QTest::keyClicks(Field(d, "accessCode"), access);
    QTest::keyClicks(Field(d, "verifyCode"), verify);
    Press(d, "btnOk");
  };
}

// The sign-on error the connect raised, with the broker's ErrorText.
struct Failure {
  // Stays 0 when no error was raised.
  int code = 0;
  QString errorText, rpcbErrMsg;
};

// A default Failure means only that setConnected returned without raising. A quiet broker can do
// that without being connected, so the tests check Connected() as well.
Failure ConnectFails(TRPCBroker& b) {
  try {
    b.setConnected(true);
  } catch (const EBrokerError& e) {
    return {e.ErrorCode(), b.LogIn().ErrorText, b.RPCBErrMsg()};
  }
  return {};
}

}  // namespace

// Each test, and each data row, runs against its own server, which init starts and cleanup stops.
// A test queues a handler for each window it expects and then calls setConnected, which returns or
// raises only when the sign-on is over; results are compared after that. A check that fails inside
// a handler leaves just that handler, before the lines that would have answered the window.
class SignonTest : public QObject {
  Q_OBJECT

 private slots:
  void init() { fixture_ = std::make_unique<test::ServerFixture>(); }
  void cleanup() {
    // The problems are read while the fixture still exists, but judged after it is gone: QVERIFY2
    // returns from the function on failure and would otherwise skip the reset.
    QString problems = fixture_->problems();
    fixture_.reset();
    QVERIFY2(problems.isEmpty(), qPrintable(problems));
  }

  void aUserWithoutDivisionsSignsOnThroughTheWindow() {
    auto& f = *fixture_;
    QString help;
    f.dialogs().onDialog("TfrmSignon", [&](QDialog& d) {
      QCOMPARE(d.windowTitle(), QString("ORVIK Sign-on"));
      QVERIFY(d.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
      QCOMPARE(d.size(), QSize(631, 467));
      auto* intro = Field<QTextBrowser>(d, "introText");
      QVERIFY(intro->isReadOnly());
      QVERIFY(intro->toPlainText().contains("Welcome to the ZEPA primary-care team server."));
      QVERIFY(intro->toHtml().contains("href=\"https://zepa.example.org/help\""));
      QVERIFY(!Field<QLabel>(d, "lblServer")->text().isEmpty());
      QCOMPARE(Field<QLabel>(d, "lblPort")->text(), QString::number(f.server().port()));
      // Read while the sign-on window is open, because the window has its own help file only for
      // that time; the comparison after the sign-on shows that the application's file is back.
      help = ui::HelpFile();
      // Typed in lower case to show that the case of the codes does not matter.
      TypeCodes(f.access("ZEPA,ADMIN").toLower(), f.verify("ZEPA,ADMIN").toLower())(d);
    });
    f.broker().setConnected(true);
    QVERIFY(f.broker().Connected());
    QCOMPARE(f.broker().User().Line(1), QString("ZEPA,ADMIN"));
    QCOMPARE(f.dialogs().dialogs, QStringList{"TfrmSignon"});
    QCOMPARE(help, QString("tavro.hlp"));
    QCOMPARE(ui::HelpFile(), QString("Zepa.hlp"));
    // The broker information set the keep-alive interval by its rule.
    f.broker().setRemoteProcedure("XWB GET BROKER INFO");
    f.broker().Call();
    int seconds = f.broker().Results().value(0).toInt();
    // The interval is 45 percent of the server's seconds, in milliseconds: 15 gives 6750 and 180
    // gives 81000. With 14 or less, which includes an answer that is no number and so reads as 0,
    // it is 81000 as well.
    QCOMPARE(f.broker().KeepAliveInterval(), seconds > 14 ? seconds * 450 : 81000);
  }

  void aUserWithTwoDivisionsPicksOne_data() {
    QTest::addColumn<bool>("doubleClick");
    QTest::newRow("OK") << false;
    QTest::newRow("double-click") << true;
  }
  void aUserWithTwoDivisionsPicksOne() {
    QFETCH(bool, doubleClick);
    auto& f = *fixture_;
    f.dialogs().onDialog("TfrmSignon", TypeCodes(f.access("ZEPA,CLERK"), f.verify("ZEPA,CLERK")));
    f.dialogs().onDialog("TfrmSignonMsg", [](QDialog& d) {
      QCOMPARE(d.windowTitle(), QString("Signon Message"));
      QCOMPARE(Field<QTextBrowser>(d, "mmoMsg")->toPlainText(),
               QString("The waiting list was reviewed this morning.\n"
                       "Team assignments close at 17:00 on Friday."));
      Press(d, "btnClose");
    });
    f.dialogs().onDialog("TSelDivForm", [&](QDialog& d) {
      auto* list = Field<QListWidget>(d, "DivListBox");
      QCOMPARE(list->count(), 2);
      QCOMPARE(list->item(0)->text(), QString("(500) ZEPA MEDICAL CENTER"));
      QCOMPARE(list->item(1)->text(), QString("(501) ZEPA EAST CLINIC"));
      QCOMPARE(list->currentRow(), 0);  // the default division
      // Row 1 is not the default, so the 501 found after the sign-on can only come from this
      // choice.
      list->setCurrentRow(1);
      // Sends the list's signal directly instead of clicking with the mouse; OK is not pressed in
      // this case, so the double-click alone has to accept the division.
      if (doubleClick)
        emit list->itemDoubleClicked(list->item(1));
      else
        Press(d, "btnOK");
    });
    f.broker().setConnected(true);
    QVERIFY(f.broker().Connected());
    QCOMPARE(f.broker().User().Line(3), QString("501"));
    QVERIFY(f.broker().LogIn().ErrorText.isEmpty());
  }

  // The sign-on windows walked as a screen-reader user meets them: every control the Tab key
  // reaches has a name, and no letter is doubled.
  void theSignOnWindowsWalked() {
    auto& f = *fixture_;
    QStringList problems;
    // Wraps an action so that the window is examined first, since the action closes it. `problems`
    // is shared by reference across the three windows, while each wrapper keeps its own copy of
    // the action.
    auto walked = [&problems](Action act) {
      return [&problems, act](QDialog& d) {
        problems << test::WalkProblems(d);
        act(d);
      };
    };
    f.dialogs().onDialog("TfrmSignon",
                         walked(TypeCodes(f.access("ZEPA,CLERK"), f.verify("ZEPA,CLERK"))));
    f.dialogs().onDialog("TfrmSignonMsg", walked([](QDialog& d) { Press(d, "btnClose"); }));
    f.dialogs().onDialog("TSelDivForm", walked([](QDialog& d) { Press(d, "btnOK"); }));
    f.broker().setConnected(true);
    QVERIFY(f.broker().Connected());
    // Empty entries are not findings and would make the list look non-empty.
    problems.removeAll(QString());
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join("\n")));
  }

  void cancellingTheDivisionWindowFailsTheSignOn() {
    auto& f = *fixture_;
    f.dialogs().onDialog("TfrmSignon", TypeCodes(f.access("ZEPA,CLERK"), f.verify("ZEPA,CLERK")));
    f.dialogs().onDialog("TfrmSignonMsg", [](QDialog& d) { Press(d, "btnClose"); });
    f.dialogs().onDialog("TSelDivForm", [](QDialog& d) {
      // The default division starts out selected, so OK would accept it if the selection were not
      // cleared.
      Field<QListWidget>(d, "DivListBox")->clearSelection();
      Press(d, "btnOK");  // nothing selected: the window stays
      // Help shows the second of the two texts compared at the end; the first comes from the OK
      // without a selection.
      Press(d, "btnHelp");
      Press(d, "btnCancel");
    });
    Failure failure = ConnectFails(f.broker());
    QCOMPARE(failure.code, 20004);
    QCOMPARE(failure.errorText, QString("Failed to select Division"));
    // The broker's message puts the sign-on error on a last line of its own, after other text.
    QVERIFY(failure.rpcbErrMsg.endsWith("\nFailed to select Division"));
    QVERIFY(!f.broker().Connected());
    QCOMPARE(f.dialogs().texts(),
             QStringList({"A Division was not selected!",
                          "Select a division from the list and click OK.  A division must be "
                          "selected in order to continue with your signon.  To abort process "
                          "click on Cancel but signon will NOT be completed."}));
  }

  void wrongCodesLeaveTheWindowOpenWithEmptyFields() {
    auto& f = *fixture_;
    f.dialogs().onDialog("TfrmSignon", TypeCodes("NOBODY", "WRONGCODE"));
    QString shown;
    f.dialogs().onDialog("TfrmErrMsg", [&](QDialog& d) {
      QCOMPARE(d.windowTitle(), QString("Error Encountered"));
      // The error window's parent is the sign-on window, which lets the handler see that the
      // fields are already empty while the error is still showing.
      auto* signon = d.parentWidget();
      QVERIFY(Field(*static_cast<QDialog*>(signon), "accessCode")->text().isEmpty());
      QVERIFY(Field(*static_cast<QDialog*>(signon), "verifyCode")->text().isEmpty());
      shown = Field<QPlainTextEdit>(d, "mmoErrorMessage")->toPlainText();
      Press(d, "btnOK");
    });
    // The second handler for the same window name answers the next try. The focus must be back on
    // the access code, so that the user can type at once.
    f.dialogs().onDialog("TfrmSignon", [&](QDialog& d) {
      QVERIFY(d.isVisible());
      QVERIFY(Field(d, "accessCode")->text().isEmpty());
      QCOMPARE(d.focusWidget(), Field(d, "accessCode"));
      TypeCodes(f.access("ZEPA,ADMIN"), f.verify("ZEPA,ADMIN"))(d);
    });
    f.broker().setConnected(true);
    QVERIFY(f.broker().Connected());
    QCOMPARE(shown, QString("Not a valid ACCESS CODE/VERIFY CODE pair."));
  }

  // Empty codes are refused in the window: the server never sees them, so no try is counted.
  void emptyCodesStayInTheWindow() {
    auto& f = *fixture_;
    // One handler makes all three presses, because a refused OK leaves the window open. The focus
    // moves to the first field that is still empty: the access code, then the verify code.
    f.dialogs().onDialog("TfrmSignon", [&](QDialog& d) {
      Press(d, "btnOk");
      QCOMPARE(d.focusWidget(), Field(d, "accessCode"));
      QTest::keyClicks(Field(d, "accessCode"), f.access("ZEPA,ADMIN"));
      Press(d, "btnOk");
      QCOMPARE(d.focusWidget(), Field(d, "verifyCode"));
      QVERIFY(d.isVisible());
      QTest::keyClicks(Field(d, "verifyCode"), f.verify("ZEPA,ADMIN"));
      Press(d, "btnOk");
    });
    f.broker().setConnected(true);
    QVERIFY(f.broker().Connected());
    const QString refusal = "Enter both your access code and your verify code.";
    QCOMPARE(f.dialogs().texts(), QStringList({refusal, refusal}));
    QCOMPARE(f.dialogs().dialogs, QStringList{"TfrmSignon"});  // no error window
  }

  // The wrong try before the one that locks signing on says that the next is the last.
  void theTryBeforeTheLockOutIsWarned() {
    auto& f = *fixture_;
    QStringList shown;
    // Queues four wrong tries, each with its error window, before connecting. The first three show
    // the plain text and the fourth adds the warning.
    for (int i = 0; i < 4; ++i) {
      f.dialogs().onDialog("TfrmSignon", TypeCodes("NOBODY", "WRONGCODE"));
      f.dialogs().onDialog("TfrmErrMsg", [&](QDialog& d) {
        shown << Field<QPlainTextEdit>(d, "mmoErrorMessage")->toPlainText();
        Press(d, "btnOK");
      });
    }
    // The fifth try has the right codes and still gets in, so the warning comes before signing on
    // is locked.
    f.dialogs().onDialog("TfrmSignon", TypeCodes(f.access("ZEPA,ADMIN"), f.verify("ZEPA,ADMIN")));
    f.broker().setConnected(true);
    QVERIFY(f.broker().Connected());
    const QString wrong = "Not a valid ACCESS CODE/VERIFY CODE pair.";
    QCOMPARE(shown, QStringList({wrong, wrong, wrong,
                                 wrong + "\n\nThe next try is your last: one more wrong code "
                                         "locks signing on from this workstation for a while."}));
  }

  void cancellingTheSignOnWindowFailsTheSignOn() {
    auto& f = *fixture_;
    f.dialogs().onDialog("TfrmSignon", [](QDialog& d) { Press(d, "btnCancel"); });
    Failure failure = ConnectFails(f.broker());
    // The same code as for a cancelled division window; only the error text tells the two apart.
    QCOMPARE(failure.code, 20004);
    QCOMPARE(failure.errorText, QString("User Cancelled Login Process"));
    QVERIFY(!f.broker().Connected());
  }

  void aFailedCallCountsAsCancel_data() {
    QTest::addColumn<bool>("quiet");
    QTest::newRow("raised") << false;
    QTest::newRow("quiet") << true;
  }
  void aFailedCallCountsAsCancel() {
    QFETCH(bool, quiet);
    auto& f = *fixture_;
    f.broker().setShowErrorMsgs(quiet ? semQuiet : semRaise);
    f.dialogs().onDialog("TfrmSignon", [&](QDialog& d) {
      // The server dies while the window is open, so the codes are sent to a connection that no
      // longer answers.
      f.server().Kill(SIGKILL);
      TypeCodes(f.access("ZEPA,ADMIN"), f.verify("ZEPA,ADMIN"))(d);
    });
    Failure failure = ConnectFails(f.broker());
    // A quiet broker raises nothing, which leaves the code at 0; the error text is set in both
    // modes.
    QCOMPARE(failure.code, quiet ? 0 : 20004);
    QCOMPARE(f.broker().LogIn().ErrorText, QString("User Cancelled Login Process"));
    QVERIFY(!f.broker().Connected());
  }

  void aRememberedPlacementIsStoredOnCloseAndUsedNextTime() {
    auto& f = *fixture_;
    // With "2" in these settings the window's placement is remembered; on closing, the numbers are
    // stored behind it.
    settings::Write(settings::Root::Machine, settings::kSignonKey, "SignonPos", "2");
    settings::Write(settings::Root::Machine, settings::kSignonKey, "SignonSiz", "2");
    f.dialogs().onDialog("TfrmSignon", [](QDialog& d) {
      d.resize(700, 520);
      d.move(40, 30);
      Press(d, "btnCancel");
    });
    // The sign-on is cancelled on purpose, and ConnectFails catches the error this raises.
    // Cancelling is enough to store the placement.
    ConnectFails(f.broker());
    auto stored = [](const char* name) {
      return settings::ReadOnly(settings::Root::Machine, settings::kSignonKey, name);
    };
    QCOMPARE(stored("SignonSiz"), QString("2^700^520"));
    // The size is stored as width^height but the position as top^left, so the move to x 40, y 30
    // reads 2^30^40.
    QCOMPARE(stored("SignonPos"), QString("2^30^40"));
    f.dialogs().onDialog("TfrmSignon", [](QDialog& d) {
      QCOMPARE(d.size(), QSize(700, 520));
      QCOMPARE(d.pos(), QPoint(40, 30));
      Press(d, "btnCancel");
    });
    ConnectFails(f.broker());
  }

  void propertiesApplyToTheOpenWindow() {
    auto& f = *fixture_;
    f.dialogs().onDialog("TfrmSignon", [](QDialog& d) { Press(d, "btnProperties"); });
    f.dialogs().onDialog("TSignonConfiguration", [](QDialog& d) {
      // Sets the choice through the property system, which needs only the widget's name and not
      // its class.
      d.findChild<QWidget*>("rgrIntroBackClr1")->setProperty("checked", true);
      Press(d, "btnOK");
    });
    // Runs when the sign-on window is answered again after the configuration window closed; the
    // white background must show there without a new connect.
    f.dialogs().onDialog("TfrmSignon", [](QDialog& d) {
      QCOMPARE(Field<QTextBrowser>(d, "introText")->palette().color(QPalette::Base),
               QColor(Qt::white));
      Press(d, "btnCancel");
    });
    ConnectFails(f.broker());
  }

 private:
  std::unique_ptr<test::ServerFixture> fixture_;
};

// Supplies main() with the application object that the windows need. The .moc file is included
// below because a Q_OBJECT class defined in a .cpp file has its generated code compiled along with
// it.
QTEST_MAIN(SignonTest)
#include "signon_test.moc"
