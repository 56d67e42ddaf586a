// The assignment windows where a plain reading of their rules would go wrong: a team summary
// that could not be read, a team without a maximum, a close that asked to save what could not
// be filed, a capacity check for an assignment that is not a primary-care one, a discharge
// before the date assigned, a discharge date that stands over later saves, and the delete
// right asked each time the overview is shown, and a server lost while windows are open.
#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QMdiArea>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>

#include <csignal>

#include "client/broker/broker.h"
#include "client/datadict/filer.h"
#include "client/mainwin/dates/date_entry_field.h"
#include "client/mainwin/helpers/server_helpers.h"
#include "client/mainwin/limits/capacity.h"
#include "client/mainwin/main/main_window.h"
#include "client/patient/patient_asgn.h"
#include "client/patient/pos_info.h"
#include "client/patient/tabbed_list_box.h"
#include "client/patient/team_assign.h"
#include "client/session/fm_dates.h"
#include "tests/client/patient/patient_site.h"
#include "tests/support/qt/main_part.h"

using namespace zepa;
using patient::TfrmTeamAssign;
using patient::TPatientAsgn;
using test::Form;
using ui::Button;

class PatientFaultsTest : public QObject {
  Q_OBJECT
  std::unique_ptr<test::PatientSite> site_;

  test::ScriptedDialogs& dialogs() { return site_->dialogs(); }

  QPointer<TPatientAsgn> OpenEvers() {
    dialogs().answer(Button::Yes);  // the similar-record caution
    return site_->OpenOverview("EVE", "EVERS");
  }

  // EVERS's overview, and the editor of a new assignment to `team` opened from it.
  QPointer<TfrmTeamAssign> NewAssignmentOfEvers(const QString& team) {
    QPointer<TPatientAsgn> w = OpenEvers();
    if (!w) return nullptr;
    site_->ChooseTeam(team);
    Form(w).cmdNewTeam->click();
    return w->Editor();
  }

