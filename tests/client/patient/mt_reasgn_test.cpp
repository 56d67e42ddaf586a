// The multiple reassignment window against the fixture server: team and position
// reassignments read back on the server once its worker has filed them, the refusals of the
// same team or position, the position lists' date ranges, the options that follow the To team,
// the counters, and the picks kept whenever nothing could be filed.
//
// Fixture data used: RED TEAM [1] (ADAMS,RUTH and JONES,MARY with RED PHYSICIAN [1], BAKER and
// FOSTER without it), RED VACANT [4] (no patients), EMPTY TEAM [4] (maximum 5).
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QMdiArea>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QtTest>

#include "client/broker/broker.h"
#include "client/datadict/gets.h"
#include "client/datadict/gui/fm_combo_box.h"
#include "client/mainwin/blocks/patient_list_box.h"
#include "client/mainwin/dates/date_entry_field.h"
#include "client/mainwin/helpers/server_helpers.h"
#include "client/mainwin/main/main_window.h"
#include "client/patient/bulk_lists.h"
#include "client/patient/mt_reasgn.h"
#include "client/patient/mt_reasgn_command.h"
#include "client/session/fm_dates.h"
#include "client/ui/radio_group.h"
#include "tests/client/patient/patient_site.h"
#include "tests/support/qt/main_part.h"

using namespace zepa;
using patient::TfrmMTReAsgn;
using ui::Button;

namespace {

const QString kRed = "RED TEAM", kEmpty = "EMPTY TEAM";

}  // namespace

class MTReAsgnTest : public QObject {
  Q_OBJECT
  std::unique_ptr<test::PatientSite> site_;

  test::ScriptedDialogs& dialogs() { return site_->dialogs(); }

  TfrmMTReAsgn* Open(bool positionMode) {
    QAction* item = positionMode ? test::MainPart<QAction>(site_->main(), "PositionReassignment1")
                                 : test::MainPart<QAction>(site_->main(), "TeamReAssignment1");
    if (!item->isEnabled()) return nullptr;
    item->trigger();
    return site_->main().FindChildWindow<TfrmMTReAsgn>();
  }

  // Picks the item as the user does; false when the combo box does not list it.
  static bool Pick(TFMComboBox* combo, const QString& text) {
    const int index = combo->findText(text);
    if (index < 0) return false;
    combo->setCurrentIndex(index);
    emit combo->activated(index);
    return true;
  }

  // Moves the patients whose names start with one of `names` to "New Assignments".
  static void Include(TfrmMTReAsgn& w, const QStringList& names) {
    w.SrcList->clearSelection();
    for (int row = 0; row < w.SrcList->count(); ++row)
      for (const QString& name : names)
        if (w.SrcList->item(row)->text().startsWith(name)) w.SrcList->item(row)->setSelected(true);
    w.IncludeBtn->click();
  }

  // The names of the patient's current teams, as the server lists them.
  QStringList CurrentTeams(const QString& dfn) {
    QStringList lines, names;
    session::PatientTeamList(site_->other(), dfn, "", "", "", lines);
    for (const QString& line : lines) names << line.section('^', 1, 1);
    return names;
  }
  // The team assignment lines of the patient on `team` (all dates).
  QStringList AssignmentsTo(const QString& dfn, const QString& team) {
    QStringList out;
    for (const QString& line : site_->TeamAssignments(dfn))
      if (line.section('^', 1, 1) == team) out << line;
    return out;
  }
  // The names of the patient's current positions on the team.
  QStringList CurrentPositions(const QString& dfn, const QString& team) {
    QStringList lines, names;
    session::ActivePositionAssignments(site_->other(), team, dfn, "", "", lines);
    for (const QString& line : lines) names << line.section('^', 1, 1);
    return names;
  }

  // Field 201 (the patient count) of a team as the server gives it now.
  int TeamCount(const QString& team) {
    TFMGets gets;
    gets.setRPCBroker(&site_->other());
    gets.FileNumber = "404.51";
    gets.FieldNumbers = {"201"};
    gets.SetIENS(team);
    gets.GetData();
    return gets.FieldObj("201")->InternalValue.toInt();
  }

  // Team mode with RED TEAM as From and the patients picked.
  TfrmMTReAsgn* RedTeamPicks(const QStringList& names) {
    TfrmMTReAsgn* w = Open(false);
    if (!w || !Pick(w->fmCBTFrom, kRed)) return nullptr;
    Include(*w, names);
    return w;
  }

