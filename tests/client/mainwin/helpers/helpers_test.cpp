// The application's server routines against zepa-server on the fixture site: the deletion check
// on real entries, the answers the routines rewrite, the look-up that leaves its list alone on
// "[Errors]", the history checks' reasons, and what the warn and raise routines do on failure.
#include <QtTest>

#include <csignal>

#include "client/mainwin/helpers/check_deletion.h"
#include "client/mainwin/helpers/server_helpers.h"
#include "tests/support/qt/server_fixture.h"

using zepa::mainwin::ChangeHistoryOK;
using zepa::mainwin::CheckDeletion;
using zepa::mainwin::DeleteHistory;
using zepa::mainwin::GlobalNode;
using zepa::mainwin::GlobalNodeCount;
using zepa::mainwin::HistoryStatusOK;
using zepa::mainwin::InactivateEntry;
using zepa::mainwin::LockNode;
using zepa::mainwin::MeansTestStatus;
using zepa::mainwin::NewHistoryOK;
using zepa::mainwin::PositionStaffMember;
using zepa::session::CheckBS5Xref;
using zepa::session::CheckPatDivMeansTest;
using zepa::session::HasSecurityKey;
using zepa::session::SensitiveRecordAccess;
using zepa::session::StaffLookup;
using zepa::session::UserClassStatus;
using zepa::test::ServerFixture;

// Calls the helper routines over live broker connections and checks their return values, their
// output parameters and the message boxes the fixture records. One server and two signed-on users
// serve all the tests; init clears the recorded messages and nothing else, so a change or lock
// left on the server is seen by later tests. QtTest runs the slots in the order they are declared,
// which matters for the last one: it kills the server, restarts it and reconnects the admin broker
// only.
class TestServerHelpers : public QObject {
  Q_OBJECT
  std::unique_ptr<ServerFixture> fixture_;
  // A second connection with its own user, needed to show that keys and locks depend on who is
  // signed on.
  std::unique_ptr<TRPCBroker> clerk_;

  TRPCBroker& admin() { return fixture_->broker(); }
  QStringList Shown() const { return fixture_->dialogs().texts(); }

 private slots:
  void initTestCase() {
    fixture_ = std::make_unique<ServerFixture>();
    fixture_->signOn(admin(), "ZEPA,ADMIN", "500");
    clerk_ = fixture_->newBroker();
    fixture_->signOn(*clerk_, "ZEPA,CLERK", "500");
  }
  void init() { fixture_->dialogs().messages.clear(); }
  void cleanupTestCase() {
    // Closed before the fixture, which also holds the server this broker is connected to.
    clerk_.reset();
    fixture_.reset();
  }

  // Kinds 0 and 5 both check a team and kinds 1 and 6 a position; 5 and 6 leave out the history
  // line. That is why entry 4 is refused for kinds 0 and 1 but deletable for 5 and 6.
  void checkDeletionReadsWhatStillRefersToTheEntry() {
    const QString prefix = "The following conditions prevent deletion:\r";
    struct Case {
      int kind;
      const char* ien;
      QString message;
    } cases[] = {
        // RED TEAM [1]: positions, its history and patients.
        {0, "1",
         prefix + "Positions are still assigned.\rHistory entries are entered.\r"
                  "Patients are assigned to this team.\r"},
        {5, "1", prefix + "Positions are still assigned.\rPatients are assigned to this team.\r"},
        // EMPTY TEAM [4]: its activation only.
        {0, "4", prefix + "History entries are entered.\r"},
        {5, "4", ""},
        // RED PHYSICIAN [1]: everything; RED VACANT [4]: its history only.
        {1, "1",
         prefix + "History entries are entered.\rPatients are assigned.\r"
                  "A staff member is still assigned.\rClinic assigned.\r"},
        {6, "5",
         prefix + "Patients are assigned.\rA staff member is still assigned.\r"
                  "Clinic assigned.\r"},
        {1, "4", prefix + "History entries are entered.\r"},
        {6, "4", ""},
        // BAKER's team assignment [2] has positions; FOSTER's [5] has none.
        {3, "2", prefix + "There are position assignments associated.\r"},
        {3, "5", ""},
    };
    for (const Case& c : cases) {
      // Old text in the message shows that the routine overwrites it, also when there is nothing
      // to report.
      QString message = "left over";
      bool deletable = CheckDeletion(admin(), c.kind, c.ien, message);
      const QByteArray what = QByteArray::number(c.kind) + " " + c.ien;
      QVERIFY2(message == c.message, what + ": " + message.toUtf8());
      // The return value and the text must agree: deletable exactly when the message is empty.
      QVERIFY2(deletable == c.message.isEmpty(), what);
    }
    QCOMPARE(Shown(), QStringList());
  }

