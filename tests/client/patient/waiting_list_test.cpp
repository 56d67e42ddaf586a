// The waiting list window against the fixture server: an entry made by the capacity check
// appears, a team or position with room is marked and its place offered through the assignment
// editor (which closes the entry once filed), Remove closes an entry with its reason, the
// filters, the keyboard, and a server that keeps no waiting list.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <QtTest>

#include "client/mainwin/main/main_window.h"
#include "client/patient/patient_asgn.h"
#include "client/patient/team_assign.h"
#include "client/patient/waiting_list_window.h"
#include "client/session/fm_dates.h"
#include "client/session/shell.h"
#include "client/session/waiting_list.h"
#include "client/setup/panel_capacity.h"
#include "client/setup/panel_capacity_command.h"
#include "client/ui/dialogs.h"
#include "tests/client/patient/patient_site.h"

using namespace zepa;
using patient::TfrmTeamAssign;
using patient::TfrmWaitingList;
using patient::TPatientAsgn;
using test::Form;
using ui::Button;
using Col = TfrmWaitingList::Column;

namespace {

// The row of the entry of `patient` waiting for `waitingFor` ("TEAM" or "TEAM / POSITION").
QTreeWidgetItem* Row(const TfrmWaitingList& w, const QString& patient, const QString& waitingFor) {
  for (int i = 0; i < w.tvwWaiting->topLevelItemCount(); ++i) {
    QTreeWidgetItem* item = w.tvwWaiting->topLevelItem(i);
    if (item->text(Col::colPatient) == patient && item->text(Col::colWaitingFor) == waitingFor)
      return item;
  }
  return nullptr;
}

QStringList Patients(const TfrmWaitingList& w) {
  QStringList out;
  for (int i = 0; i < w.tvwWaiting->topLevelItemCount(); ++i)
    out << w.tvwWaiting->topLevelItem(i)->text(Col::colPatient);
  return out;
}

}  // namespace

class WaitingListTest : public QObject {
  Q_OBJECT
  std::unique_ptr<test::PatientSite> site_;

  test::ScriptedDialogs& dialogs() { return site_->dialogs(); }

  TfrmWaitingList* Open() {
    auto* action = site_->main().findChild<QAction*>("WaitingList1");
    if (!action || !action->isEnabled()) return nullptr;
    action->trigger();
    return site_->main().FindChildWindow<TfrmWaitingList>();
  }
  // Puts the patient on the waiting list through the other session; the entry's number.
  QString Enter(const QString& dfn, const QString& team, const QString& position = {}) {
    TRPCBroker& b = site_->other();
    b.setClearParameters(true);
    b.setRemoteProcedure("SCMC WAIT LIST ENTRY");
    b.Param()[0].setKind(TParamType::list);
    b.Param()[0].Mult().setItem("\"TEAM\"", team);
    b.Param()[0].Mult().setItem("\"POSITION\"", position);
    b.Param()[0].Mult().setItem("\"DFN\"", dfn);
    b.Param()[0].Mult().setItem("\"COMMENT\"", "");
    b.Call();
    return b.Results().value(0).section('^', 1, 1);
  }
  // The stored entry: patient ^ team ^ position ^ entered ^ user ^ comment ^ disposition ^
  // date ^ user.
  QString Stored(const QString& entry) { return site_->Node("^SCWL(" + entry + ",0)"); }
  void Choose(TfrmWaitingList& w, QTreeWidgetItem* row) {
    QVERIFY(row);
    w.tvwWaiting->setCurrentItem(row);
  }

 private slots:
  void init() { site_ = std::make_unique<test::PatientSite>(true); }
  void cleanup() {
    const QStringList failures = dialogs().failures;
    site_.reset();
    QCOMPARE(failures, QStringList());
  }