 private slots:
  void init() {
    site_ = std::make_unique<test::PatientSite>();
    patient::InstallMultipleReassignment(site_->main());
  }
  void cleanup() {
    const QString problems = site_->fixture().problems();
    const QStringList failures = dialogs().failures;
    site_.reset();
    QVERIFY2(problems.isEmpty(), qPrintable(problems));
    QVERIFY2(failures.isEmpty(), qPrintable(failures.join('\n')));
  }

  // The window opens in either mode, disables "Multiple &Reassignments" while it is open and
  // shows the controls of its mode.
  void opensInEitherMode() {
    for (const bool positionMode : {false, true}) {
      QPointer<TfrmMTReAsgn> w = Open(positionMode);
      QVERIFY(w);
      QCOMPARE(w->windowTitle(), positionMode ? QString("Multiple Patient Position Reassignment")
                                              : QString("Multiple Patient Team Reassignment"));
      QVERIFY(!test::MainPart<QMenu>(site_->main(), "mnuMultipleReassignments")
                   ->menuAction()
                   ->isEnabled());
      QCOMPARE(!w->fmCBPFrom->isHidden(), positionMode);
      QCOMPARE(!w->rgAsnStatus->isHidden(), positionMode);
      QCOMPARE(!w->chkbxRestrict->isHidden(), !positionMode);
      QVERIFY(w->fmCBTFrom->findText(kRed) >= 0);
      QVERIFY(!w->cmdSave->isEnabled());
      w->cmdHelp->click();
      QCOMPARE(dialogs().helps.last().second, positionMode ? 70210 : 70200);
      w->cmdClose->click();
      QTRY_VERIFY(!w);
      QVERIFY(test::MainPart<QMenu>(site_->main(), "mnuMultipleReassignments")
                  ->menuAction()
                  ->isEnabled());
    }
  }

  // Only one window is open at a time: the item stays disabled when the main window's menus
  // are brought up to date, and a second opening shows the window that is open.
  void oneWindowAtATime() {
    TfrmMTReAsgn* w = Open(false);
    QVERIFY(w);
    site_->main().UpdateMenus();
    QVERIFY(!test::MainPart<QMenu>(site_->main(), "mnuMultipleReassignments")
                 ->menuAction()
                 ->isEnabled());
    QCOMPARE(Open(true), w);
    QCOMPARE(site_->main().FindChildWindows<TfrmMTReAsgn>().size(), 1);
  }

  // RED TEAM to EMPTY TEAM: the server's worker moves both patients, the counters show the
  // number queued, the picks leave the window.
  void reassignsFromTeamToTeam() {
    TfrmMTReAsgn* w = RedTeamPicks({"ADAMS", "JONES"});
    QVERIFY(w);
    QVERIFY(w->lblCount->text().toInt() >= 4);
    QCOMPARE(w->DstList->count(), 2);
    QVERIFY(!w->cmdSave->isEnabled());  // no To team yet
    QVERIFY(Pick(w->fmCBTTo, kEmpty));
    QVERIFY(w->chkbxPCAssign->isChecked());
    QVERIFY(w->cmdSave->isEnabled());
    w->cmdSave->click();
    QCOMPARE(w->lblProcessed->text(), QString("2"));
    QCOMPARE(w->DstList->count(), 0);
    QVERIFY(!w->cmdSave->isEnabled());
    QCOMPARE(site_->shell().statusMessages.last(),
             QString("Patient reassignments filed... (beep)"));
    for (const QString dfn : {"1", "11"}) {
      QTRY_VERIFY(CurrentTeams(dfn).contains(kEmpty));
      QVERIFY(!CurrentTeams(dfn).contains(kRed));
      QCOMPARE(AssignmentsTo(dfn, kEmpty).size(), 1);
      QCOMPARE(AssignmentsTo(dfn, kEmpty)[0].section('^', 7, 7), QString("1"));  // primary care
    }
    QVERIFY(CurrentTeams("2").contains(kRed));  // BAKER was not picked

    // A second save in the same window keeps the first count under "Prior Entries".
    QVERIFY(!w->grpPrior->isVisible());
    Include(*w, {"BAKER"});
    w->cmdSave->click();
    QCOMPARE(w->lblProcessed->text(), QString("1"));
    QVERIFY(w->grpPrior->isVisible());
    QCOMPARE(w->lblPProcessed->text(), QString("2"));
    QTRY_VERIFY(CurrentTeams("2").contains(kEmpty));
    // A third: "Prior Entries" holds the sum of both earlier counts.
    Include(*w, {"FOSTER"});
    w->cmdSave->click();
    QCOMPARE(w->lblProcessed->text(), QString("1"));
    QCOMPARE(w->lblPProcessed->text(), QString("3"));
    QTRY_VERIFY(CurrentTeams("7").contains(kEmpty));
    // Another team choice starts the counters again.
    QVERIFY(Pick(w->fmCBTTo, "BLUE TEAM"));
    QVERIFY(!w->grpPrior->isVisible());
    QCOMPARE(w->lblProcessed->text(), QString("0"));
  }

