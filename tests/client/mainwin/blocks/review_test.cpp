// The review window as designed, and the inactivation review of a team and of a position
// against a site whose list team and position hold exactly 200 patients (one full block).
#include <QDate>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

#include <memory>

#include "client/mainwin/blocks/discharge_memo.h"
#include "client/mainwin/blocks/job_review.h"
#include "client/mainwin/blocks/patient_blocks.h"
#include "tests/client/mainwin/blocks/lists_site.h"

using zepa::mainwin::PositionReviewTexts;
using zepa::mainwin::ReviewJobPatients;
using zepa::mainwin::ReviewLine;
using zepa::mainwin::TeamReviewTexts;
using zepa::mainwin::TFRMDISCHARGEMEMO;
using zepa::mainwin::TPatientBlocks;
using zepa::session::Subscripts;
using zepa::session::TPatientLayout;
using zepa::test::BulkControls;
using zepa::test::ListsSite;
using zepa::test::ScriptedDialogs;

namespace {

// Seeds the server and is the count the tests expect back. The last name checked,
// LISTPATIENT,A00200, and the disabled "&Next Block" button both depend on this value, so change
// them together.
constexpr int kPatients = 200;

// Server dates count years from 1700: 1 March 2024 gives 324 * 10000 + 3 * 100 + 1 = 3240301.
QString Today() {
  const QDate d = QDate::currentDate();
  return QString::number((d.year() - 1700) * 10000 + d.month() * 100 + d.day());
}

// What the review window shows, read while it is open.
struct Shown {
  QString caption, heading, warn1, warn2;
  bool warningsVisible = false, warningsCentred = false, dischargeVisible = false,
       helpVisible = false, scrollBar = false;
  QStringList lines;

  // Must run while the window is open, because isVisible() is false for each child of a hidden
  // window. Everything is copied by value, so the checks can follow after the window has closed
  // and been reset. Controls are found by object name, which must match the window's own names.
  static Shown Of(QDialog& d) {
    Shown s;
    s.caption = d.windowTitle();
    auto* w1 = d.findChild<QLabel*>("lblWarn1");
    auto* w2 = d.findChild<QLabel*>("lblWarn2");
    s.heading = d.findChild<QLabel*>("Label1")->text();
    s.warn1 = w1->text();
    s.warn2 = w2->text();
    s.warningsVisible = w1->isVisible() && w2->isVisible();
    s.warningsCentred =
        (w1->alignment() & Qt::AlignHCenter) && (w2->alignment() & Qt::AlignHCenter);
    s.dischargeVisible = d.findChild<QPushButton*>("btnDischarge")->isVisible();
    s.helpVisible = d.findChild<QPushButton*>("btnHelp")->isVisible();
    auto* memo = d.findChild<QPlainTextEdit*>("Dischargememo");
    s.scrollBar = memo->verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOn;
    // An empty memo gives one empty line here, not an empty list, since split keeps empty parts.
    s.lines = memo->toPlainText().split('\n');
    return s;
  }
};

}  // namespace

// One server is started in initTestCase and shared by the tests; init() clears only what was
// recorded, so a test that changed server data would affect those after it. The review window is
// also a single instance carried from test to test.
class TestJobReview : public QObject {
  Q_OBJECT
  std::unique_ptr<ListsSite> site_;
  QString listTeam_, emptyTeam_, listPosition_, redTeam_;

  ScriptedDialogs& script() { return site_->dialogs(); }

  // END and DATE are seven nines, later than any date Today() can give, so assignments that start
  // in the future are covered too.
  Subscripts TeamReview(const QString& team) {
    return {{"FROMTEAM", team}, {"BEGIN", Today()}, {"END", "9999999"}, {"DATE", "9999999"}};
  }

  // Closes the review window with its cancel button after noting what it shows.
  void CloseReview(Shown& shown) {
    // Call this before the review starts, because the window opens and closes inside that call.
    // The handler writes through the reference, so the caller's Shown must still exist when the
    // window opens.
    script().onDialog("TFRMDISCHARGEMEMO", [&](QDialog& d) {
      shown = Shown::Of(d);
      d.findChild<QPushButton*>("btnCancel")->click();
    });
  }

 private slots:
  void initTestCase() {
    try {
      site_ = std::make_unique<ListsSite>(kPatients);
      listTeam_ = site_->Ien("404.51", "ZZ LIST TEAM");
      emptyTeam_ = site_->Ien("404.51", "EMPTY TEAM");
      redTeam_ = site_->Ien("404.51", "RED TEAM");
      listPosition_ = site_->Ien("404.57", "ZZ LIST POSITION");
    } catch (const std::exception& e) {
      // Ien throws when a seeded entry is missing. Failing here makes Qt Test skip the test
      // functions, which could not work without these entry numbers.
      QFAIL(e.what());
    }
  }

