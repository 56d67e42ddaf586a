// The team and position capacity checks against zepa-server on the fixture site. The patient's
// waiting-list number comes from the server's "SC MEAN TEST" answer for the patient and team:
// 0 not waiting, 1 waiting for the team, 2 waiting for one of its positions; a patient that
// does not exist gets "0^No Data Found". Whether "SCMC WAIT LIST ENTRY" filed an entry is read
// back from the same answer.
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QtTest>

#include "client/mainwin/helpers/server_helpers.h"
#include "client/mainwin/limits/capacity.h"
#include "client/mainwin/limits/wait_list_entry.h"
#include "client/patient/wait_list.h"
#include "client/session/shell.h"
#include "client/ui/line_breaks.h"
#include "tests/support/qt/recording_shell.h"
#include "tests/support/qt/server_fixture.h"

using zepa::patient::TfrmWaitList;
using zepa::ui::Button;

namespace {

// Fixture entries: patients EVANS,GRACE [5], EVERS,GEORGE [6], GARCIA,ELENA [8], IBSEN,KARIN
// [10] (waiting for BLUE TEAM); teams RED TEAM [1], BLUE TEAM [2]; BLUE PRACTITIONER [5] is
// BLUE TEAM's position.

QString TeamNotice(int assigned, int maximum) {
  return QString(
             "Currently assigned to team: %1\r"
             "       Maximum set for team: %2\r\r"
             "This assignment will exceed the maximum\r"
             "set for this team.  ")
      .arg(assigned)
      .arg(maximum);
}
QString TeamQuestion(int assigned, int maximum) {
  return QString(
             "Currently assigned to team: %1\r"
             "      Maximum set for team: %2\r\r"
             "This assignment will reach or exceed the maximum\r"
             "set for this team.  Do you wish to continue with\r"
             "the assignment?")
      .arg(assigned)
      .arg(maximum);
}
QString PositionNotice(int assigned, int maximum) {
  return QString(
             "Currently assigned to Position: %1\r"
             "       Maximum set for Position: %2\r\r"
             "This assignment will exceed the maximum\r"
             "set for this position.  ")
      .arg(assigned)
      .arg(maximum);
}
QString PositionQuestion(int assigned, int maximum) {
  return QString(
             "Currently assigned to Position: %1\r"
             "       Maximum set for Position: %2\r\r"
             "This assignment will reach or exceed the maximum\r"
             "set for this position.  Do you wish to continue\r"
             "with the assignment?")
      .arg(assigned)
      .arg(maximum);
}

// The patient's waiting-list number for the team, as the server answers it.
QString Waiting(TRPCBroker& broker, const QString& dfn, const QString& team) {
  const QString answer = zepa::mainwin::MeansTestStatus(broker, dfn + "^" + team);
  return answer.section('^', 9, 9).section(';', 0, 0);
}

}  // namespace

class TestCapacity : public QObject {
  Q_OBJECT
  std::unique_ptr<zepa::test::ServerFixture> server_;
  std::unique_ptr<zepa::test::RecordingShell> shell_;

 private slots:
  void initTestCase() { zepa::patient::InstallWaitingListOffer(); }
  void init() {
    server_ = std::make_unique<zepa::test::ServerFixture>();
    server_->signOn();
    shell_ = std::make_unique<zepa::test::RecordingShell>(server_->broker());
  }
  void cleanup() {
    QVERIFY2(server_->problems().isEmpty(), qPrintable(server_->problems()));
    shell_.reset();
    server_.reset();
  }