  // A full team offers the waiting list; the entry made there is shown, with no place to offer.
  void anEntryMadeByTheCapacityCheckAppears() {
    dialogs().answer(Button::Yes);  // EVERS's similar record
    QPointer<TPatientAsgn> overview = site_->OpenOverview("EVE", "EVERS");
    QVERIFY(overview);
    site_->ChooseTeam("BLUE TEAM");
    dialogs().onDialog("TfrmWaitList", [](QDialog& d) {
      QTest::keyClicks(d.findChild<QLineEdit*>("FMEdit1"), "Mornings only.");
      d.findChild<QPushButton*>("cmdStaffOk")->click();
    });
    Form(overview).cmdNewTeam->click();
    QVERIFY(!overview->Editor());
    Form(overview).cmdClose->click();

    TfrmWaitingList* w = Open();
    QVERIFY(w);
    QTreeWidgetItem* evers = Row(*w, "EVERS,GEORGE", "BLUE TEAM");
    QVERIFY(evers);
    const QString today = QDate::currentDate().toString("MM/dd/yyyy");
    QCOMPARE(evers->text(Col::colEntered), today);
    QCOMPARE(evers->text(Col::colDays), "0");
    QCOMPARE(evers->text(Col::colComment), "Mornings only.");
    QCOMPARE(evers->text(Col::colEnteredBy), "ZEPA,ADMIN");
    QCOMPARE(evers->text(Col::colPlaces), "full");
    QCOMPARE(evers->text(Col::colStatus), "waiting");
    // IBSEN has waited for BLUE TEAM since 01/05/2022; the longest wait comes first.
    QTreeWidgetItem* ibsen = Row(*w, "IBSEN,KARIN", "BLUE TEAM");
    QVERIFY(ibsen);
    QCOMPARE(ibsen->text(Col::colDays),
             QString::number(QDate(2022, 1, 5).daysTo(QDate::currentDate())));
    QCOMPARE(Patients(*w), QStringList({"IBSEN,KARIN", "EVERS,GEORGE"}));
    Choose(*w, evers);
    QVERIFY(!w->cmdAssign->isEnabled());
    QVERIFY(w->cmdRemove->isEnabled());
    QCOMPARE(w->lblTotals->text(), "2 waiting, 0 with a place open");
  }

  // RED TEAM has 5 places and RED PHYSICIAN 3; BLUE PRACTITIONER is full; CLOSED TEAM has room
  // but takes no further assignments.
  void placesAreMarkedForTheTeamOrThePosition_data() {
    QTest::addColumn<QString>("team");
    QTest::addColumn<QString>("position");
    QTest::addColumn<QString>("waitingFor");
    QTest::addColumn<QString>("places");
    QTest::addColumn<bool>("room");
    QTest::newRow("team") << "1"
                          << ""
                          << "RED TEAM"
                          << "5" << true;
    QTest::newRow("position") << "1"
                              << "1"
                              << "RED TEAM / RED PHYSICIAN"
                              << "3" << true;
    QTest::newRow("full position") << "2"
                                   << "5"
                                   << "BLUE TEAM / BLUE PRACTITIONER"
                                   << "full" << false;
    QTest::newRow("closed team") << "5"
                                 << ""
                                 << "CLOSED TEAM"
                                 << "team closed" << false;
  }
  void placesAreMarkedForTheTeamOrThePosition() {
    QFETCH(QString, team);
    QFETCH(QString, position);
    QFETCH(QString, waitingFor);
    QFETCH(QString, places);
    QFETCH(bool, room);
    Enter("5", team, position);
    TfrmWaitingList* w = Open();
    QVERIFY(w);
    QTreeWidgetItem* row = Row(*w, "EVANS,GRACE", waitingFor);
    QVERIFY(row);
    QCOMPARE(row->text(Col::colPlaces), places);
    QCOMPARE(row->font(Col::colPlaces).bold(), room);
    QVERIFY(!Row(*w, "IBSEN,KARIN", "BLUE TEAM")->font(Col::colPlaces).bold());
    Choose(*w, row);
    QCOMPARE(w->cmdAssign->isEnabled(), room);
    QCOMPARE(w->lblTotals->text(), QString("2 waiting, %1 with a place open").arg(room ? 1 : 0));
  }