  void init() {
    QVERIFY(site_);
    site_->ForgetShown();
  }

  void cleanup() {
    if (site_) QCOMPARE(site_->problems(), QString());
  }

  // The program's one window, made on first use; Discharge is OK and has the first focus.
  void windowAsDesigned() {
    TFRMDISCHARGEMEMO* window = TFRMDISCHARGEMEMO::Instance();
    QCOMPARE(TFRMDISCHARGEMEMO::Instance(), window);
    // With the window already made, this call must keep it rather than replace it.
    TFRMDISCHARGEMEMO::CreateInstance(nullptr);
    QCOMPARE(TFRMDISCHARGEMEMO::Instance(), window);
    window->SetLines({"A", "B", "C", "D", "E", "F"});
    window->setHelpContext(4242);
    Shown shown;
    script().onDialog("TFRMDISCHARGEMEMO", [&](QDialog& d) {
      shown = Shown::Of(d);
      // Focus arrives through the event loop after the window is shown, so the check polls instead
      // of comparing once.
      QTRY_COMPARE(QApplication::focusWidget(), d.findChild<QPushButton*>("btnDischarge"));
      d.findChild<QPushButton*>("btnHelp")->click();
      // Help must leave the window open; the Discharge click below is what ends Exec with
      // Accepted.
      QVERIFY(d.isVisible());
      d.findChild<QPushButton*>("btnDischarge")->click();
    });
    QCOMPARE(zepa::ui::Exec(*window), int(QDialog::Accepted));
    QCOMPARE(script().helps.size(), 1);
    QCOMPARE(script().helps[0].second, 4242);
    QCOMPARE(shown.caption, "Review active positions");
    QCOMPARE(shown.heading, "Current active positions");
    QCOMPARE(shown.warn1, "One or more positions have future assignment or discharge dates.");
    QCOMPARE(shown.warn2, "Individual resolution required. See HELP.");
    QVERIFY(!shown.warningsVisible);
    QVERIFY(shown.dischargeVisible && shown.helpVisible);
    QVERIFY(!shown.scrollBar);  // six lines fit
    QCOMPARE(shown.lines, (QStringList{"A", "B", "C", "D", "E", "F"}));
    auto* memo = window->findChild<QPlainTextEdit*>("Dischargememo");
    QVERIFY(memo->font().fixedPitch());
    QCOMPARE(memo->lineWrapMode(), QPlainTextEdit::NoWrap);
    // The same instance is run a second time, showing that the earlier Accepted result does not
    // stick.
    script().onDialog("TFRMDISCHARGEMEMO",
                      [](QDialog& d) { d.findChild<QPushButton*>("btnCancel")->click(); });
    QCOMPARE(zepa::ui::Exec(*window), int(QDialog::Rejected));
  }

  // A line is the second "^" piece cut to 30 characters and padded to 31, a tab, then the sixth
  // piece. DOE,JANE has 8 characters, so 23 spaces follow it.
  void reviewLines_data() {
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("shown");
    QTest::newRow("short name") << "7^DOE,JANE^^^^03/01/2024"
                                << "DOE,JANE" + QString(23, ' ') + "\t03/01/2024";
    // 35 characters are cut to 30, which still leaves one space before the tab.
    QTest::newRow("name cut") << "7^" + QString(35, 'N') + "^3^4^5^X^7"
                              << QString(30, 'N') + " \tX";
    // Without a sixth piece the tab stays and nothing follows it.
    QTest::newRow("no piece 6") << "7^A"
                                << "A" + QString(30, ' ') + "\t";
  }

  void reviewLines() {
    QFETCH(QString, line);
    QFETCH(QString, shown);
    QCOMPARE(ReviewLine(line), shown);
  }