  // The patient's assignment lines on the team, all dates, as the server lists them.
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
  }
  void cleanup() {
    const QString problems = site_->fixture().problems();
    site_.reset();
    QVERIFY2(problems.isEmpty(), qPrintable(problems));
  }

  // The team goes after it was chosen: its summary cannot be read and nothing opens.
  void aSummaryThatCannotBeReadStops() {
    QPointer<TPatientAsgn> w = OpenEvers();
    QVERIFY(w);
    // Another user deletes the team between the pick and the summary read.
    dialogs().onDialog("TfrmLookUp", [this](QDialog& d) {
      auto* list = d.findChild<QListWidget*>("lstPick");
      for (int row = 0; row < list->count(); ++row)
        if (list->item(row)->text().trimmed() == "EMPTY TEAM") list->setCurrentRow(row);
      QVERIFY(site_->OtherFiles("404.51", "4,", ".01", "@"));
      d.findChild<QPushButton*>("OKBtn")->click();
    });
    bool shown = false;
    dialogs().onDialog("TFrmDisplayError", [&shown](QDialog& d) {
      shown = true;
      d.accept();
    });
    Form(w).cmdNewTeam->click();
    QVERIFY(shown);
    QVERIFY(!w->Editor());
    QVERIFY(w->isEnabled());
  }

  // A team whose maximum was emptied takes the patient without a capacity question.
  void anEmptyMaximumMeansNoLimit() {
    QVERIFY(site_->OtherFiles("404.51", "4,", ".08", "@"));
    QPointer<TPatientAsgn> w = OpenEvers();
    QVERIFY(w);
    const int shown = dialogs().messages.size();
    site_->ChooseTeam("EMPTY TEAM");
    Form(w).cmdNewTeam->click();
    QVERIFY(w->Editor());
    QCOMPARE(dialogs().messages.size(), shown);
  }

  // "Yes, save" on closing keeps the window open when the filing is refused.
  void closingKeepsTheEditorWhenTheSaveFails() {
    QPointer<TPatientAsgn> w = OpenEvers();
    QVERIFY(w);
    site_->ChooseTeam("BLUE TEAM");
    dialogs().onDialog("TfrmWaitList", [](QDialog& d) { d.reject(); });
    QPointer<TfrmTeamAssign> e;
    Form(w).cmdNewTeam->click();
    e = w->Editor();
    QVERIFY(e);
    Form(e).chkPrimaryCare->click();
    TFMFiler other;
    other.setRPCBroker(&site_->other());
    for (auto [field, value] :
         {std::pair{".01", "6"}, {".02", "3240101"}, {".03", "4"}, {".08", "1"}})
      other.AddFDA("404.42", "+1,", field, value);
    QVERIFY(other.Update());
    dialogs().onDialog("TFrmDisplayError", [](QDialog& d) { d.accept(); });
    dialogs().answer(Button::Yes);
    Form(e).cmdClose->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(e);
    QVERIFY(dialogs().texts().contains(
        "You have not saved your current changes!\rDo you want to save them now?"));
    QVERIFY(dialogs().texts().contains("Record was not updated!"));
    QVERIFY(!w->isEnabled());
    dialogs().answer(Button::No);
    Form(e).cmdClose->click();
    QTRY_VERIFY(!e);
    QVERIFY(w->isEnabled());
  }

  // A discharge date before the date assigned is refused and nothing is filed; the same day is
  // taken.
  void aDischargeBeforeTheDateAssignedIsRefused() {
    QPointer<TfrmTeamAssign> e = NewAssignmentOfEvers("EMPTY TEAM");
    QVERIFY(e);
    const QDate today = QDate::currentDate();
    test::FocusOn(Form(e).txtDischargeDt);
    Form(e).txtDischargeDt->setDate(today.addDays(-1));
    Form(e).cmdSave->click();
    QCOMPARE(dialogs().texts().last(),
             "Discharge date cannot be earlier than " + today.toString("MM/dd/yyyy"));
    QVERIFY(e->IsNewRecord());
    QVERIFY(AssignmentsTo("6", "EMPTY TEAM").isEmpty());
    test::FocusOn(Form(e).txtDischargeDt);
    Form(e).txtDischargeDt->setDate(today);
    Form(e).cmdSave->click();
    QVERIFY(!e->IsNewRecord());
    QCOMPARE(AssignmentsTo("6", "EMPTY TEAM").value(0).section('^', 4, 4).left(7),
             session::DateToFM(today));
  }

  // A typed discharge date enables Save at once. Once the assignment has one, each later save
  // reviews and discharges the positions still active, such as one added since.
  void aStandingDischargeDateDischargesLaterPositions() {
    QPointer<TPatientAsgn> w = site_->OpenOverview("ADA", "ADAMS");
    QVERIFY(w);
    Form(w).lstTeams->setCurrentRow(0);
    Form(w).cmdEditTeam->click();
    QPointer<TfrmTeamAssign> e = w->Editor();
    QVERIFY(e);
    QVERIFY(!Form(e).cmdSave->isEnabled());
    const QDate discharge = QDate::currentDate().addDays(30);
    test::FocusOn(Form(e).txtDischargeDt);
    QTest::keyClicks(Form(e).txtDischargeDt, discharge.toString("MMddyyyy"));
    QVERIFY(Form(e).txtDischargeDt->hasFocus());
    QVERIFY(Form(e).cmdSave->isEnabled());
    QStringList reviewed;
    auto review = [&reviewed](QDialog& d) {
      reviewed << d.findChild<QPlainTextEdit*>("Dischargememo")->toPlainText();
      d.accept();
    };
    dialogs().onDialog("TFRMDISCHARGEMEMO", review);
    Form(e).cmdSave->click();
    QCOMPARE(reviewed.size(), 1);
    const QString team = AssignmentsTo("1", "RED TEAM")[0].section('^', 2, 2);
    QCOMPARE(AssignmentsTo("1", "RED TEAM")[0].section('^', 4, 4).left(7),
             session::DateToFM(discharge));

    // Another user gives her RED NURSE; a later save of the assignment discharges it too.
    TFMFiler other;
    other.setRPCBroker(&site_->other());
    for (auto [field, value] : {std::pair{".01", team},
                                {".02", QString("2")},
                                {".03", session::DateToFM(QDate::currentDate())},
                                {".05", QString("0")}})
      other.AddFDA("404.43", "+1,", field, value);
    QVERIFY(other.Update());
    const QString nurse = other.NewIEN("+1,");
    dialogs().onDialog("TFRMDISCHARGEMEMO", review);
    Form(e).chkRestrict->click();
    Form(e).cmdSave->click();
    QCOMPARE(reviewed.size(), 2);
    QVERIFY2(reviewed[1].contains("RED NURSE"), qPrintable(reviewed[1]));
    QCOMPARE(site_->Node("^SCPT(404.43," + nurse + ",0)").section('^', 3, 3),
             session::DateToFM(discharge));
  }

  // The delete right is asked again each time the overview is shown.
  void theDeleteRightIsAskedEachTimeTheOverviewIsShown() {
    QPointer<TPatientAsgn> w = OpenEvers();
    QVERIFY(w);
    int checks = 0;
    TRPCBroker& broker = site_->main().Broker();
    QObject::connect(&broker, &TRPCBroker::callSent, w, [&checks](const QString& name) {
      if (name == "SC KEY CHECK") ++checks;
    });
    QWidget* frame = w->parentWidget();
    frame->hide();
    frame->show();
    QCOMPARE(checks, 1);
  }

  // An enrollment the server refuses shows its reason beside "Unable to enroll patient".
  void aRefusedEnrollmentShowsTheServersReason() {
    QPointer<TfrmTeamAssign> e = NewAssignmentOfEvers("RED TEAM");
    QVERIFY(e);
    Form(e).cmdSave->click();
    QVERIFY(!e->IsNewRecord());
    Form(e).tabInfo->setCurrentIndex(1);
    site_->ChoosePosition("RED PHYSICIAN");
    dialogs().onDialog("TfrmPosInfo",
                       [](QDialog& d) { static_cast<patient::TfrmPosInfo&>(d).cmdOK->click(); });
    Form(e).cmdPAssign->click();
    // The enrollment goes with a type the server does not take.
    TRPCBroker& broker = site_->main().Broker();
    QObject::connect(&broker, &TRPCBroker::callSent, e, [&broker](const QString& name) {
      if (name == "SC PAT ENROLL CLN") broker.Param()[0].Mult().setItem("\"ADD1\"", "X");
    });
    dialogs().answer(Button::Yes);  // enroll now
    dialogs().answer(Button::Yes);  // an outpatient enrollment
    Form(e).cmdPSave->click();
    QVERIFY(site_->shell().statusMessages.contains("Position information saved"));
    QCOMPARE(dialogs().texts().last(),
             QString("Unable to enroll patient\rThe enrollment type must be O or A."));
  }

  // The server goes while windows are open: the loss shows within seconds, the windows close
  // with the user told what was not saved, and Logon makes a whole new session in which the
  // windows work again.
  void aLostServerClosesTheWindowsAndLogonStartsAgain() {
    mainwin::TfrmMain& m = site_->main();
    QPointer<TPatientAsgn> w = site_->OpenOverview("ADA", "ADAMS");
    QVERIFY(w);
    Form(w).lstTeams->setCurrentRow(0);
    Form(w).cmdEditTeam->click();
    QPointer<TfrmTeamAssign> e = w->Editor();
    QVERIFY(e);
    Form(e).chkRestrict->click();
    QVERIFY(Form(e).cmdSave->isEnabled());
    const int shown = dialogs().messages.size();
    site_->fixture().server().Kill(SIGKILL);
    QTRY_COMPARE(test::MainPart<QLabel>(m, "pnlConnectStatus")->text(), QString(" No Connection"));
    QTRY_VERIFY(!w && !e);
    QCOMPARE(dialogs().messages.size(), shown + 1);
    const QStringList told = dialogs().texts().last().split('\r');
    QCOMPARE(told.value(0), QString("The connection to the server at 127.0.0.1:%1 was lost.")
                                .arg(site_->fixture().server().port()));
    QCOMPARE(told.value(1), QString("These windows were closed:"));
    QVERIFY2(told.contains("  Team - Position Assignments (not saved: the team assignment)"),
             qPrintable(told.join('|')));
    QVERIFY2(told.contains("  Select Patient- Team Assignment"), qPrintable(told.join('|')));
    QCOMPARE(told.last(), QString("Choose Logon to connect again."));
    QVERIFY(test::MainPart<QAction>(m, "Logon1")->isEnabled());
    QVERIFY(!test::MainPart<QToolButton>(m, "cmdPatient")->isEnabled());
    QVERIFY(!test::MainPart<QAction>(m, "PatientAssign")->isEnabled());

    site_->fixture().server().Restart();
    m.CommandLine = {"S=127.0.0.1", "P=" + QString::number(site_->fixture().server().port())};
    test::MainPart<QAction>(m, "Logon1")->trigger();
    QVERIFY(m.Broker().Connected());
    QVERIFY(test::MainPart<QToolButton>(m, "cmdLogon")->isChecked());
    QVERIFY2(test::MainPart<QLabel>(m, "pnlConnectStatus")->text().startsWith("Serv:"),
             qPrintable(test::MainPart<QLabel>(m, "pnlConnectStatus")->text()));
    QVERIFY(test::MainPart<QToolButton>(m, "cmdPatient")->isEnabled() &&
            test::MainPart<QToolButton>(m, "cmdTeam")->isEnabled());  // the keys were read again
    QVERIFY(!test::MainPart<QAction>(m, "Logon1")->isEnabled());
    QPointer<TPatientAsgn> again = site_->OpenOverview("ADA", "ADAMS");
    QVERIFY(again);
    QVERIFY(Form(again).lstTeams->count() > 0);
  }

  // A capacity check for an assignment that is not a primary-care one asks the server nothing.
  void aCapacityCheckWithoutAPatientAsksNoStatus() {
    TRPCBroker& broker = site_->main().Broker();
    broker.setRemoteProcedure("NOTHING SENT");
    dialogs().answer(Button::Yes);
    QVERIFY(mainwin::CheckPositionCapacity(5, 5, "-"));
    QCOMPARE(broker.RemoteProcedure(), QString("NOTHING SENT"));
    QVERIFY(dialogs().texts().last().contains("will reach or exceed"));
  }
};

QTEST_MAIN(PatientFaultsTest)
#include "patient_faults_test.moc"
