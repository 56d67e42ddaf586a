// What the patient assignment tests share: the fixture server, a main window signed on as
// ZEPA,ADMIN with the patient assignment command installed and its status line recorded, the
// lookup driven through its widgets, and reads of what the server holds.
//
// Fixture patients used here: ADAMS,RUTH [1] (RED TEAM, primary care, RED PHYSICIAN with the
// primary-care role), EVANS,GRACE [5] and EVERS,GEORGE [6] (similar records, EVANS's means test
// required, no assignment), FOSTER,JAMES [7] (sensitive code 2, RED TEAM without a position),
// GARCIA,ELENA [8] (code 1), HUGHES,PAUL [9] (code 3), IBSEN,KARIN [10] (discharged from RED
// TEAM, waiting for BLUE TEAM).
#pragma once

#include <QString>
#include <QStringList>

class QWidget;

#include "tests/support/qt/signed_on_site.h"

namespace zepa::session {
class TdmcTeam;
}
namespace zepa::patient {
class TPatientAsgn;
class TfrmTeamAssign;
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

}  // namespace zepa::test
