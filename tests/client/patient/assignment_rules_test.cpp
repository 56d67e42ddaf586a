// The assignment overview and editor rules that only a real patient and team show: the
// primary-care box and role box, the enrollment question's occasions, a blanked discharge date
// and the list parameters of "Show All Team Assignments".
#include <QCheckBox>
#include <QPushButton>
#include <QTabWidget>
#include <QtTest>

#include "client/broker/broker.h"
#include "client/mainwin/dates/date_entry_field.h"
#include "client/mainwin/main/main_window.h"
#include "client/patient/patient_asgn.h"
#include "client/patient/pos_info.h"
#include "client/patient/tabbed_list_box.h"
#include "client/patient/team_assign.h"
#include "tests/client/patient/patient_site.h"
#include "tests/support/qt/main_part.h"

using namespace zepa;
using patient::TfrmPosInfo;
using patient::TfrmTeamAssign;
using patient::TPatientAsgn;
using test::Form;
using ui::Button;

namespace {

const QString kEnrollQuestion = "clinic is associated";

}  // namespace

class AssignmentRulesTest : public QObject {
  Q_OBJECT
  std::unique_ptr<test::PatientSite> site_;

  test::ScriptedDialogs& dialogs() { return site_->dialogs(); }

  // The overview of the patient; `cautions` boxes answered Yes first (similar records).
  QPointer<TPatientAsgn> Overview(const QString& search, const QString& name, int cautions = 0) {
    for (int i = 0; i < cautions; ++i) dialogs().answer(Button::Yes);
    return site_->OpenOverview(search, name);
  }
  // "&Assign Team" on the team, declining the waiting list a full team offers; the editor.
  QPointer<TfrmTeamAssign> NewAssignment(TPatientAsgn& w, const QString& team, bool full = false) {
    site_->ChooseTeam(team);
    if (full) dialogs().onDialog("TfrmWaitList", [](QDialog& d) { d.reject(); });
    Form(&w).cmdNewTeam->click();
    return w.Editor();
  }
  // The editor on the overview's line of the team.
  QPointer<TfrmTeamAssign> Edit(TPatientAsgn& w, const QString& team) {
    for (int row = 0; row < Form(&w).lstTeams->count(); ++row)
      if (Form(&w).lstTeams->item(row)->text().startsWith(team))
        Form(&w).lstTeams->setCurrentRow(row);
    Form(&w).cmdEditTeam->click();
    return w.Editor();
  }
  // "A&ssign" on the position; `check` sees the position window before OK.
  void AddPosition(TfrmTeamAssign& e, const QString& position,
                   std::function<void(TfrmPosInfo&)> check = {}) {
    Form(&e).tabInfo->setCurrentIndex(1);
    site_->ChoosePosition(position);
    dialogs().onDialog("TfrmPosInfo", [check](QDialog& d) {
      auto& info = static_cast<TfrmPosInfo&>(d);
      if (check) check(info);
      info.cmdOK->click();
    });
    Form(&e).cmdPAssign->click();
  }
  int Asked(const QString& text) const {
    int n = 0;
    for (const QString& t : site_->dialogs().texts()) n += t.contains(text);
    return n;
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

  // "Primary Care Team for this Patient?" is offered only where it can be given: not for a
  // team without primary care, nor while another team is the patient's primary-care team; for
  // the patient's own primary-care team it is.
  void thePrimaryCareBoxFollowsTheTeamAndThePatient() {
    QVERIFY(site_->OtherFiles("404.51", "4,", ".05", "0"));  // EMPTY TEAM gives no primary care now
    struct Case {
      const char *search, *name, *team;
      int cautions;
      bool existing, full, enabled, checked;
    } cases[] = {
        {"EVE", "EVERS", "EMPTY TEAM", 1, false, false, false, false},
        {"ADA", "ADAMS", "BLUE TEAM", 0, false, true, false, false},
        {"ADA", "ADAMS", "RED TEAM", 0, true, false, true, true},
    };
    for (const Case& c : cases) {
      QPointer<TPatientAsgn> w = Overview(c.search, c.name, c.cautions);
      QVERIFY(w);
      QPointer<TfrmTeamAssign> e =
          c.existing ? Edit(*w, c.team) : NewAssignment(*w, c.team, c.full);
      QVERIFY2(e, c.team);
      QCOMPARE(Form(e).chkPrimaryCare->isEnabled(), c.enabled);
      QCOMPARE(Form(e).chkPrimaryCare->isChecked(), c.checked);
      Form(e).cmdCancel->click();
      if (c.existing) Form(e).cmdClose->click();
      QTRY_VERIFY(!e);
      Form(w).cmdClose->click();
      QTRY_VERIFY(!w);
    }
  }

  // Under an assignment that is not a primary-care one the role box stays off; the enrollment
  // question comes after a new position only, and not for a patient enrolled in its clinic.
  void theRoleBoxAndTheEnrollmentQuestion() {
    QPointer<TPatientAsgn> w = Overview("EVE", "EVERS", 1);
    QVERIFY(w);
    QPointer<TfrmTeamAssign> e = NewAssignment(*w, "RED TEAM");
    QVERIFY(e);
    QVERIFY(!Form(e).chkPrimaryCare->isChecked());
    Form(e).cmdSave->click();
    bool roleEnabled = true, roleChecked = true;
    AddPosition(*e, "RED PHYSICIAN", [&](TfrmPosInfo& info) {
      roleEnabled = info.CHKPCASGN->isEnabled();
      roleChecked = info.CHKPCASGN->isChecked();
    });
    QVERIFY(!roleEnabled && !roleChecked);
    dialogs().answer(Button::No);  // not enrolled now
    Form(e).cmdPSave->click();
    QCOMPARE(Asked(kEnrollQuestion), 1);
    QCOMPARE(e->PositionLines().size(), 1);

    // Editing that position saves without the question.
    Form(e).lstPositions->setCurrentRow(0);
    dialogs().onDialog("TfrmPosInfo", [](QDialog& d) {
      auto& info = static_cast<TfrmPosInfo&>(d);
      info.txtPosUnAsgnDT->setDate(QDate::currentDate().addDays(30));
      info.cmdOK->click();
    });
    QTest::keyClick(Form(e).lstPositions, Qt::Key_Space);
    Form(e).cmdPSave->click();
    QCOMPARE(site_->shell().statusMessages.count("Position information saved"), 2);
    QCOMPARE(Asked(kEnrollQuestion), 1);

    // A patient enrolled in the clinic already is not asked: BAKER is in RED CLINIC.
    Form(e).cmdClose->click();
    QTRY_VERIFY(!e);
    Form(w).cmdClose->click();
    QTRY_VERIFY(!w);
    QPointer<TPatientAsgn> baker = Overview("BAK", "BAKER");
    QVERIFY(baker);
    QPointer<TfrmTeamAssign> be = Edit(*baker, "RED TEAM");
    QVERIFY(be);
    AddPosition(*be, "RED PHYSICIAN");
    Form(be).cmdPSave->click();
    QCOMPARE(site_->shell().statusMessages.count("Position information saved"), 3);
    QCOMPARE(Asked(kEnrollQuestion), 1);
  }

  // Blanking the discharge date of an assignment that has one changes nothing.
  void aBlankedDischargeDateChangesNothing() {
    test::MainPart<QAction>(site_->main(), "ShowAllTeams")->setChecked(true);
    QPointer<TPatientAsgn> w = Overview("IBS", "IBSEN");
    QVERIFY(w);
    QPointer<TfrmTeamAssign> e = Edit(*w, "RED TEAM");
    QVERIFY(e);
    QCOMPARE(Form(e).txtDischargeDt->date(), QDate(2022, 1, 1));
    test::FocusOn(Form(e).txtDischargeDt);
    Form(e).txtDischargeDt->setDate({});
    test::FocusOn(Form(e).chkRestrict);
    QVERIFY(!e->PendingTeamChanges().contains(".09"));
    QVERIFY(!Form(e).cmdSave->isEnabled());
    Form(e).chkRestrict->click();
    Form(e).cmdSave->click();
    QCOMPARE(site_->TeamAssignments("10").value(0).section('^', 4, 4).left(7), QString("3220101"));
  }

  // The team list asks for what "Show All Team Assignments" says: the two-character text ""
  // for each bound unchecked, the whole range and no purpose checked.
  void theTeamListFollowsShowAll() {
    QPointer<TPatientAsgn> w = Overview("ADA", "ADAMS");
    QVERIFY(w);
    TRPCBroker& broker = site_->main().Broker();
    QStringList sent;
    QObject::connect(&broker, &TRPCBroker::callSent, w, [&](const QString& name) {
      if (name != "SC TEAM LIST") return;
      const TMult& list = broker.Param()[0].Mult();
      sent.clear();
      for (const char* s : {"\"BEGIN\"", "\"END\"", "\"PURP\""}) sent << list.Item(s);
    });
    for (const bool all : {false, true, false}) {
      test::MainPart<QAction>(site_->main(), "ShowAllTeams")->setChecked(all);
      w->RefreshTeams();
      const QStringList expected =
          all ? QStringList{"2900101", "3991231", ""} : QStringList{"\"\"", "\"\"", "\"\""};
      QCOMPARE(sent, expected);
    }
  }
};

QTEST_MAIN(AssignmentRulesTest)
#include "assignment_rules_test.moc"