  // The figures of the server's last finished bulk run, as its log tells them: status ^ filed
  // ^ skipped.
  QString LastRun() {
    QFile log(QString::fromStdString(site_->fixture().server().logPath()));
    if (!log.open(QIODevice::ReadOnly)) return {};
    static const QRegularExpression done(
        R"(bulk run \d+ \(.*\) for user \S+ (\w+): filed (\d+), skipped (\d+))");
    QString last;
    for (const QString& line : QString::fromUtf8(log.readAll()).split('\n'))
      if (const QRegularExpressionMatch m = done.match(line); m.hasMatch())
        last = m.captured(1) + '^' + m.captured(2) + '^' + m.captured(3);
    return last;
  }

  // Saving the same pick again files nothing twice: the patient is on the To team already.
  void aRepeatedFilingFilesNothingTwice() {
    TfrmMTReAsgn* w = RedTeamPicks({"ADAMS"});
    QVERIFY(w);
    QVERIFY(Pick(w->fmCBTTo, kEmpty));
    const session::TPatientID& picked = *w->DstList->Patient(0);
    const QString line =
        QStringList{picked.DFN(), picked.Name(), picked.Piece3(), picked.Piece4()}.join('^');
    w->cmdSave->click();
    QTRY_COMPARE(LastRun(), QString("DONE^1^0"));
    w->SrcList->AddPatient(
        std::make_unique<session::TPatientID>(line, session::TPatientLayout::Reassignment));
    Include(*w, {"ADAMS"});
    // Once the run is done the window tells its outcome and who was skipped, and why.
    QStringList report;
    dialogs().onDialog("TfrmErrorRpt", [&](QDialog& d) {
      report << d.findChild<QLabel*>("pnlErrorCnt")->text()
             << d.findChild<QPlainTextEdit*>("memErrors")->toPlainText().split('\n');
      d.reject();
    });
    w->cmdSave->click();
    QCOMPARE(w->lblProcessed->text(), QString("1"));  // queued
    QTRY_COMPARE(LastRun(), QString("DONE^0^1"));
    QTRY_COMPARE(site_->shell().statusMessages.last(),
                 QString("Patient reassignments done: 0 of 1 filed. (beep)"));
    QCOMPARE(w->lblProcessed->text(), QString("0"));  // filed
    QCOMPARE(report.mid(0, 2), (QStringList{" Errors: 1", "0 of 1 filed."}));
    QVERIFY2(report.value(2).startsWith("ADAMS,RUTH (1): team assignment "),
             qPrintable(report.join('|')));
    QCOMPARE(AssignmentsTo("1", kEmpty).size(), 1);
    QVERIFY(!CurrentTeams("1").contains(kRed));
  }

  // A position box entered before its side's team is picked sends the user to that team.
  void aPositionBeforeItsTeamIsRefused() {
    TfrmMTReAsgn* w = Open(true);
    QVERIFY(w);
    const struct {
      TFMComboBox* position;
      TFMComboBox* team;
      QString text;
    } sides[] = {{w->fmCBPFrom, w->fmCBTFrom, "Select \"From\" team first"},
                 {w->fmCBPTO, w->fmCBTTo, "Select \"To\" team first"}};
    for (const auto& side : sides) {
      side.position->setEnabled(true);  // as a mouse on a box not yet held would find it
      test::FocusOn(w->SrcList);
      side.position->setFocus(Qt::MouseFocusReason);
      QCOMPARE(dialogs().messages.last().text, side.text);
      QCOMPARE(dialogs().messages.last().caption, QString("Re-assignment Error"));
      QTRY_VERIFY(side.team->hasFocus());
    }
  }

