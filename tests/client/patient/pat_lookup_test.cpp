// The patient lookup against the fixture server: the search and its refusals, the display
// lines, and the record checks in their order with what each answer does.
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include "client/mainwin/helpers/server_helpers.h"
#include "client/patient/pat_lookup.h"
#include "client/patient/tabbed_list_box.h"
#include "tests/support/qt/recording_shell.h"
#include "tests/support/qt/server_fixture.h"

using namespace zepa;
using patient::TfrmPatLookup;
using ui::Button;

// QtTest calls init and cleanup around each test and each data row, so no row sees what another
// did. The two FOSTER rows rely on this: one leaves a bulletin and the other expects none.
// Handlers and answers are queued on the scripted dialogs first, then ui::Exec runs the lookup and
// the results are read from the dialog, the message record and the server.
class PatLookupTest : public QObject {
  Q_OBJECT
  std::unique_ptr<test::ServerFixture> fixture_;
  // Built on the fixture's broker, so it has to go before fixture_; cleanup resets them in that
  // order.
  std::unique_ptr<test::RecordingShell> shell_;

  test::ScriptedDialogs& dialogs() { return fixture_->dialogs(); }

  // Runs the lookup: types `search`, searches, picks the line of `name`; the dialog's result.
  int Run(TfrmPatLookup& lookup, const QString& search, const QString& name) {
    // Registered before ui::Exec, which returns only when the dialog has closed. The name must
    // match the class, because the handler casts without a check.
    dialogs().onDialog("TfrmPatLookup", [search, name](QDialog& d) {
      auto& w = static_cast<TfrmPatLookup&>(d);
      QTest::keyClicks(w.txtPatLookUp, search);
      QTest::keyClick(w.txtPatLookUp, Qt::Key_Return);
      // There is no break, so the last matching line wins, and with no match the current row stays
      // as it was. The match is case-sensitive.
      for (int row = 0; row < w.lstPatients->count(); ++row)
        if (w.lstPatients->Line(row).startsWith(name)) w.lstPatients->setCurrentRow(row);
      QTest::keyClick(w.lstPatients, Qt::Key_Space);
    });
    return ui::Exec(lookup);
  }

  // The sensitive-record openings the server recorded for the patient (the server answers
  // "{{0}}" for a node that does not exist).
  int Bulletins(const QString& dfn) {
    // Counts up from entry 1 and stops at the first missing node: with entries 1 and 2 present the
    // loop ends on 3 and returns 2. An entry after a gap would not be counted.
    int n = 0;
    while (mainwin::GlobalNode(fixture_->broker(), "^DPT(" + dfn + ",\"ZEPA\",\"ACCESS\"," +
                                                       QString::number(n + 1) + ")") != "{{0}}")
      ++n;
    return n;
  }

 private slots:
  void init() {
    fixture_ = std::make_unique<test::ServerFixture>();
    fixture_->signOn();
    shell_ = std::make_unique<test::RecordingShell>(fixture_->broker());
  }
  void cleanup() {
    // Read while the fixture still exists. The check itself comes last because a failing QVERIFY2
    // returns at once and would skip the resets.
    const QString problems = fixture_->problems();
    shell_.reset();
    fixture_.reset();
    QVERIFY2(problems.isEmpty(), qPrintable(problems));
  }

  void displayLinesAreSortedPaddedAndShownOnce() {
    // Thirty characters are cut to 23, ending at W. The record number moves from the first piece
    // to the sixth, after two empty ones.
    const QString thirty = "ABCDEFGHIJKLMNOPQRSTUVWXYZ,ABC";
    QCOMPARE(patient::PatientDisplayLine("12^" + thirty + "^01/02/1950^666001111"),
             "ABCDEFGHIJKLMNOPQRSTUVW\t01/02/1950\t666001111\t\t\t12");
    // The 10 characters of the name are filled with 13 spaces to the same width of 23.
    QCOMPARE(patient::PatientDisplayLine("3^SMITH,JOHN^^").section('\t', 0, 0),
             QString("SMITH,JOHN             "));
    // Record 2 is sent twice and kept once, while record 3 stays although its name differs from
    // record 2's only in case: four lines in, three out.
    const QStringList lines = patient::PatientDisplayLines(
        {"2^baker,tom^d^s", "1^ADAMS,RUTH^d^s", "2^baker,tom^d^s", "3^BAKER,TOM^d^s"});
    QCOMPARE(lines.size(), 3);
    QVERIFY(lines[0].startsWith("ADAMS"));
  }