  void checks_data() {
    QTest::addColumn<bool>("position");
    QTest::addColumn<int>("assigned");
    QTest::addColumn<int>("maximum");
    QTest::addColumn<QString>("assignment");
    QTest::addColumn<QString>("waitingBefore");  // the server's number, "" without one
    QTest::addColumn<bool>("asksStatus");        // whether "SC MEAN TEST" is called
    QTest::addColumn<QString>("window");         // "", or what the waiting-list window does
    QTest::addColumn<QString>("notice");         // the window's notice
    QTest::addColumn<QString>("question");       // the confirmation; "" for none
    QTest::addColumn<Button>("answer");
    QTest::addColumn<bool>("result");
    QTest::addColumn<QString>("waitingAfter");

    // `before` is the patient's waiting-list number for the team before the check, "" when the
    // answer has none; `after` the number afterwards.
    auto row = [](const char* name, bool position, int assigned, int maximum,
                  const QString& assignment, const QString& before, bool asks,
                  const QString& window, const QString& question, Button answer, bool result,
                  const QString& after) {
      const QString notice = window.isEmpty() ? QString()
                             : position       ? PositionNotice(assigned, maximum)
                                              : TeamNotice(assigned, maximum);
      QTest::newRow(name) << position << assigned << maximum << assignment << before << asks
                          << window << notice << question << answer << result << after;
    };
    const QString none;
    const bool asks = true, noCall = false;
    // Team checks.
    row("team with room beyond this one: no call, no box", false, 8, 10, "5^1", "0", noCall, none,
        none, Button::None, true, "0");
    row("team reaching the maximum, not waiting: confirmation only", false, 9, 10, "5^1", "0", asks,
        none, TeamQuestion(9, 10), Button::Yes, true, "0");
    row("team reaching the maximum, waiting: answered No", false, 9, 10, "10^2", "1", asks, none,
        TeamQuestion(9, 10), Button::No, false, "1");
    row("team full, not waiting: the window saves", false, 10, 10, "5^2", "0", asks, "save", none,
        Button::None, false, "1");
    row("team full, not waiting: the window closes, then Yes", false, 10, 10, "5^2", "0", asks,
        "close", TeamQuestion(10, 10), Button::Yes, true, "0");
    row("team past full, waiting for the team: no window", false, 11, 10, "10^2", "1", asks, none,
        TeamQuestion(11, 10), Button::Yes, true, "1");
    row("team full, not primary care: no window, no status", false, 10, 10, "-", none, noCall, none,
        TeamQuestion(10, 10), Button::Yes, true, none);
    row("team full, no such patient: no window, no crash", false, 10, 10, "999^2", none, asks, none,
        TeamQuestion(10, 10), Button::No, false, none);
    // Position checks.
    row("position with room: status asked, no box", true, 0, 2, "6^2^5", "0", asks, none, none,
        Button::None, true, "0");
    row("position reaching the maximum: confirmation only", true, 1, 2, "6^2^5", "0", asks, none,
        PositionQuestion(1, 2), Button::Yes, true, "0");
    row("position full, not waiting: the window saves", true, 2, 2, "6^2^5", "0", asks, "save",
        none, Button::None, false, "2");
    row("position full, waiting for the team: the window is offered", true, 2, 2, "10^2^5", "1",
        asks, "close", PositionQuestion(2, 2), Button::Yes, true, "1");
    row("position full, waiting for a position: no window", true, 2, 2, "8^2^5", "2", asks, none,
        PositionQuestion(2, 2), Button::No, false, "2");
    row("position full, not primary care: no window, no status", true, 2, 2, "-", none, noCall,
        none, PositionQuestion(2, 2), Button::No, false, none);
  }
  void checks() {
    QFETCH(bool, asksStatus);
    QFETCH(bool, position);
    QFETCH(int, assigned);
    QFETCH(int, maximum);
    QFETCH(QString, assignment);
    QFETCH(QString, waitingBefore);
    QFETCH(QString, window);
    QFETCH(QString, notice);
    QFETCH(QString, question);
    QFETCH(Button, answer);
    QFETCH(bool, result);
    QFETCH(QString, waitingAfter);
    TRPCBroker& broker = server_->broker();
    auto& dialogs = server_->dialogs();
    const QString dfn = assignment.section('^', 0, 0), team = assignment.section('^', 1, 1);

    // A patient waiting for a position gets that entry first.
    if (waitingBefore == "2") zepa::mainwin::WaitListEntry(dfn, team, "5", "");
    if (assignment != "-") QCOMPARE(Waiting(broker, dfn, team), waitingBefore);
    shell_->statusMessages.clear();
    shell_->refreshes = 0;
    broker.setRemoteProcedure("");

    if (!window.isEmpty()) {
      dialogs.onDialog("TfrmWaitList", [&](QDialog& d) {
        QCOMPARE(d.findChild<QLabel*>("lblNotice")->text(), zepa::ui::WithLineBreaks(notice));
        QTest::keyClicks(d.findChild<QLineEdit*>("FMEdit1"), "Prefers the east clinic");
        d.findChild<QPushButton*>(window == "save" ? "cmdStaffOk" : "cmdClose")->click();
      });
    }
    if (answer != Button::None) dialogs.answer(answer);
    const bool got = position ? zepa::mainwin::CheckPositionCapacity(assigned, maximum, assignment)
                              : zepa::mainwin::CheckTeamCapacity(assigned, maximum, assignment);
    QCOMPARE(got, result);
    QCOMPARE(dialogs.dialogs, window.isEmpty() ? QStringList() : QStringList{"TfrmWaitList"});
    QCOMPARE(dialogs.texts(), question.isEmpty() ? QStringList() : QStringList{question});
    if (!question.isEmpty()) QCOMPARE(dialogs.messages[0].buttons, Button::Yes | Button::No);
    QCOMPARE(broker.RemoteProcedure(), window == "save" ? QString("SCMC WAIT LIST ENTRY")
                                       : asksStatus     ? QString("SC MEAN TEST")
                                                        : QString());
    QCOMPARE(shell_->statusMessages,
             window == "save" ? QStringList{"Placed on Waiting List"} : QStringList());
    QCOMPARE(shell_->refreshes, window == "save" ? 1 : 0);
    QVERIFY(TfrmWaitList::Instance()->Comment().isEmpty());
    if (!waitingAfter.isEmpty()) QCOMPARE(Waiting(broker, dfn, team), waitingAfter);
  }