  // Assign opens the editor for the patient and team; filing there closes the entry, leaving the
  // editor unfiled keeps it.
  void assignFilesTheAssignmentAndClosesTheEntry() {
    const QString entry = Enter("6", "1");
    TfrmWaitingList* w = Open();
    QVERIFY(w);
    Choose(*w, Row(*w, "EVERS,GEORGE", "RED TEAM"));

    // Closed without filing: the entry waits on.
    dialogs().answer(Button::Yes);  // EVERS's similar record
    w->cmdAssign->click();
    QPointer<TfrmTeamAssign> e = site_->main().FindChildWindow<TfrmTeamAssign>();
    QVERIFY(e);
    QCOMPARE(e->Record().PatientIEN, "6");
    QCOMPARE(e->Record().TeamIEN, "1");
    QVERIFY(e->IsNewRecord());
    dialogs().answer(Button::No);  // the new assignment is not saved
    Form(e).cmdClose->click();
    QTRY_VERIFY(!e);
    QTRY_VERIFY(site_->shell().statusMessages.contains(
        "The waiting-list entry stays open: The patient is not assigned to the team."));
    QCOMPARE(Stored(entry).section('^', 6, 6), "");

    // Filed: the entry closes, assigned today by the user, and leaves the list.
    dialogs().answer(Button::Yes);
    w->cmdAssign->click();
    e = site_->main().FindChildWindow<TfrmTeamAssign>();
    QVERIFY(e);
    Form(e).cmdSave->click();
    QVERIFY(!e->IsNewRecord());
    Form(e).cmdClose->click();
    QTRY_COMPARE(Stored(entry).section('^', 6, 6), "A");
    QCOMPARE(Stored(entry).section('^', 7, 7).left(7), session::DateToFM(QDate::currentDate()));
    QCOMPARE(Stored(entry).section('^', 8, 8), "1");
    QTRY_VERIFY(!Row(*w, "EVERS,GEORGE", "RED TEAM"));
    w->chkClosed->setChecked(true);
    QTreeWidgetItem* closed = Row(*w, "EVERS,GEORGE", "RED TEAM");
    QVERIFY(closed);
    QCOMPARE(closed->text(Col::colStatus),
             "ASSIGNED " + QDate::currentDate().toString("MM/dd/yyyy") + " by ZEPA,ADMIN");
    Choose(*w, closed);
    QVERIFY(!w->cmdAssign->isEnabled());
    QVERIFY(!w->cmdRemove->isEnabled());
  }

  void removeClosesTheEntryWithItsReason_data() {
    QTest::addColumn<QString>("reason");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("status");
    QTest::newRow("no longer needed") << "rbNoLongerNeeded"
                                      << "N"
                                      << "NO LONGER NEEDED";
    QTest::newRow("assigned elsewhere") << "rbElsewhere"
                                        << "E"
                                        << "ASSIGNED ELSEWHERE";
  }
  void removeClosesTheEntryWithItsReason() {
    QFETCH(QString, reason);
    QFETCH(QString, code);
    QFETCH(QString, status);
    TfrmWaitingList* w = Open();
    QVERIFY(w);
    Choose(*w, Row(*w, "IBSEN,KARIN", "BLUE TEAM"));
    // Cancelled: nothing changes.
    dialogs().onDialog("TfrmWaitingListRemove", [](QDialog& d) { d.reject(); });
    w->cmdRemove->click();
    QCOMPARE(Stored("1").section('^', 6, 6), "");

    dialogs().onDialog("TfrmWaitingListRemove", [reason](QDialog& d) {
      d.findChild<QRadioButton*>(reason)->click();
      d.findChild<QPushButton*>("cmdOK")->click();
    });
    w->cmdRemove->click();
    QCOMPARE(Stored("1").section('^', 6, 6), code);
    QCOMPARE(Stored("1").section('^', 8, 8), "1");
    QVERIFY(!Row(*w, "IBSEN,KARIN", "BLUE TEAM"));
    QCOMPARE(w->lblTotals->text(), "0 waiting, 0 with a place open");
    w->chkClosed->setChecked(true);
    QVERIFY(Row(*w, "IBSEN,KARIN", "BLUE TEAM")->text(Col::colStatus).startsWith(status + " "));
  }

  // IBSEN waits for BLUE TEAM (ZEPA EAST CLINIC), EVANS for RED TEAM (ZEPA MEDICAL CENTER);
  // EVERS's entry for RED TEAM is closed.
  void filtersNarrowTheEntries() {
    Enter("5", "1");
    TRPCBroker& b = site_->other();
    QCOMPARE(session::CloseWaitingEntry(b, Enter("6", "1"), session::kNoLongerNeeded), QString());
    TfrmWaitingList* w = Open();
    QVERIFY(w);
    QCOMPARE(Patients(*w), QStringList({"IBSEN,KARIN", "EVANS,GRACE"}));
    w->cboInstitution->setCurrentIndex(w->cboInstitution->findText("ZEPA EAST CLINIC"));
    QCOMPARE(Patients(*w), QStringList({"IBSEN,KARIN"}));
    w->cboInstitution->setCurrentIndex(0);
    w->cboTeam->setCurrentIndex(w->cboTeam->findText("RED TEAM"));
    QCOMPARE(Patients(*w), QStringList({"EVANS,GRACE"}));
    w->chkClosed->setChecked(true);
    QCOMPARE(Patients(*w).size(), 2);
    QVERIFY(Row(*w, "EVERS,GEORGE", "RED TEAM"));
    w->tvwWaiting->sortByColumn(Col::colPatient, Qt::AscendingOrder);
    QCOMPARE(Patients(*w), QStringList({"EVANS,GRACE", "EVERS,GEORGE"}));
  }

