// TScUser against zepa-server: the record of the signed-on user, its default query, a record
// line shorter than nine pieces, the server's failure answer shown in the error report, and the
// query name check.
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

#include "client/broker/remote_call.h"
#include "client/reports/error_report.h"
#include "client/session/sc_user.h"
#include "tests/client/datadict/dd_server.h"

using zepa::broker::CallLines;

// Runs a TScUser through loading, parsing and query name checks over a broker connected to a live
// test server. One server is started before the first test and shared by them all, so what a test
// files there stays for the later ones. Qt Test runs the slots in declaration order, and the first
// one relies on that: it expects no default query, then sets one that is never cleared.
class TestUserRecord : public QObject {
  Q_OBJECT
  std::unique_ptr<zepa::test::DataDictServer> server_;
  TRPCBroker& broker() { return server_->broker(); }

 private slots:
  void initTestCase() {
    InstallErrorReport();
    server_ = std::make_unique<zepa::test::DataDictServer>();
  }
  void init() { server_->ForgetShown(); }
  // Runs after each test, even a failed one, so a problem the server object has noted fails the
  // test it arose in.
  void cleanup() { QCOMPARE(server_->problems(), QString()); }
  void cleanupTestCase() { server_.reset(); }

  void loadReadsTheSignedOnUsersRecord() {
    TScUser user;
    QVERIFY(user.Load(broker()));
    QCOMPARE(user.UserIEN(), QString("1"));
    QCOMPARE(user.UserName(), QString("ZEPA,ADMIN"));
    QCOMPARE(user.DefaultQueryIEN(), QString());
    QCOMPARE(user.DefaultInstitution(), QString("ZEPA MEDICAL CENTER"));
    // Eight carets separate nine pieces; section() counts from 0, so index 6 below is the seventh
    // piece.
    QCOMPARE(user.RecordLine().count('^'), 8);
    QCOMPARE(user.RecordLine().section('^', 6, 6), user.ServerText());

    // MY RED TEAM LIST [1] becomes the default query.
    QCOMPARE(CallLines(broker(), "SCUT SET USER QUERY DEFAULT", {"1", "1"}), QStringList{"1"});
    // The object keeps what it read earlier, so the new default shows only after a second Load.
    QVERIFY(user.Load(broker()));
    QCOMPARE(user.DefaultQueryIEN(), QString("1"));
    QCOMPARE(user.DefaultQueryName(), QString("MY RED TEAM LIST"));
    QCOMPARE(server_->dialogs().messages.size(), 0);
  }

  void shortLinesLeaveTheMissingFieldsEmptyAndLongPiecesAreCut() {
    TScUser user;
    QVERIFY(user.Load(broker()));
    QVERIFY(!user.DefaultInstitution().isEmpty());
    const QString longName(60, 'N');
    // Three pieces only: the 60-character name is cut to 50, and the six fields after the query
    // number have no piece to fill them.
    QVERIFY(user.ReadRecord({"7^" + longName + "^12"}));
    QCOMPARE(user.UserIEN(), QString("7"));
    QCOMPARE(user.UserName(), QString(50, 'N'));
    QCOMPARE(user.DefaultQueryIEN(), QString("12"));
    // The earlier Load had filled the institution, so an empty value here proves that old values
    // are cleared, not merely left unset.
    for (const QString& field :
         {user.DefaultQueryName(), user.AccountText(), user.SecondAccountText(), user.ServerText(),
          user.Unused(), user.DefaultInstitution()})
      QCOMPARE(field, QString());
  }

  void aFailureAnswerOpensTheErrorReport() {
    TScUser user;
    QVERIFY(user.Load(broker()));
    // The server refuses any record but the current user's, with its failure answer.
    const QStringList answer = CallLines(broker(), "SCUT GET USER RECORD", {"SOMEONE ELSE"});
    // A first piece of 0 marks a failure, where a record has the user's entry number.
    QCOMPARE(answer.value(0).section('^', 0, 0), QString("0"));
    QStringList seen;
    // Registered before ReadRecord, because the report opens and is closed within that call.
    server_->dialogs().onDialog("TfrmErrorRpt", [&](QDialog& d) {
      seen << d.windowTitle();
      for (const char* panel : {"pnlProcess", "pnlErrorCnt", "pnlLineCnt"})
        seen << d.findChild<QLabel*>(panel)->text();
      seen << d.findChild<QPlainTextEdit*>("memErrors")->toPlainText();
      d.findChild<QPushButton*>("cmdClose")->click();
    });
    QVERIFY(!user.ReadRecord(answer));
    QCOMPARE(seen, (QStringList{"Error Report", " Process: SCUT GET USER RECORD", " Errors: 1",
                                " Lines: 1", "Only the record of the CURRENT USER can be read."}));
    // A refused answer also wipes the user loaded before it.
    QCOMPARE(user.UserIEN(), QString());
    QCOMPARE(user.UserName(), QString());
  }

  void checkQueryNameFindsTheUsersOwnQueries() {
    TScUser user;
    QVERIFY(user.Load(broker()));
    QCOMPARE(user.CheckQueryName(broker(), "MY RED TEAM LIST"), QString("1"));
    QCOMPARE(user.CheckQueryName(broker(), "NO SUCH QUERY"), QString("0"));  // the name is free
    // A 56-character name that merely begins with an existing query's name does not match it.
    QCOMPARE(user.CheckQueryName(broker(), "MY RED TEAM LIST" + QString(40, 'X')), QString("0"));
  }
};

QTEST_MAIN(TestUserRecord)
#include "user_record_test.moc"
