// The patient assignment overview and the assignment editor against the fixture server: the
// overview's lines, the request from finding a patient to enrolling in a position's clinic with
// the server's record of the mail notices, and the places where a plain reading of the rules
// would file twice, lose changes or give a patient a second primary-care team.
#include <QCheckBox>
#include <QLabel>
#include <QMdiArea>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>
#include <QtTest>

#include "client/datadict/filer.h"
#include "client/datadict/finder.h"
#include "client/mainwin/dates/date_entry_field.h"
#include "client/mainwin/main/main_window.h"
#include "client/patient/patient_asgn.h"
#include "client/patient/pos_info.h"
#include "client/patient/tabbed_list_box.h"
#include "client/patient/team_asgn_record.h"
#include "client/patient/team_assign.h"
#include "client/session/fm_dates.h"
#include "client/ui/help.h"
#include "client/ui/help_key.h"
#include "tests/client/patient/patient_site.h"
#include "tests/support/qt/main_part.h"

using namespace zepa;
using patient::TfrmTeamAssign;
using patient::TPatientAsgn;
using test::Child;
using test::FocusOn;
using test::Form;
using ui::Button;

namespace {

QString Today() {
  return session::DateToFM(QDate::currentDate());
}

}  // namespace

class PatientAssignmentTest : public QObject {
  Q_OBJECT
  std::unique_ptr<test::PatientSite> site_;

  test::ScriptedDialogs& dialogs() { return site_->dialogs(); }

  // "&Assign Team" with the team chosen, closing the waiting list when it is offered (then
  // `offered` is set); the editor it opened, if any.
  TfrmTeamAssign* AssignTeam(TPatientAsgn& w, const QString& team, bool* offered = nullptr) {
    site_->ChooseTeam(team);
    if (offered) DeclineWaitingList(offered);
    Form(&w).cmdNewTeam->click();
    return w.Editor();
  }
  void DeclineWaitingList(bool* offered) {
    *offered = false;
    dialogs().onDialog("TfrmWaitList", [offered](QDialog& d) {
      *offered = true;
      d.reject();
    });
  }

  // The overview of the patient with its first team line opened in the editor; the editor stays
  // null when either did not open.
  void EditFirstTeam(const QString& search, const QString& name, QPointer<TPatientAsgn>& w,
                     QPointer<TfrmTeamAssign>& e) {
    w = site_->OpenOverview(search, name);
    if (!w) return;
    Form(w).lstTeams->setCurrentRow(0);
    Form(w).cmdEditTeam->click();
    e = w->Editor();
  }

  // The first team assignment of the patient on the team, from the server's list.
  QStringList AssignmentsTo(const QString& dfn, const QString& team) {
    QStringList out;
    for (const QString& line : site_->TeamAssignments(dfn))
      if (line.section('^', 1, 1) == team) out << line;
    return out;
  }

 private slots:
  void init() {
    site_ = std::make_unique<test::PatientSite>();
    test::MainPart<QAction>(site_->main(), "ActiveOnly1")->setChecked(false);
    test::MainPart<QAction>(site_->main(), "ShowAllTeams")->setChecked(false);
  }
  void cleanup() {
    const QString problems = site_->fixture().problems();
    site_.reset();
    QVERIFY2(problems.isEmpty(), qPrintable(problems));
  }

  void teamLinesAndTheirDischargeMark_data() {
    QTest::addColumn<QString>("discharged");
    QTest::addColumn<QString>("mark");
    QTest::addColumn<QString>("pcTeam");
    const QDate today = QDate::currentDate();
    QTest::newRow("none") << ""
                          << "0"
                          << "1";
    QTest::newRow("today") << session::DateToFM(today) << "1"
                           << "0";
    QTest::newRow("tomorrow") << session::DateToFM(today.addDays(1)) << "0"
                              << "1";
  }
  void teamLinesAndTheirDischargeMark() {
    QFETCH(QString, discharged);
    QFETCH(QString, mark);
    QFETCH(QString, pcTeam);
    const int today = Today().toInt();
    const patient::TrcdTeam t =
        patient::FormatTeamLine("1^RED TEAM^7^3210104.1^" + discharged + "^^^1", today);
    const QStringList pieces = t.Line.split('\t');
    QCOMPARE(pieces.size(), 7);
    QCOMPARE(pieces[0], QString("RED TEAM").leftJustified(26));
    QCOMPARE(pieces[1], QString("*"));
    QVERIFY(pieces[2].startsWith("01/04/2021  "));
    QCOMPARE(pieces[5], mark);
    QCOMPARE(pieces[6], QString("7"));
    QCOMPARE(t.PrimaryCareTeam, pcTeam);
  }