  void otherKindsAreDeletableWithoutACall() {
    TRPCBroker nowhere;
    nowhere.setServer("127.0.0.1");
    // Nothing is expected to listen on this port, so a kind that did call the server would fail
    // here and show up in the checks below.
    nowhere.setListenerPort(1);
    for (int kind : {2, 4, 7, -1}) {
      QString message = "left over";
      QVERIFY(CheckDeletion(nowhere, kind, "1", message));
      QCOMPARE(message, QString());
    }
    QVERIFY(!nowhere.Connected());
    QCOMPARE(Shown(), QStringList());
  }

  void answersTheRoutinesRewrite() {
    // A patient that does not exist gives a fixed text, not an empty answer, so callers can always
    // split it at the carets.
    QCOMPARE(MeansTestStatus(admin(), "999"), QString("0^No Data Found"));  // no such patient
    QCOMPARE(MeansTestStatus(admin(), "1").section('^', 2, 2), QString("CATEGORY C"));
    QCOMPARE(PositionStaffMember(admin(), "4", "", ""), QString("-1^No Current Staff Member"));
    QCOMPARE(PositionStaffMember(admin(), "1", "", "").section('^', 1, 1), QString("GREEN,ALICE"));
    QCOMPARE(GlobalNode(admin(), "^SCTM(404.51,1,0)").section('^', 0, 0), QString("RED TEAM"));
    // The last test asks for this same count after the restart and expects 4 again.
    QCOMPARE(GlobalNodeCount(admin(), "^SCTM(404.57)", "ATMPOS", "1"), 4);
    QCOMPARE(Shown(), QStringList());
  }

  void securityKeysAreTheSignedOnUsers() {
    QVERIFY(HasSecurityKey(admin(), "SC ZEPA DELETE"));
    QVERIFY(HasSecurityKey(admin(), "SC ZEPA SETUP"));
    // The same question over the clerk's connection gets the opposite answer; the key check names
    // no user.
    QVERIFY(!HasSecurityKey(*clerk_, "SC ZEPA DELETE"));
    QVERIFY(!HasSecurityKey(*clerk_, "SC ZEPA SETUP"));
  }

  void lockNodeTakesAndGivesBackTheLock() {
    const QString node = "^SCTM(404.51,2)";
    QVERIFY(LockNode(admin(), node, "1", "10"));
    // The admin connection holds the node, so the clerk is refused. The clerk's next try succeeds
    // only because the admin gave the lock back in between.
    QVERIFY(!LockNode(*clerk_, node, "1", "0"));
    QVERIFY(LockNode(admin(), node, "0", "10"));
    QVERIFY(LockNode(*clerk_, node, "1", "0"));
    // Released so that no lock outlives the test on the shared server.
    QVERIFY(LockNode(*clerk_, node, "0", "0"));
  }

  void staffLookupReplacesTheListOnDataOnly() {
    QStringList list{"kept"};
    StaffLookup(admin(), "0", "", "GREEN", "", "0", list);
    // The old line is gone: the list is replaced, not added to.
    QCOMPARE(list.size(), 1);
    QCOMPARE(list.first().section('^', 5, 5), QString("GREEN,ALICE"));
    list = QStringList{"kept"};
    StaffLookup(admin(), "0", "", "", "D ^XYZ", "0", list);  // a screen the server refuses
    // After a refusal the list keeps its old content, so an unchanged list is no proof that the
    // look-up succeeded.
    QCOMPARE(list, QStringList{"kept"});
  }

  // Dates go in as years since 1700 plus month and day, so 3230101 is 1700 + 323 = 2023, January
  // 1. The refused change sends 3221231, which is 12/31/2022 and therefore later than the
  // 06/30/2022 named in the reason.
  void historyChecksGiveTheServersReason() {
    struct Case {
      const char* name;
      // Each case wraps its call, because the routines take different arguments and share only the
      // message parameter and the bool result.
      std::function<bool(QString&)> check;
      QString reason;
    } cases[] = {
        {"new, accepted",
         [&](QString& m) { return NewHistoryOK(admin(), "404.58", "1", "3230101", m); }, ""},
        {"new, refused",
         [&](QString& m) { return NewHistoryOK(admin(), "404.58", "99", "3230101", m); },
         "There is no team number 99."},
        {"change, refused",
         [&](QString& m) { return ChangeHistoryOK(admin(), "404.58", "3", "3", "3221231", m); },
         "The date cannot be later than 06/30/2022, the date of the status entry after it."},
        {"status, refused",
         [&](QString& m) { return HistoryStatusOK(admin(), "404.58", "1", "1", "3230101", m); },
         "The team is already active on 01/01/2023."},
        {"inactivate, accepted",
         [&](QString& m) { return InactivateEntry(admin(), "404.58", "1", "3230101", m); }, ""},
        {"inactivate, refused (reason in piece 3)",
         [&](QString& m) { return InactivateEntry(admin(), "404.58", "3", "3230101", m); },
         "The team is not active on 01/01/2023."},
        {"delete, refused (reason in piece 3)",
         [&](QString& m) { return DeleteHistory(admin(), "404.58", "3", "3", m); },
         "Only the latest status entry can be deleted."},
    };
    for (const Case& c : cases) {
      // An accepted call has to clear this text, and a refused one has to replace it with the
      // server's reason.
      QString message = "left over";
      bool ok = c.check(message);
      QVERIFY2(ok == c.reason.isEmpty(), c.name);
      QVERIFY2(message == c.reason, qPrintable(QString(c.name) + ": " + message));
    }
    QCOMPARE(Shown(), QStringList());
  }