  // The same team on both sides is refused in team mode; in position mode only the same team
  // with the same position is.
  void sameTeamOrPositionIsRefused() {
    TfrmMTReAsgn* w = Open(false);
    QVERIFY(Pick(w->fmCBTFrom, kRed));
    QVERIFY(Pick(w->fmCBTTo, kRed));
    QCOMPARE(dialogs().messages.last().caption, QString("Re-assignment Error"));
    QCOMPARE(dialogs().messages.last().text, QString("FROM and TO teams can't be the same."));
    QCOMPARE(w->fmCBTTo->currentIndex(), -1);
    QVERIFY(w->ToTeam().isEmpty());
    QPointer<TfrmMTReAsgn> teamMode = w;
    w->cmdClose->click();
    QTRY_VERIFY(!teamMode);

    w = Open(true);
    QVERIFY(w);
    const int shown = dialogs().messages.size();
    QVERIFY(Pick(w->fmCBTFrom, kRed));
    QVERIFY(Pick(w->fmCBTTo, kRed));
    QCOMPARE(dialogs().messages.size(), shown);  // the same team is allowed here
    QVERIFY(w->fmCBPFrom->isEnabled());
    QVERIFY(Pick(w->fmCBPFrom, "RED PHYSICIAN"));
    QCOMPARE(w->SrcList->count(), 2);
    QVERIFY(Pick(w->fmCBPTO, "RED PHYSICIAN"));
    QCOMPARE(dialogs().messages.last().text, QString("FROM and TO positions can't be the same."));
    QVERIFY(w->ToPosition().isEmpty());
    QVERIFY(Pick(w->fmCBPTO, "RED VACANT"));
    QVERIFY(!w->ToPosition().isEmpty());
  }

  // Position mode: Save waits for both positions; the patients then hold the new position and
  // lose the old one. A To position that gives no primary care unchecks "Primary Care
  // Assignment", and the new assignments have no primary-care role.
  void reassignsFromPositionToPosition_data() {
    QTest::addColumn<QString>("to");
    QTest::addColumn<bool>("primaryCare");
    QTest::newRow("primary-care position") << "RED VACANT" << true;
    QTest::newRow("other position") << "RED NURSE" << false;
  }
  void reassignsFromPositionToPosition() {
    QFETCH(QString, to);
    QFETCH(bool, primaryCare);
    TfrmMTReAsgn* w = Open(true);
    QVERIFY(w);
    QVERIFY(!w->fmCBPFrom->isEnabled());
    QVERIFY(Pick(w->fmCBTFrom, kRed));
    QVERIFY(Pick(w->fmCBPFrom, "RED PHYSICIAN"));
    Include(*w, {"ADAMS", "JONES"});
    QVERIFY(!w->cmdSave->isEnabled());
    QVERIFY(Pick(w->fmCBTTo, kRed));
    QVERIFY(!w->cmdSave->isEnabled());
    QVERIFY(Pick(w->fmCBPTO, to));
    QCOMPARE(w->chkbxPCAssign->isChecked(), primaryCare);
    QVERIFY(w->cmdSave->isEnabled());
    QVERIFY(w->chkbxRestrict->isHidden());
    w->cmdSave->click();
    QCOMPARE(w->lblProcessed->text(), QString("2"));
    for (const QString dfn : {"1", "11"}) {
      QTRY_VERIFY(CurrentPositions(dfn, "1").contains(to));
      QVERIFY(!CurrentPositions(dfn, "1").contains("RED PHYSICIAN"));
      QStringList lines;
      session::ActivePositionAssignments(site_->other(), "1", dfn, "", "", lines);
      for (const QString& line : lines)
        if (line.section('^', 1, 1) == to)
          QCOMPARE(line.section('^', 6, 6), primaryCare ? QString("1") : QString("0"));
    }
  }