  // The overview of a patient: data, lines in their colours, Show All, the commands' states.
  void theOverviewOfAPatient() {
    QPointer<TPatientAsgn> w = site_->OpenOverview("IBS", "IBSEN");
    QVERIFY(w);
    QVERIFY(!test::MainPart<QAction>(site_->main(), "PatientAssign")->isEnabled());
    QCOMPARE(Form(w).hdrName->text().trimmed(), QString("IBSEN,KARIN"));
    QCOMPARE(Form(w).lblPtID->text(), QString("666-00-9999"));
    QCOMPARE(Form(w).lblMTDate->text(), QString("JAN 15, 2023"));
    QVERIFY2(Form(w).hdrWaitList->text().contains("BLUE TEAM"),
             qPrintable(Form(w).hdrWaitList->text()));
    QCOMPARE(Form(w).lstTeams->count(), 0);
    QVERIFY(!Form(w).cmdEditTeam->isEnabled());
    test::MainPart<QAction>(site_->main(), "ShowAllTeams")->setChecked(true);
    w->RefreshTeams();
    QCOMPARE(Form(w).lstTeams->count(), 1);
    QVERIFY(patient::TTabbedListBox::IsProtected(*Form(w).lstTeams->item(0)));
    QCOMPARE(w->CurrentPrimaryCareTeam(), QString("0"));
    emit Form(w).mnuAssignments->aboutToShow();
    QVERIFY(!Form(w).DeletefromaTeam1->isEnabled());
    Form(w).lstTeams->setCurrentRow(0);
    emit Form(w).mnuAssignments->aboutToShow();
    QVERIFY(Form(w).DeletefromaTeam1->isEnabled());
    Form(w).cmdClose->click();
    QTRY_VERIFY(!w);
    QVERIFY(test::MainPart<QAction>(site_->main(), "PatientAssign")->isEnabled());
  }

  // Deleting a team assignment: refused while positions refer to it, done with the key when
  // none does.
  void deletingATeamAssignment() {
    QPointer<TPatientAsgn> w = site_->OpenOverview("ADA", "ADAMS");
    QVERIFY(w);
    Form(w).lstTeams->setCurrentRow(0);
    emit Form(w).mnuAssignments->aboutToShow();
    Form(w).DeletefromaTeam1->trigger();
    QCOMPARE(dialogs().messages.last().kind, ui::MsgKind::Information);
    QVERIFY(dialogs().texts().last().startsWith("The following conditions prevent deletion:"));
    QCOMPARE(Form(w).lstTeams->count(), 1);

    dialogs().answer(Button::Yes);  // the sensitive record of FOSTER
    site_->ChoosePatient("FOS", "FOSTER");
    Form(w).SelectPatient1->trigger();
    QCOMPARE(w->PatientIEN(), QString("7"));
    Form(w).lstTeams->setCurrentRow(0);
    emit Form(w).mnuAssignments->aboutToShow();
    Form(w).DeletefromaTeam1->trigger();  // the confirmation answers Yes
    QVERIFY(
        dialogs().texts().last().startsWith("You are about to delete the RED TEAM\rTeam "
                                            "assignment for FOSTER,JAMES"));
    QVERIFY(site_->shell().statusMessages.contains("The RED TEAM assignment was deleted."));
    QCOMPARE(Form(w).lstTeams->count(), 0);
  }