  void patientChecksAppendTheirLines() {
    QStringList list{"before"};
    QVERIFY(CheckBS5Xref(admin(), "5", list));  // EVANS and EVERS share E5555
    // The line already there stays and four are added, the first of them the \"1\" checked below.
    QCOMPARE(list.size(), 5);
    QCOMPARE(list.at(1), QString("1"));
    list = QStringList{"before"};
    QVERIFY(!CheckBS5Xref(admin(), "1", list));
    QVERIFY(CheckPatDivMeansTest(admin(), "5", list));
    // These stand directly after \"before\", which also shows that the CheckBS5Xref call that
    // returned false added no line.
    QCOMPARE(list.mid(1, 2), (QStringList{"1", "MEANS TEST REQUIRED"}));
    list.clear();
    QVERIFY(SensitiveRecordAccess(admin(), "7", list));
    QCOMPARE(list.first(), QString("2"));
    list.clear();
    QVERIFY(!SensitiveRecordAccess(admin(), "1", list));
    QCOMPARE(list, QStringList());
  }

  void raiseRoutinesPassTheBrokerError() {
    try {
      UserClassStatus(admin(), "2");  // the server answers question 1 only
      QFAIL("no error");
    } catch (const EBrokerError& e) {
      // The exception reaches the caller with the server's error code, and no box is shown for it.
      QCOMPARE(e.ErrorCode(), zepa::broker::kServerErrorCode);
    }
    QCOMPARE(Shown(), QStringList());
    // The connection is still usable after the error.
    QCOMPARE(UserClassStatus(admin(), "1"), QString("0"));
  }

  void warnRoutinesNameTheErrorAndReturnTheirFailureValue() {
    QCOMPARE(GlobalNodeCount(admin(), "^XTMP(", "B", "1"), -1);  // outside the served files
    QCOMPARE(fixture_->dialogs().messages.size(), 1);
    const auto& box = fixture_->dialogs().messages.first();
    QCOMPARE(box.kind, zepa::ui::MsgKind::Warning);
    // The box shows the name of the exception class, not the server's own text.
    QCOMPARE(box.text, QString("EBrokerError"));
    QCOMPARE(box.buttons, zepa::ui::Buttons(zepa::ui::Button::Ok));
  }

  // Last: the server goes away and comes back.
  void warnRoutinesWhenTheServerIsGone() {
    // SIGKILL cannot be handled, so the server goes without ending its sessions and the next calls
    // meet a dead connection.
    fixture_->server().Kill(SIGKILL);
    QCOMPARE(GlobalNode(admin(), "^SCTM(404.51,1,0)"), QString());
    // A failed call gives the same answer as an unknown patient; only the warning box tells them
    // apart.
    QCOMPARE(MeansTestStatus(admin(), "1"), QString("0^No Data Found"));
    QString message = "left over";
    QVERIFY(!NewHistoryOK(admin(), "404.58", "1", "3230101", message));
    QCOMPARE(message, QString());
    // One box for each of the three failed calls above.
    QCOMPARE(Shown(), QStringList(3, "EBrokerError"));

    // Every count fails (-1) and so finds nothing.
    fixture_->dialogs().messages.clear();
    QVERIFY(CheckDeletion(admin(), 5, "1", message));
    QCOMPARE(message, QString());
    // Kind 5 makes two counts, positions and patients, and each failed count shows its own box.
    QCOMPARE(Shown(), QStringList(2, "EBrokerError"));

    // A quiet broker gives no answer at all: the count is -1 and nothing is shown.
    fixture_->dialogs().messages.clear();
    admin().setShowErrorMsgs(semQuiet);
    QCOMPARE(GlobalNodeCount(admin(), "^SCTM(404.57)", "ATMPOS", "1"), -1);
    QVERIFY(CheckDeletion(admin(), 0, "1", message));
    QCOMPARE(Shown(), QStringList());
    // The mode stays with the broker until it is set again, so raising is restored before the
    // reconnect.
    admin().setShowErrorMsgs(semRaise);

    fixture_->server().Restart();
    // The restarted server may listen on another port, so the broker is given the new one before
    // its next call.
    admin().setListenerPort(fixture_->server().port());
    QVERIFY(admin().CreateContext("SCMC ZEPA GUI WORKSTATION"));
    QVERIFY(HasSecurityKey(admin(), "SC ZEPA DELETE"));
    // The same count as before the kill, so the restarted server still serves the fixture's data.
    QCOMPARE(GlobalNodeCount(admin(), "^SCTM(404.57)", "ATMPOS", "1"), 4);
    QCOMPARE(Shown(), QStringList());
  }
};

QTEST_MAIN(TestServerHelpers)
#include "helpers_test.moc"