  // The assignment status sets the position list's date range; the lists follow it.
  void assignmentStatusSetsTheRange() {
    TfrmMTReAsgn* w = Open(true);
    QVERIFY(w);
    const QDate today = QDate::currentDate();
    struct Case {
      int status;
      QDate from, to;
      bool fromEnabled, toEnabled;
      QString caption;
    };
    const QList<Case> cases = {
        {TfrmMTReAsgn::Discharged, today.addDays(-30), today.addDays(-1), true, true,
         "&Options [PC Assign] [Discharged]"},
        {TfrmMTReAsgn::Both, today.addDays(-30), today, true, false, "&Options [PC Assign] [Both]"},
        {TfrmMTReAsgn::Assigned, today, today, false, false, "&Options [PC Assign]"},
    };
    QCOMPARE(w->txtFromDt->date(), today);  // Assigned at the start
    for (const Case& c : cases) {
      w->rgAsnStatus->setItemIndex(c.status);
      QCOMPARE(w->txtFromDt->date(), c.from);
      QCOMPARE(w->txtToDt->date(), c.to);
      QCOMPARE(w->txtFromDt->isEnabled(), c.fromEnabled);
      QCOMPARE(w->txtToDt->isEnabled(), c.toEnabled);
      QCOMPARE(w->FromDate(), session::DateToFM(c.from));
      QCOMPARE(w->ToDate(), session::DateToFM(c.to));
      QCOMPARE(w->pgcReassign->tabText(1), c.caption);
    }

    // RED PHYSICIAN's patients are assigned now: "Discharged" finds nobody, "Both" finds them.
    QVERIFY(Pick(w->fmCBTFrom, kRed));
    w->rgAsnStatus->setItemIndex(TfrmMTReAsgn::Discharged);
    QVERIFY(Pick(w->fmCBPFrom, "RED PHYSICIAN"));
    QCOMPARE(dialogs().messages.last().text,
             QString("There are no patients who\rcan be reassigned from this team"));
    QCOMPARE(w->SrcList->count(), 0);
    w->rgAsnStatus->setItemIndex(TfrmMTReAsgn::Both);
    QVERIFY(w->FromPosition().isEmpty());  // a new range forgets the From position
    QCOMPARE(w->fmCBPFrom->currentIndex(), -1);
    QVERIFY(Pick(w->fmCBPFrom, "RED PHYSICIAN"));
    QCOMPARE(w->SrcList->count(), 2);
  }

  // Leaving the To field with a date before the From date is refused: the status line says so,
  // the focus goes back and the To date stays as it was.
  void aToDateBeforeTheFromDateIsRefused() {
    TfrmMTReAsgn* w = Open(true);
    QVERIFY(w);
    w->pgcReassign->setCurrentWidget(w->tsOptions);
    w->rgAsnStatus->setItemIndex(TfrmMTReAsgn::Discharged);
    const QString to = w->ToDate();
    w->txtToDt->setFocus();
    QTRY_VERIFY(w->txtToDt->hasFocus());
    w->txtToDt->setDate(QDate::currentDate().addDays(-40));
    w->txtFromDt->setFocus();
    QCOMPARE(site_->shell().statusMessages.last(),
             QString("  The To date cannot be before the From date. (beep)"));
    QTRY_VERIFY(w->txtToDt->hasFocus());
    QCOMPARE(w->ToDate(), to);
  }

  // A To team that gives no primary care unchecks and disables "Primary Care Assignment", and
  // the new assignments are not primary-care ones.
  void aTeamWithoutPrimaryCareFilesOtherAssignments() {
    QVERIFY(site_->OtherFiles("404.51", "4,", ".05", "0"));
    TfrmMTReAsgn* w = RedTeamPicks({"ADAMS"});
    QVERIFY(w);
    QVERIFY(Pick(w->fmCBTTo, kEmpty));
    QVERIFY(!w->chkbxPCAssign->isChecked());
    QVERIFY(!w->chkbxPCAssign->isEnabled());
    QCOMPARE(w->pgcReassign->tabText(1), QString("&Options"));
    w->cmdSave->click();
    QTRY_COMPARE(AssignmentsTo("1", kEmpty).size(), 1);
    QCOMPARE(AssignmentsTo("1", kEmpty)[0].section('^', 7, 7), QString("0"));
    const QString ien = AssignmentsTo("1", kEmpty)[0].section('^', 2, 2);
    QCOMPARE(site_->Node("^SCPT(404.42," + ien + ",0)").section('^', 7, 7), QString("99"));
    // A team that gives primary care checks it again.
    QVERIFY(Pick(w->fmCBTTo, "BLUE TEAM"));
    QVERIFY(w->chkbxPCAssign->isChecked());
    QVERIFY(w->chkbxPCAssign->isEnabled());
  }