  // Changing a stored date asks first; Cancel puts the stored date back.
  void changingAStoredDateAsks() {
    QPointer<TPatientAsgn> w;
    QPointer<TfrmTeamAssign> e;
    EditFirstTeam("ADA", "ADAMS", w, e);
    QVERIFY(e);
    FocusOn(Form(e).txtAssignDt);
    Form(e).txtAssignDt->setDate(QDate(2021, 1, 5));
    dialogs().answer(Button::Cancel);
    FocusOn(Form(e).chkRestrict);
    QVERIFY(dialogs().texts().last().startsWith("You are changing an existing date."));
    QCOMPARE(Form(e).txtAssignDt->date(), QDate(2021, 1, 4));
    QVERIFY(!Form(e).cmdSave->isEnabled());
    FocusOn(Form(e).txtAssignDt);
    Form(e).txtAssignDt->setDate(QDate(2021, 1, 5));
    FocusOn(Form(e).chkRestrict);  // answered Yes
    QVERIFY(Form(e).cmdSave->isEnabled());
    QCOMPARE(e->PendingTeamChanges().value(".02"), QString("3210105"));
    // A day picked on the calendar is queued as a typed one is.
    dialogs().onDialog("TfrmEnterDate",
                       [](QDialog& d) { d.findChild<QPushButton*>("cmdOk")->click(); });
    emit Form(e).txtDischargeDt->doubleClicked();
    QCOMPARE(e->PendingTeamChanges().value(".09"), Today());
  }

  void cancellingTheFirstLookupClosesTheOverview() {
    QPointer<TPatientAsgn> w = site_->OpenOverview("ADA", "");
    QTRY_VERIFY(!w);
    QVERIFY(test::MainPart<QAction>(site_->main(), "PatientAssign")->isEnabled());
  }

  // From three letters to a clinic enrollment, with the server's record of the mail notices.
  void assigningAPatientEndToEnd() {
    dialogs().answer(Button::Yes);  // the similar-record caution
    QPointer<TPatientAsgn> w = site_->OpenOverview("EVE", "EVERS");
    QVERIFY(w);
    const QString dfn = w->PatientIEN();
    QCOMPARE(dfn, QString("6"));

    // A closed team is declined at the warning.
    dialogs().answer(Button::No);
    QVERIFY(!AssignTeam(*w, "CLOSED TEAM"));
    QVERIFY2(dialogs().texts().last().contains("closed"), qPrintable(dialogs().texts().last()));

    // The full team offers the waiting list; closing it leaves the confirmation.
    bool offered = false;
    QPointer<TfrmTeamAssign> e = AssignTeam(*w, "BLUE TEAM", &offered);
    QVERIFY(offered);
    QVERIFY(e);
    QVERIFY2(dialogs().texts().last().contains("reach or exceed"),
             qPrintable(dialogs().texts().last()));
    // The overview waits while the editor is open.
    QVERIFY(!w->isEnabled());
    QVERIFY(e->IsNewRecord());
    QVERIFY(!Form(e).tabInfo->isTabEnabled(1));
    QVERIFY(Form(e).chkPrimaryCare->isEnabled());
    Form(e).chkPrimaryCare->click();
    Form(e).cmdSave->click();
    QVERIFY2(site_->shell().statusMessages.contains("Team assignment for " +
                                                    w->PatientName().trimmed() + " saved."),
             qPrintable(site_->shell().statusMessages.join('|')));
    QVERIFY(!e->IsNewRecord());
    QVERIFY(Form(e).tabInfo->isTabEnabled(1));
    const QString teamAsgn = e->Record().TeamAssignIEN;
    QVERIFY(!teamAsgn.isEmpty());
    QCOMPARE(Form(w).lstTeams->count(), 1);
    QCOMPARE(w->CurrentPrimaryCareTeam(), QString("2"));

    // A second change and Save update the same entry.
    Form(e).chkRestrict->click();
    Form(e).cmdSave->click();
    const QStringList blue = AssignmentsTo(dfn, "BLUE TEAM");
    QCOMPARE(blue.size(), 1);
    QCOMPARE(blue[0].section('^', 2, 2), teamAsgn);
    QCOMPARE(blue[0].section('^', 7, 7), QString("1"));
    QCOMPARE(blue[0].section('^', 9, 9), QString("1"));

    // A position with the primary-care role; the full position offers its waiting list too.
    Form(e).tabInfo->setCurrentIndex(1);
    site_->ChoosePosition("BLUE PRACTITIONER");
    DeclineWaitingList(&offered);
    bool roleOffered = false;
    dialogs().onDialog("TfrmPosInfo", [&roleOffered](QDialog& d) {
      auto& info = static_cast<patient::TfrmPosInfo&>(d);
      roleOffered = info.CHKPCASGN->isEnabled() && info.CHKPCASGN->isChecked();
      info.cmdOK->click();
    });
    Form(e).cmdPAssign->click();
    QVERIFY(offered);
    QVERIFY(roleOffered);
    QVERIFY(Form(e).pnlAdd->isVisibleTo(e));
    QVERIFY(Form(e).lblAdd->text().startsWith("BLUE PRACTITIONER  "));
    Form(e).cmdPSave->click();  // the enrollment questions answer Yes: an outpatient enrollment
    QVERIFY2(site_->shell().statusMessages.contains("Position information saved"),
             qPrintable(site_->shell().statusMessages.join('|')));
    QVERIFY(site_->shell().statusMessages.contains("Patient enrolled"));
    QCOMPARE(e->PositionLines().size(), 1);
    QCOMPARE(e->PositionLines()[0].section('^', 10, 10), QString("1"));
    TFMFindOne enrolled;
    enrolled.setRPCBroker(&site_->other());
    enrolled.FileNumber = "2.001";
    enrolled.SetIENS("," + dfn + ",");
    enrolled.Value = site_->EntryIEN("44", "BLUE CLINIC");
    QVERIFY(enrolled.Value != "");
    QVERIFY(enrolled.FindIEN() != "0");

    // The same position again is refused before any capacity question.
    const int shown = dialogs().messages.size();
    site_->ChoosePosition("BLUE PRACTITIONER");
    Form(e).cmdPAssign->click();
    QCOMPARE(dialogs().messages.size(), shown + 1);
    QCOMPARE(dialogs().texts().last(), QString("Patient is already assigned to this position"));

    const QString posAsgn = e->PositionLines()[0].section('^', 1, 1);
    QCOMPARE(site_->MailNotices(dfn),
             QStringList({"AT^" + teamAsgn, "BT^" + teamAsgn, "AT^" + teamAsgn, "AP^" + posAsgn}));
    Form(e).cmdClose->click();
    QTRY_VERIFY(!e);
    QVERIFY(w->isEnabled());
  }