  // Panel Capacity counts the open entries: a team's include its positions'.
  void panelCapacityShowsWhoWaits() {
    Enter("5", "1", "1");
    TRPCBroker& b = site_->other();
    session::CloseWaitingEntry(b, Enter("6", "1"), session::kNoLongerNeeded);
    setup::TfrmPanelCapacity* p = setup::OpenPanelCapacity(site_->main());
    QVERIFY(p);
    auto waiting = [p](const QString& name) {
      const auto found = p->tvwCapacity->findItems(name, Qt::MatchExactly | Qt::MatchRecursive);
      return found.isEmpty() ? QString("none")
                             : found[0]->text(setup::TfrmPanelCapacity::colWaiting);
    };
    QCOMPARE(waiting("RED TEAM"), "1");
    QCOMPARE(waiting("RED PHYSICIAN"), "1");
    QCOMPARE(waiting("RED NURSE"), "0");
    QCOMPARE(waiting("BLUE TEAM"), "1");
  }

  // The window is worked from the keyboard: first focus, the buddies' letters, Escape.
  void theKeyboardWalksTheWindow() {
    TfrmWaitingList* w = Open();
    QVERIFY(w);
    QTRY_COMPARE(QApplication::focusWidget(), w->cboInstitution);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_E, Qt::AltModifier);
    QCOMPARE(QApplication::focusWidget(), w->cboTeam);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), w->chkClosed);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), w->tvwWaiting);
    QTest::keyClick(w->tvwWaiting, Qt::Key_F1);
    QCOMPARE(dialogs().helps.value(0).second, TfrmWaitingList::kHelpContext);
    for (QWidget* c : w->findChildren<QWidget*>())
      if (c->focusPolicy() != Qt::NoFocus && c->isVisibleTo(w))
        QVERIFY2(!c->accessibleName().isEmpty() || !c->property("text").toString().isEmpty(),
                 qPrintable(c->objectName()));
    // Remove from the keyboard: Alt+V, the arrow to the second reason, Enter.
    dialogs().onDialog("TfrmWaitingListRemove", [](QDialog& d) {
      QCOMPARE(d.focusWidget(), d.findChild<QRadioButton*>("rbNoLongerNeeded"));
      QApplication::setActiveWindow(&d);
      QVERIFY(QTest::qWaitForWindowActive(&d));
      QTest::keyClick(d.focusWidget(), Qt::Key_Down);
      QVERIFY(d.findChild<QRadioButton*>("rbElsewhere")->isChecked());
      QTest::keyClick(d.focusWidget(), Qt::Key_Return);
    });
    QTest::keyClick(w->tvwWaiting, Qt::Key_V, Qt::AltModifier);
    QTRY_COMPARE(Stored("1").section('^', 6, 6), "E");
    QPointer<QWidget> alive = w;
    QApplication::setActiveWindow(&site_->main());
    QVERIFY(QTest::qWaitForWindowActive(&site_->main()));
    QTest::keyClick(w->tvwWaiting, Qt::Key_Escape);
    QTRY_VERIFY(!alive);
  }

  // Against a server without the file the menu item says so; the rest works as before.
  void aServerWithoutTheFileIsSaidPlainly() {
    site_.reset();
    site_ = std::make_unique<test::PatientSite>(
        true, std::vector<std::string>{"--without-files", "404.99"});
    QVERIFY(!Open());
    QCOMPARE(dialogs().texts().value(0),
             "This server keeps no waiting list, so there is none to show.");
    setup::TfrmPanelCapacity* p = setup::OpenPanelCapacity(site_->main());
    QVERIFY(p);
    const auto red = p->tvwCapacity->findItems("RED TEAM", Qt::MatchExactly);
    QVERIFY(!red.isEmpty());
    QCOMPARE(red[0]->text(setup::TfrmPanelCapacity::colAssigned), "5");
    QCOMPARE(red[0]->text(setup::TfrmPanelCapacity::colWaiting), "");
  }
};

QTEST_MAIN(WaitingListTest)
#include "waiting_list_test.moc"