  // The capacity check asks for room for exactly the patients picked; a refusal files nothing
  // and keeps the picks.
  void capacityCheckCountsThePicks_data() {
    QTest::addColumn<int>("room");  // the maximum less the current count
    QTest::addColumn<bool>("asked");
    QTest::newRow("room for exactly two") << 2 << false;
    QTest::newRow("room for one") << 1 << true;
  }
  void capacityCheckCountsThePicks() {
    QFETCH(int, room);
    QFETCH(bool, asked);
    const int current = TeamCount("4");
    QVERIFY(site_->OtherFiles("404.51", "4,", ".08", QString::number(current + room + 1)));
    TfrmMTReAsgn* w = RedTeamPicks({"ADAMS", "JONES"});
    QVERIFY(w);
    QVERIFY(Pick(w->fmCBTTo, kEmpty));
    const int shown = dialogs().messages.size();
    if (asked) dialogs().answer(Button::No);
    w->cmdSave->click();
    QCOMPARE(dialogs().messages.size() > shown, asked);
    if (!asked) {
      QTRY_VERIFY(CurrentTeams("1").contains(kEmpty));
      return;
    }
    QVERIFY(dialogs().messages.last().text.contains("will reach or exceed"));
    QCOMPARE(w->DstList->count(), 2);  // the picks stay for another try
    QVERIFY(w->cmdSave->isEnabled());
    QVERIFY(CurrentTeams("1").contains(kRed));
  }

  // A key that would have to be cut names another assignment: it is never sent, the user is
  // told which patient, and nothing is filed.
  void aLongKeyIsRefused() {
    TfrmMTReAsgn* w = RedTeamPicks({"ADAMS"});
    QVERIFY(w);
    QVERIFY(Pick(w->fmCBTTo, kEmpty));
    w->DstList->AddPatient(std::make_unique<session::TPatientID>(
        "1^LONG,KEY^123456789012345678901^01/02/2020", session::TPatientLayout::Reassignment));
    w->cmdSave->click();
    QCOMPARE(dialogs().messages.last().kind, ui::MsgKind::Warning);
    QVERIFY(dialogs().messages.last().text.contains("LONG,KEY"));
    QCOMPARE(w->DstList->count(), 2);
    QCOMPARE(w->lblProcessed->text(), QString("0"));
    QVERIFY(CurrentTeams("1").contains(kRed));
  }

  // A filing the server refuses files nothing and returns the picks to the source list: GOLD
  // TEAM is inactive, and it gives no primary care.
  void aRefusedFilingReturnsThePicks() {
    TfrmMTReAsgn* w = RedTeamPicks({"ADAMS"});
    QVERIFY(w);
    QVERIFY(Pick(w->fmCBTTo, "GOLD TEAM"));
    QVERIFY(!w->chkbxPCAssign->isChecked());
    w->cmdSave->click();
    QVERIFY(dialogs().messages.last().text.startsWith("Filer NOT queued on server!"));
    QCOMPARE(w->DstList->count(), 0);
    QCOMPARE(w->SrcList->findItems("ADAMS", Qt::MatchStartsWith).size(), 1);
    QCOMPARE(w->lblProcessed->text(), QString("0"));
    QVERIFY(CurrentTeams("1").contains(kRed));
  }

  // Either list's menu prints the picks (moved from the last selected to the first); Save
  // follows the moves.
  void movesAndPrintingFollowThePicks() {
    TfrmMTReAsgn* w = RedTeamPicks({"ADAMS", "BAKER"});
    QVERIFY(w);
    QVERIFY(Pick(w->fmCBTTo, kEmpty));
    QVERIFY(w->cmdSave->isEnabled());
    const QStringList expected{"Selected to Assign", "===================", "", "BAKER,THOMAS",
                               "ADAMS,RUTH"};
    QCOMPARE(w->Lists().PrintLines(*w->SrcList), expected);
    QCOMPARE(w->Lists().PrintLines(*w->DstList), expected);
    w->ExAllBtn->click();
    QVERIFY(!w->cmdSave->isEnabled());
    QVERIFY(w->cmdCancel->isEnabled());
  }

  // Cancel empties both lists; the buttons follow.
  void cancelEmptiesTheLists() {
    TfrmMTReAsgn* w = RedTeamPicks({"ADAMS"});
    QVERIFY(w);
    QVERIFY(w->cmdCancel->isEnabled());
    w->cmdCancel->click();
    QCOMPARE(w->SrcList->count() + w->DstList->count(), 0);
    QVERIFY(!w->cmdCancel->isEnabled());
    QVERIFY(!w->IncludeBtn->isEnabled());
  }
};

QTEST_MAIN(MTReAsgnTest)
#include "mt_reasgn_test.moc"