  // A second primary-care team, filed by another user while the editor was open, makes the
  // server refuse this one; the assignment stays new with its changes, and files once after.
  void aSecondPrimaryCareTeamIsRefusedAndTheAssignmentStaysNew() {
    dialogs().answer(Button::Yes);
    QPointer<TPatientAsgn> w = site_->OpenOverview("EVE", "EVERS");
    QVERIFY(w);
    bool offered = false;
    QPointer<TfrmTeamAssign> e = AssignTeam(*w, "BLUE TEAM", &offered);
    QVERIFY(e);
    Form(e).chkPrimaryCare->click();

    TFMFiler other;
    other.setRPCBroker(&site_->other());
    for (auto [field, value] :
         {std::pair{".01", "6"}, {".02", "3240101"}, {".03", "4"}, {".08", "1"}})
      other.AddFDA("404.42", "+1,", field, value);
    QVERIFY(other.Update());

    QString reason;
    dialogs().onDialog("TFrmDisplayError", [&reason](QDialog& d) {
      for (auto* text : d.findChildren<QPlainTextEdit*>()) reason += text->toPlainText();
      d.accept();
    });
    Form(e).cmdSave->click();
    QVERIFY2(reason.contains("already has a primary care team"), qPrintable(reason));
    QVERIFY(dialogs().texts().contains("Record was not updated!"));
    QVERIFY(e->IsNewRecord());
    QVERIFY(Form(e).cmdSave->isEnabled());
    QVERIFY(e->PendingTeamChanges().contains(".08"));
    QCOMPARE(AssignmentsTo("6", "BLUE TEAM").size(), 0);

    Form(e).chkPrimaryCare->click();
    Form(e).cmdSave->click();
    QVERIFY(!e->IsNewRecord());
    QCOMPARE(AssignmentsTo("6", "BLUE TEAM").size(), 1);
    Form(e).chkRestrict->click();
    Form(e).cmdSave->click();
    QCOMPARE(AssignmentsTo("6", "BLUE TEAM").size(), 1);
  }

