// What the patient assignment tests share: the fixture server, a main window signed on as
// ZEPA,ADMIN with the patient assignment command installed and its status line recorded, the
// lookup driven through its widgets, the overview's and the editor's controls by object name, and
// reads of what the server holds.
//
// Fixture patients used here: ADAMS,RUTH [1] (RED TEAM, primary care, RED PHYSICIAN with the
// primary-care role), EVANS,GRACE [5] and EVERS,GEORGE [6] (similar records, EVANS's means test
// required, no assignment), FOSTER,JAMES [7] (sensitive code 2, RED TEAM without a position),
// GARCIA,ELENA [8] (code 1), HUGHES,PAUL [9] (code 3), IBSEN,KARIN [10] (discharged from RED
// TEAM, waiting for BLUE TEAM).
#pragma once

#include <QString>
#include <QStringList>

class QAction;
class QCheckBox;
class QFrame;
class QLabel;
class QMenu;
class QPushButton;
class QTabWidget;
class QWidget;

#include "tests/support/qt/signed_on_site.h"

namespace zepa::mainwin {
class DateEntryField;
}
namespace zepa::session {
class TdmcTeam;
}
namespace zepa::patient {
class TPatientAsgn;
class TfrmTeamAssign;
class TTabbedListBox;
}  // namespace zepa::patient

namespace zepa::test {

class PatientSite : public SignedOnSite {
 public:
  // With the waiting list command too when `waitingList`; `serverArgs` go to the server.
  explicit PatientSite(bool waitingList = false, std::vector<std::string> serverArgs = {});

  // Queues, for the next patient lookup, typing `search`, Search, and choosing the line whose
  // name starts with `name` (nothing chosen: Cancel).
  void ChoosePatient(const QString& search, const QString& name);
  // "&Patient Assignment" with the patient chosen; nullptr when no overview stays open.
  patient::TPatientAsgn* OpenOverview(const QString& search, const QString& name);
  // Queues, for the next team lookup, choosing `team`.
  void ChooseTeam(const QString& team);
  // Queues, for the next position lookup, choosing `position`.
  void ChoosePosition(const QString& position);

  // The mail notices the server recorded for the patient, "kind^entry" in order.
  QStringList MailNotices(const QString& dfn);
  // The patient's team assignments as the server lists them (all dates).
  QStringList TeamAssignments(const QString& dfn);

 private:
  session::TdmcTeam* team_ = nullptr;
};

// The overview's controls the tests work, found by their object names as a user finds them.
struct OverviewForm {
  explicit OverviewForm(const patient::TPatientAsgn& w);
  patient::TTabbedListBox* lstTeams;
  QPushButton *cmdNewTeam, *cmdEditTeam, *cmdClose;
  QLabel *hdrName, *hdrWaitList, *lblPtID, *lblMTDate;
  QMenu* mnuAssignments;
  QAction *DeletefromaTeam1, *SelectPatient1;
};

// The assignment editor's controls the tests work, found by their object names.
struct EditorForm {
  explicit EditorForm(const patient::TfrmTeamAssign& e);
  QTabWidget* tabInfo;
  mainwin::DateEntryField *txtAssignDt, *txtDischargeDt;
  QCheckBox *chkPrimaryCare, *chkRestrict;
  QPushButton *cmdSave, *cmdCancel, *cmdClose, *cmdHelp;
  patient::TTabbedListBox* lstPositions;
  QPushButton *cmdPAssign, *cmdPSave;
  QFrame* pnlAdd;
  QLabel* lblAdd;
  QMenu *mnuEdit, *mnuTeamAssignment, *mnuPositionAssignment;
  QAction *TeamSave1, *EditAssignment1, *PositionDelete1;
};

// The window's controls, looked up on each call.
inline OverviewForm Form(const patient::TPatientAsgn* w) {
  return OverviewForm(*w);
}
inline EditorForm Form(const patient::TfrmTeamAssign* e) {
  return EditorForm(*e);
}

}  // namespace zepa::test