  // Fewer than three characters are refused without a call; three search, upper-cased.
  void aShortSearchIsRefusedWithoutACall() {
    TfrmPatLookup lookup;
    dialogs().onDialog("TfrmPatLookup", [this](QDialog& d) {
      auto& w = static_cast<TfrmPatLookup&>(d);
      // A marker in place of the procedure name: if it is still there after the click, no call has
      // set another.
      fixture_->broker().setRemoteProcedure("NOTHING SENT");
      QTest::keyClicks(w.txtPatLookUp, "ad");
      w.bbLkUp->click();
      QCOMPARE(dialogs().texts().value(0), QString("Must enter at least 3 characters."));
      QCOMPARE(fixture_->broker().RemoteProcedure(), QString("NOTHING SENT"));
      QCOMPARE(w.lstPatients->count(), 0);
      // The refusal left "ad" in the field, so one more letter makes three.
      QTest::keyClicks(w.txtPatLookUp, "a");
      QCOMPARE(w.txtPatLookUp->text(), QString("ADA"));
      w.bbLkUp->click();
      QCOMPARE(w.lstPatients->count(), 1);
      QVERIFY(w.lstPatients->Line(0).startsWith("ADAMS,RUTH"));
      QVERIFY(w.cmdOk->isEnabled());
      // Selected so that ZZZ replaces ADA instead of being added to it.
      w.txtPatLookUp->selectAll();
      QTest::keyClicks(w.txtPatLookUp, "ZZZ");
      w.bbLkUp->click();
      QCOMPARE(dialogs().texts().last(), QString("No matching entries were found"));
      d.reject();
    });
    QCOMPARE(ui::Exec(lookup), int(QDialog::Rejected));
  }

  // Each patient takes one branch of the checks: what is shown, the result, the bulletins.
  void theRecordChecksInOrder_data() {
    QTest::addColumn<QString>("search");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QList<Button>>("answers");
    QTest::addColumn<QStringList>("captions");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<int>("bulletins");
    QTest::addColumn<QString>("dfn");
    QTest::newRow("no check stops ADAMS")
        << "ADA"
        << "ADAMS" << QList<Button>{} << QStringList{} << true << 0 << "1";
    // Declining the similar-record caution skips the means test and sensitive checks.
    QTest::newRow("similar declined")
        << "EVA"
        << "EVANS" << QList<Button>{Button::No} << QStringList{"Similiar patient record"} << false
        << 0 << "5";
    QTest::newRow("similar accepted, means test shown")
        << "EVA"
        << "EVANS" << QList<Button>{Button::Yes}
        << QStringList{"Similiar patient record", "Means Test"} << true << 0 << "5";
    QTest::newRow("code 1 warns") << "GAR"
                                  << "GARCIA" << QList<Button>{} << QStringList{"Security Warning."}
                                  << true << 0 << "8";
    // Code 1 only warns, but code 2 needs an answer, and a Yes is the one case here that records a
    // bulletin.
    QTest::newRow("code 2 yes: one bulletin")
        << "FOS"
        << "FOSTER" << QList<Button>{Button::Yes} << QStringList{"Security Warning."} << true << 1
        << "7";
    QTest::newRow("code 2 no: none") << "FOS"
                                     << "FOSTER" << QList<Button>{Button::No}
                                     << QStringList{"Security Warning."} << false << 0 << "7";
    QTest::newRow("code 3 refuses")
        << "HUG"
        << "HUGHES" << QList<Button>{} << QStringList{"Security Warning."} << false << 0 << "9";
    QTest::newRow("code 4 refuses")
        << "KIN"
        << "KING" << QList<Button>{} << QStringList{"Security Warning."} << false << 0 << "12";
    QTest::newRow("code 5 shows nothing")
        << "LOP"
        << "LOPEZ" << QList<Button>{} << QStringList{} << true << 0 << "13";
    // A negative code is a check that failed: warn and keep the record closed.
    QTest::newRow("negative code refuses")
        << "MOR"
        << "MORRIS" << QList<Button>{} << QStringList{"Security Warning."} << false << 0 << "14";
  }
  void theRecordChecksInOrder() {
    QFETCH(QString, search);
    QFETCH(QString, name);
    QFETCH(QList<Button>, answers);
    QFETCH(QStringList, captions);
    QFETCH(bool, accepted);
    QFETCH(int, bulletins);
    QFETCH(QString, dfn);
    // Queued ahead of Run because the questions come up while the dialog is running.
    for (Button b : answers) dialogs().answer(b);
    TfrmPatLookup lookup;
    const int result = Run(lookup, search, name);
    QStringList shown;
    for (const auto& m : dialogs().messages) shown << m.caption;
    // Compares the whole list, so an extra, missing or misplaced message fails the row.
    QCOMPARE(shown, captions);
    QCOMPARE(result == QDialog::Accepted, accepted);
    QCOMPARE(Bulletins(dfn), bulletins);
    // Holds for refused rows too: PatientIEN and PatientName are filled even when the result is
    // not Accepted, so a caller must test the result first.
    QCOMPARE(lookup.PatientIEN, dfn);
    QCOMPARE(lookup.PatientName.size(), 23);
    QVERIFY(lookup.PatientName.startsWith(name));
    // The tag must equal the row's name exactly; renaming the row would skip this check silently.
    // Index 1 exists because the captions compared above are two.
    if (QTest::currentDataTag() == QLatin1String("similar accepted, means test shown"))
      QVERIFY2(dialogs().messages[1].text.contains("MEANS TEST REQUIRED for EVANS,GRACE"),
               qPrintable(dialogs().messages[1].text));
    if (QTest::currentDataTag() == QLatin1String("code 2 yes: one bulletin"))
      QVERIFY(dialogs().messages[0].text.endsWith(
          "\r\n\r\n Do you want to continue processing this patient record?"));
  }
};

QTEST_MAIN(PatLookupTest)
#include "pat_lookup_test.moc"