  // A full block of patients: shown in the review form, the inactivation refused, the window
  // back as designed afterwards.
  void teamReviewWithPatientsFails() {
    Shown shown;
    CloseReview(shown);
    // False means the inactivation must not go on. A failed call returns false as well; the two
    // differ in that this one opens the window and leaves no status line.
    QVERIFY(!ReviewJobPatients("SCMC BLD TEAM PAT LIST", TeamReview(listTeam_), "SCTEAM",
                               TeamReviewTexts));
    QCOMPARE(script().dialogs, QStringList{"TFRMDISCHARGEMEMO"});
    QCOMPARE(shown.caption, "Review active and future team assignments");
    QCOMPARE(shown.heading, "Patient(s):");
    QCOMPARE(shown.warn1, "          Current or future team assignment(s) must be discharged");
    QCOMPARE(shown.warn2, "     before the team can be inactivated.");
    QVERIFY(shown.warningsVisible && shown.warningsCentred);
    QVERIFY(!shown.dischargeVisible && !shown.helpVisible);
    QVERIFY(shown.scrollBar);
    QCOMPARE(shown.lines.size(), kPatients);
    // Name padded to 31, a tab, the assignment date (piece 6).
    QCOMPARE(shown.lines.first(), QString("LISTPATIENT,A00001").leftJustified(31) + "\t01/02/2024");
    QCOMPARE(shown.lines.last(), QString("LISTPATIENT,A00200").leftJustified(31) + "\t01/02/2024");
    QVERIFY(site_->shell().statusMessages.isEmpty());
    TFRMDISCHARGEMEMO* window = TFRMDISCHARGEMEMO::Instance();
    // The instance is reused, so captions or patient lines left behind would appear the next time
    // it is shown.
    QCOMPARE(window->windowTitle(), "Review active positions");
    QVERIFY(window->findChild<QPlainTextEdit*>("Dischargememo")->toPlainText().isEmpty());
  }

  void positionReviewWithPatientsFails() {
    Shown shown;
    CloseReview(shown);
    QVERIFY(!ReviewJobPatients("SCMC BLD POS PAT LIST",
                               {{"FROMPOS", listPosition_},
                                {"FROMDATE", Today()},
                                {"TODATE", "9999999"},
                                {"DATE", "9999999"},
                                {"ASSIGNSTAT", "2"}},
                               "SCPOS", PositionReviewTexts));
    QCOMPARE(shown.caption, "Review active and future position assignments");
    // The leading spaces belong to the text and are compared too, although the label is centred.
    QCOMPARE(shown.warn1, "        Current or future position assignment(s) must be discharged");
    QCOMPARE(shown.warn2, "   before the position can be inactivated.");
    QCOMPARE(shown.lines.size(), kPatients);
  }

  void reviewWithoutPatientsPasses() {
    // No handler is registered because no window may open: an empty list returns true silently.
    QVERIFY(ReviewJobPatients("SCMC BLD TEAM PAT LIST", TeamReview(emptyTeam_), "SCTEAM",
                              TeamReviewTexts));
    QVERIFY(script().dialogs.isEmpty());
    QVERIFY(script().messages.isEmpty());
    QVERIFY(site_->shell().statusMessages.isEmpty());
  }

  // A failed call fails the review with a status line and shows no window.
  void reviewErrorFails() {
    // Only the final X of the procedure name differs from the review that finds patients, so the
    // failure comes from the call and not from its subscripts.
    QVERIFY(!ReviewJobPatients("SCMC BLD TEAM PAT LISTX", TeamReview(listTeam_), "SCTEAM",
                               TeamReviewTexts));
    QVERIFY(script().dialogs.isEmpty());
    QCOMPARE(site_->shell().statusMessages, QStringList{"Unable to review assignments"});
  }

  // Exactly one block: 200 entries and "&Next Block" disabled.
  void fullBlockDisablesNextBlock() {
    // Declared before the blocks object, which works on these controls, so that they are destroyed
    // after it.
    BulkControls window;
    window.cmdMore.setEnabled(true);
    TPatientBlocks blocks(window.SrcList, window.DstList, window.lblCount, window.cmdMore,
                          TPatientLayout::Reassignment);
    blocks.BuildPatientList(
        "SCMC BLD TEAM PAT LIST",
        {{"BEGIN", Today()}, {"END", Today()}, {"TEAM", listTeam_}, {"FROMTEAM", listTeam_}},
        "SCTEAM", "There are no patients who\rcan be reassigned from this team");
    QCOMPARE(blocks.Job().Total, kPatients);
    QCOMPARE(window.SrcList.count(), kPatients);
    // The source list holds 200 of 200, so nothing is left to read; with a total of 201 the button
    // would stay enabled.
    QVERIFY(!window.cmdMore.isEnabled());
    // In the reassignment layout the third piece follows the "^" in the entry key, and it tells
    // apart two assignments of one patient.
    QVERIFY(!window.SrcList.Patient(0)->Piece3().isEmpty());
  }
};

QTEST_MAIN(TestJobReview)
#include "review_test.moc"
