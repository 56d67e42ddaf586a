/*
 * Drives the patient assignment windows of a signed-on main window for the tests. The choosing
 * methods open nothing: they register a handler for a dialog, and the action or click that follows
 * brings the dialog up and runs it, so they must be called first. OpenOverview does both steps for
 * the patient lookup. Other methods read back what the server holds, and the two form classes
 * gather a window's controls by object name so that tests can reach them directly.
 */
#include "tests/client/patient/patient_site.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QtTest>

#include "client/datadict/entry_line.h"
#include "client/datadict/gui/install_datadict_ui.h"
#include "client/datadict/lister.h"
#include "client/mainwin/blocks/discharge_memo.h"
#include "client/mainwin/dates/date_entry_field.h"
#include "client/mainwin/helpers/server_helpers.h"
#include "client/mainwin/main/main_window.h"
#include "client/patient/patient_asgn.h"
#include "client/patient/patient_command.h"
#include "client/patient/tabbed_list_box.h"
#include "client/patient/team_assign.h"
#include "client/patient/wait_list.h"
#include "client/patient/waiting_list_command.h"
#include "client/session/team_summary.h"
#include "tests/support/qt/main_part.h"

namespace zepa::test {

// The base constructor receives the installers and signs on, so the team summary object is made in
// the body, once main() and its broker exist. The waiting list offer is installed on every site,
// the waiting list window only on request.
PatientSite::PatientSite(bool waitingList, std::vector<std::string> serverArgs)
    : SignedOnSite(
          [waitingList](mainwin::TfrmMain& main) {
            patient::InstallPatientAssignment(main);
            patient::InstallWaitingListOffer();
            if (waitingList) patient::InstallWaitingList(main);
          },
          std::move(serverArgs)) {
  team_ = new session::TdmcTeam(main().Broker(), &main());
}

// Picks the first line that starts with the name, so "EVERS" is enough for a longer line. An empty
// name picks nothing and cancels the lookup after the search.
void PatientSite::ChoosePatient(const QString& search, const QString& name) {
  dialogs().onDialog("TfrmPatLookup", [search, name](QDialog& d) {
    auto* text = d.findChild<QLineEdit*>("txtPatLookUp");
    text->setFocus();
    QTest::keyClicks(text, search);
    d.findChild<QPushButton*>("bbLkUp")->click();
    auto* list = d.findChild<patient::TTabbedListBox*>("lstPatients");
    for (int row = 0; row < list->count(); ++row)
      if (!name.isEmpty() && list->Line(row).startsWith(name)) {
        list->setCurrentRow(row);
        d.findChild<QPushButton*>("cmdOk")->click();
        // Without this return the loop would run on and Cancel would be clicked after OK.
        return;
      }
    // No line matched: the modal lookup is closed all the same, or the test would hang in it.
    d.findChild<QPushButton*>("cmdCancel")->click();
  });
}

// Returns null when the menu item is disabled or no overview is open afterwards, for example after
// a cancelled lookup.
patient::TPatientAsgn* PatientSite::OpenOverview(const QString& search, const QString& name) {
  ChoosePatient(search, name);
  if (!test::MainPart<QAction>(main(), "PatientAssign")->isEnabled()) return nullptr;
  test::MainPart<QAction>(main(), "PatientAssign")->trigger();
  QCoreApplication::sendPostedEvents(nullptr, 0);
  // Deferred deletions are not sure to be delivered by the general call above, so they are asked
  // for by type. Windows already closed are then gone before the search.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  return main().FindChildWindow<patient::TPatientAsgn>();
}

namespace {

// Matches the whole trimmed text, unlike the patient lookup's prefix match, and rejects the dialog
// when the item is not listed. The item is captured by value because the handler runs after this
// function has returned.
void Pick(ScriptedDialogs& dialogs, const QString& item) {
  dialogs.onDialog("TfrmLookUp", [item](QDialog& d) {
    auto* list = d.findChild<QListWidget*>("lstPick");
    for (int row = 0; row < list->count(); ++row)
      if (list->item(row)->text().trimmed() == item) {
        list->setCurrentRow(row);
        d.findChild<QPushButton*>("OKBtn")->click();
        return;
      }
    d.reject();
  });
}

}  // namespace

void PatientSite::ChooseTeam(const QString& team) {
  Pick(dialogs(), team);
}

void PatientSite::ChoosePosition(const QString& position) {
  Pick(dialogs(), position);
}

// Reads the numbered nodes from 1 up and stops at the first empty one, so a gap ends the list. Of
// each node the first two pieces are kept: "a^b^c" gives "a^b".
QStringList PatientSite::MailNotices(const QString& dfn) {
  QStringList out;
  for (int n = 1;; ++n) {
    const QString node = Node("^DPT(" + dfn + ",\"ZEPA\",\"MAIL\"," + QString::number(n) + ")");
    if (node.isEmpty() || node == "{{0}}") return out;
    out << node.section('^', 0, 1);
  }
}

// The range is in FileMan dates, whose first three digits are the year less 1700: 2900101 is
// January 1, 1990 and 3991231 is December 31, 2099. The call goes through other(), which leaves
// the main window's broker as the test had it.
QStringList PatientSite::TeamAssignments(const QString& dfn) {
  QStringList lines;
  session::PatientTeamList(other(), dfn, "2900101", "3991231", "", lines);
  return lines;
}

// The strings must equal the object names set in the window. The pointers still belong to the
// window, so a form must not be used after its window is deleted.
OverviewForm::OverviewForm(const patient::TPatientAsgn& w)
    : lstTeams(Child<patient::TTabbedListBox>(w, "lstTeams")),
      cmdNewTeam(Child<QPushButton>(w, "cmdNewTeam")),
      cmdEditTeam(Child<QPushButton>(w, "cmdEditTeam")),
      cmdClose(Child<QPushButton>(w, "cmdClose")),
      hdrName(Child<QLabel>(w, "hdrName")),
      hdrWaitList(Child<QLabel>(w, "hdrWaitList")),
      lblPtID(Child<QLabel>(w, "lblPtID")),
      lblMTDate(Child<QLabel>(w, "lblMTDate")),
      mnuAssignments(Child<QMenu>(w, "mnuAssignments")),
      DeletefromaTeam1(Child<QAction>(w, "DeletefromaTeam1")),
      SelectPatient1(Child<QAction>(w, "SelectPatient1")) {}

// Takes the controls of both tab pages at once, whichever page is current.
EditorForm::EditorForm(const patient::TfrmTeamAssign& e)
    : tabInfo(Child<QTabWidget>(e, "tabInfo")),
      txtAssignDt(Child<mainwin::DateEntryField>(e, "txtAssignDt")),
      txtDischargeDt(Child<mainwin::DateEntryField>(e, "txtDischargeDt")),
      chkPrimaryCare(Child<QCheckBox>(e, "chkPrimaryCare")),
      chkRestrict(Child<QCheckBox>(e, "chkRestrict")),
      cmdSave(Child<QPushButton>(e, "cmdSave")),
      cmdCancel(Child<QPushButton>(e, "cmdCancel")),
      cmdClose(Child<QPushButton>(e, "cmdClose")),
      cmdHelp(Child<QPushButton>(e, "cmdHelp")),
      lstPositions(Child<patient::TTabbedListBox>(e, "lstPositions")),
      cmdPAssign(Child<QPushButton>(e, "cmdPAssign")),
      cmdPSave(Child<QPushButton>(e, "cmdPSave")),
      pnlAdd(Child<QFrame>(e, "pnlAdd")),
      lblAdd(Child<QLabel>(e, "lblAdd")),
      mnuEdit(Child<QMenu>(e, "mnuEdit")),
      mnuTeamAssignment(Child<QMenu>(e, "mnuTeamAssignment")),
      mnuPositionAssignment(Child<QMenu>(e, "mnuPositionAssignment")),
      TeamSave1(Child<QAction>(e, "TeamSave1")),
      EditAssignment1(Child<QAction>(e, "EditAssignment1")),
      PositionDelete1(Child<QAction>(e, "PositionDelete1")) {}

}  // namespace zepa::test