  // A program without the patient windows has no waiting list to offer: a full team goes
  // straight to the confirmation, the notice to the warning log, and nothing is filed.
  void withoutAWaitingListAFullTeamIsConfirmed() {
    zepa::mainwin::SetWaitingListOffer({});
    auto reinstall = qScopeGuard([] { zepa::patient::InstallWaitingListOffer(); });
    QTest::ignoreMessage(
        QtWarningMsg,
        QRegularExpression("^no waiting list to offer: Currently assigned to team: 10"));
    server_->dialogs().answer(Button::Yes);
    QVERIFY(zepa::mainwin::CheckTeamCapacity(10, 10, "5^2"));
    QCOMPARE(server_->dialogs().dialogs, QStringList());
    QCOMPARE(server_->dialogs().texts(), QStringList{TeamQuestion(10, 10)});
    QCOMPARE(Waiting(server_->broker(), "5", "2"), QString("0"));
  }

  // Several patients at once (the bulk windows): room for all of them passes, one too many
  // asks, and the box gives the count before them.
  void severalPatientsAtOnce() {
    auto& dialogs = server_->dialogs();
    QVERIFY(zepa::mainwin::CheckTeamCapacity(6, 10, "-", 3));
    QVERIFY(zepa::mainwin::CheckPositionCapacity(1, 5, "-", 3));
    QVERIFY(dialogs.texts().isEmpty());
    dialogs.answer(Button::No);
    dialogs.answer(Button::Yes);
    QVERIFY(!zepa::mainwin::CheckTeamCapacity(6, 10, "-", 4));
    QVERIFY(zepa::mainwin::CheckPositionCapacity(1, 5, "-", 4));
    QCOMPARE(dialogs.texts(), (QStringList{TeamQuestion(6, 10), PositionQuestion(1, 5)}));
  }

  // The refusal is put in a warning box as well as in the self-clearing status line.
  void refusedEntryIsNotReportedAsPlaced() {
    zepa::mainwin::WaitListEntry("5", "2", "", "ab");
    const QString refusal =
        "Not placed on Waiting List. The comment must be 3 to 60 characters long.";
    QCOMPARE(shell_->statusMessages, QStringList{refusal + " (beep)"});
    QCOMPARE(server_->dialogs().texts(), QStringList{refusal});
    QCOMPARE(server_->dialogs().messages.value(0).kind, zepa::ui::MsgKind::Warning);
    QCOMPARE(shell_->refreshes, 0);
    QCOMPARE(Waiting(server_->broker(), "5", "2"), QString("0"));
  }
};

QTEST_MAIN(TestCapacity)
#include "capacity_test.moc"