  // Discharging a team assignment with active positions: the review lists them; declining
  // files nothing, going on discharges the positions with it.
  void aDischargeGoesThroughTheReview() {
    QPointer<TPatientAsgn> w;
    QPointer<TfrmTeamAssign> e;
    EditFirstTeam("ADA", "ADAMS", w, e);
    QVERIFY(e);
    QVERIFY(!w->isEnabled());
    QVERIFY(!Form(e).cmdSave->isEnabled());
    auto discharge = [&] {
      FocusOn(Form(e).txtDischargeDt);
      Form(e).txtDischargeDt->setDate(QDate::currentDate());
      FocusOn(Form(e).chkRestrict);  // leaving the field queues the date
      Form(e).cmdSave->click();
    };
    QStringList review;
    dialogs().onDialog("TFRMDISCHARGEMEMO", [&review](QDialog& d) {
      review = d.findChild<QPlainTextEdit*>()->toPlainText().split('\n');
      QCOMPARE(d.windowTitle(), QString("Review active positions"));
      d.reject();
    });
    discharge();
    QCOMPARE(review.size(), 1);
    QVERIFY(review[0].startsWith("RED PHYSICIAN"));
    QCOMPARE(dialogs().texts().last(), QString("Record was not updated!"));
    QCOMPARE(AssignmentsTo("1", "RED TEAM")[0].section('^', 4, 4), QString());
    QVERIFY(Form(e).txtDischargeDt->enteredText().isEmpty());

    dialogs().onDialog("TFRMDISCHARGEMEMO", [](QDialog& d) { d.accept(); });
    discharge();
    QCOMPARE(AssignmentsTo("1", "RED TEAM")[0].section('^', 4, 4), Today());
    const QString teamAsgn = e->Record().TeamAssignIEN;
    QVERIFY(site_->Node("^SCPT(404.43,1,0)").section('^', 3, 3) == Today());
    QCOMPARE(site_->MailNotices("1"), QStringList({"BT^" + teamAsgn, "AT^" + teamAsgn}));
    // Discharged today: the overview draws it protected.
    test::MainPart<QAction>(site_->main(), "ShowAllTeams")->setChecked(true);
    w->RefreshTeams();
    QVERIFY(patient::TTabbedListBox::IsProtected(*Form(w).lstTeams->item(0)));
  }

  // A server that sends two current primary-care lines: the last one wins.
  void twoCurrentPrimaryCareLinesTheLastWins() {
    QPointer<TPatientAsgn> w = site_->OpenOverview("NOL", "NOLAN");
    QVERIFY(w);
    QCOMPARE(Form(w).lstTeams->count(), 2);
    QVERIFY(Form(w).lstTeams->item(1)->text().contains("CLOSED TEAM"));
    QCOMPARE(w->CurrentPrimaryCareTeam(), QString("5"));
  }

  // The team's filing is refused after its positions were discharged (the second primary-care
  // line makes the server refuse it): the user is told, and the positions are read again.
  void aRefusedTeamFilingAfterThePositionsWereDischarged() {
    QPointer<TPatientAsgn> w;
    QPointer<TfrmTeamAssign> e;
    EditFirstTeam("NOL", "NOLAN", w, e);
    QVERIFY(e);
    dialogs().onDialog("TFRMDISCHARGEMEMO", [](QDialog& d) { d.accept(); });
    dialogs().onDialog("TFrmDisplayError", [](QDialog& d) { d.accept(); });
    const QDate later = QDate::currentDate().addDays(30);
    FocusOn(Form(e).txtDischargeDt);
    Form(e).txtDischargeDt->setDate(later);
    FocusOn(Form(e).chkRestrict);
    Form(e).cmdSave->click();
    QCOMPARE(dialogs().texts().mid(dialogs().texts().size() - 2),
             QStringList({"Record was not updated!",
                          "The active position assignments were discharged, but the team "
                          "assignment was not."}));
    QCOMPARE(AssignmentsTo("15", "RED TEAM")[0].section('^', 4, 4), QString());
    QVERIFY(Form(e).cmdSave->isEnabled());
    QCOMPARE(Form(e).lstPositions->count(), 1);
    QCOMPARE(site_->Node("^SCPT(404.43,7,0)").section('^', 3, 3), session::DateToFM(later));
  }

  // The editor's menus follow the page and the selection; Delete removes a position assignment.
  void positionMenusAndDelete() {
    QPointer<TPatientAsgn> w;
    QPointer<TfrmTeamAssign> e;
    EditFirstTeam("ADA", "ADAMS", w, e);
    QVERIFY(e);
    emit Form(e).mnuEdit->aboutToShow();
    QVERIFY(Form(e).mnuTeamAssignment->menuAction()->isEnabled());
    QVERIFY(!Form(e).mnuPositionAssignment->menuAction()->isEnabled());
    QVERIFY(!Form(e).TeamSave1->isEnabled());
    Form(e).tabInfo->setCurrentIndex(1);
    QCOMPARE(Form(e).lstPositions->count(), 1);
    // The whole line shows, its standard role to the end, with room for a vertical scroll bar.
    const QString line = Form(e).lstPositions->item(0)->text();
    const QString shown = line.left(line.lastIndexOf("PHYSICIAN-PRIMARY CARE") + 22);
    QVERIFY2(shown.endsWith("PHYSICIAN-PRIMARY CARE"), qPrintable(line));
    QVERIFY(Form(e).lstPositions->viewport()->width() -
                Form(e).lstPositions->style()->pixelMetric(QStyle::PM_ScrollBarExtent) >=
            Form(e).lstPositions->fontMetrics().horizontalAdvance(shown));
    emit Form(e).mnuEdit->aboutToShow();
    QVERIFY(Form(e).mnuPositionAssignment->menuAction()->isEnabled());
    QVERIFY(!Form(e).EditAssignment1->isEnabled());
    QVERIFY(!Form(e).PositionDelete1->isEnabled());
    Form(e).lstPositions->setCurrentRow(0);
    emit Form(e).mnuEdit->aboutToShow();
    QVERIFY(Form(e).EditAssignment1->isEnabled());
    QVERIFY(Form(e).PositionDelete1->isEnabled());
    Form(e).PositionDelete1->trigger();  // the confirmation answers Yes
    QVERIFY(dialogs().texts().last().startsWith("Selecting YES will delete this entry."));
    QVERIFY(site_->shell().statusMessages.contains("Positions assignment deleted"));
    QCOMPARE(Form(e).lstPositions->count(), 0);
  }

  // The server refuses to discharge the positions: nothing of that save is filed, and the other
  // changes stay pending with Save on.
  void aRefusedPositionDischargeFilesNothing() {
    // Another user gives ADAMS RED NURSE from 06/01/2021.
    const QString team = AssignmentsTo("1", "RED TEAM")[0].section('^', 2, 2);
    TFMFiler other;
    other.setRPCBroker(&site_->other());
    for (auto [field, value] : {std::pair{".01", team},
                                {".02", QString("2")},
                                {".03", QString("3210601")},
                                {".05", QString("0")}})
      other.AddFDA("404.43", "+1,", field, value);
    QVERIFY(other.Update());
    QPointer<TPatientAsgn> w;
    QPointer<TfrmTeamAssign> e;
    EditFirstTeam("ADA", "ADAMS", w, e);
    QVERIFY(e);
    Form(e).chkRestrict->click();
    FocusOn(Form(e).txtDischargeDt);
    Form(e).txtDischargeDt->setDate(QDate(2021, 3, 1));  // before RED NURSE began
    FocusOn(Form(e).chkRestrict);
    dialogs().onDialog("TFRMDISCHARGEMEMO", [](QDialog& d) { d.accept(); });
    Form(e).cmdSave->click();
    QVERIFY(
        dialogs().texts().last().startsWith("Unable to discharge some or all position "
                                            "assignments!"));
    QCOMPARE(Form(e).txtDischargeDt->enteredText(), QString());
    const QString line = AssignmentsTo("1", "RED TEAM")[0];
    QCOMPARE(line.section('^', 4, 4), QString());
    QCOMPARE(line.section('^', 9, 9), QString("0"));
    QVERIFY(site_->MailNotices("1").isEmpty());
    QVERIFY(Form(e).cmdSave->isEnabled());
    QVERIFY(e->PendingTeamChanges().contains(".1"));
    Form(e).cmdSave->click();
    QCOMPARE(AssignmentsTo("1", "RED TEAM")[0].section('^', 9, 9), QString("1"));
  }

  // Editing a position assignment: its stored role is offered, and the notices come before and
  // after the filing.
  void editingAPositionAssignment() {
    QPointer<TPatientAsgn> w;
    QPointer<TfrmTeamAssign> e;
    EditFirstTeam("ADA", "ADAMS", w, e);
    QVERIFY(e);
    Form(e).tabInfo->setCurrentIndex(1);
    Form(e).lstPositions->setCurrentRow(0);
    bool role = false;
    dialogs().onDialog("TfrmPosInfo", [&role](QDialog& d) {
      auto& info = static_cast<patient::TfrmPosInfo&>(d);
      role = info.CHKPCASGN->isEnabled() && info.CHKPCASGN->isChecked();
      info.txtPosUnAsgnDT->setDate(QDate::currentDate().addDays(30));
      info.cmdOK->click();
    });
    QTest::keyClick(Form(e).lstPositions, Qt::Key_Space);
    QVERIFY(role);
    QCOMPARE(e->Mode(), TfrmTeamAssign::PositionMode::Existing);
    Form(e).cmdPSave->click();
    QCOMPARE(site_->MailNotices("1"), QStringList({"BP^1", "AP^1"}));
    QCOMPARE(site_->Node("^SCPT(404.43,1,0)").section('^', 3, 3),
             session::DateToFM(QDate::currentDate().addDays(30)));
    QCOMPARE(e->Mode(), TfrmTeamAssign::PositionMode::None);
  }

  // F1 opens the focused control's topic, else the window's; the help button follows the page;
  // every topic has a page in the help book.
  void helpTopicsOfTheOverviewAndTheEditor() {
    QPointer<TPatientAsgn> w = site_->OpenOverview("ADA", "ADAMS");
    QVERIFY(w);
    Form(w).lstTeams->setCurrentRow(0);
    FocusOn(Form(w).lstTeams);
    QTest::keyClick(Form(w).lstTeams, Qt::Key_F1);
    Form(w).cmdEditTeam->click();
    QPointer<TfrmTeamAssign> e = w->Editor();
    QVERIFY(e);
    Form(e).cmdHelp->click();
    Form(e).tabInfo->setCurrentIndex(1);
    Form(e).cmdHelp->click();
    FocusOn(Form(e).lstPositions);
    QTest::keyClick(Form(e).lstPositions, Qt::Key_F1);
    QList<int> opened;
    for (const auto& help : dialogs().helps) opened << help.second;
    QCOMPARE(opened,
             (QList<int>{TPatientAsgn::kHelpContext, 70500, 70400, TfrmTeamAssign::kHelpContext}));

    QList<int> buttons;
    for (QWidget* b : {Form(e).cmdSave, Form(e).cmdCancel, Form(e).cmdPAssign})
      buttons << ui::HelpContextFor(b, *e, TfrmTeamAssign::kHelpContext);
    QCOMPARE(buttons, (QList<int>{1230, 1240, 70200}));
    for (int context : opened + buttons)
      QVERIFY2(!ui::HelpPage(ZEPA_HELP_BOOK, context).isEmpty(),
               qPrintable(QString::number(context)));
  }

  // A position's dates against the team assignment's date assigned.
  void positionDatesAgainstTheTeamDate_data() {
    QTest::addColumn<int>("assignedOffset");
    QTest::addColumn<int>("unassignedOffset");  // 99: none
    QTest::addColumn<bool>("accepted");
    QTest::newRow("one day before") << -1 << 99 << false;
    QTest::newRow("same day") << 0 << 99 << true;
    QTest::newRow("unassigned the same day") << 0 << 0 << true;
    QTest::newRow("unassigned before assigned") << 1 << 0 << false;
  }
  void positionDatesAgainstTheTeamDate() {
    QFETCH(int, assignedOffset);
    QFETCH(int, unassignedOffset);
    QFETCH(bool, accepted);
    const QDate team(2024, 3, 10);
    patient::TfrmPosInfo info(team);
    info.txtPosAsgnDT->setDate(team.addDays(assignedOffset));
    if (unassignedOffset != 99) info.txtPosUnAsgnDT->setDate(team.addDays(unassignedOffset));
    dialogs().onDialog("TfrmPosInfo", [](QDialog& d) {
      static_cast<patient::TfrmPosInfo&>(d).cmdOK->click();
      if (d.isVisible()) d.reject();
    });
    QCOMPARE(ui::Exec(info) == QDialog::Accepted, accepted);
    if (!accepted)
      QVERIFY(dialogs().texts().last().endsWith(
          "cannot be earlier than " +
          (assignedOffset < 0 ? QString("03/10/2024") : QString("03/11/2024"))));
  }
};

QTEST_MAIN(PatientAssignmentTest)
#include "patient_assignment_test.moc"
