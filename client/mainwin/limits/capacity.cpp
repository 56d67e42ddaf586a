#include "client/mainwin/limits/capacity.h"

#include "client/broker/piece.h"
#include "client/mainwin/helpers/server_helpers.h"
#include "client/mainwin/limits/wait_list_entry.h"
#include "client/patient/wait_list.h"
#include "client/session/piece_of.h"
#include "client/session/shell.h"
#include "client/ui/dialogs.h"

namespace zepa::core {
namespace {

using patient::TfrmWaitList;

// Where the team and position checks differ.
struct Rule {
  bool askStatusFirst;
  int offerBelow;  // the waiting list is offered while the status number is below this
  bool position;
  QString (*notice)(int assigned, int maximum);
  QString (*question)(int assigned, int maximum);
};

const Rule kTeam = {
    false, 1, false,
    [](int assigned, int maximum) {
      return QStringLiteral(
                 "Currently assigned to team: %1\r       Maximum set for team: %2\r\r"
                 "This assignment will exceed the maximum\rset for this team.  ")
          .arg(assigned)
          .arg(maximum);
    },
    [](int assigned, int maximum) {
      return QStringLiteral(
                 "Currently assigned to team: %1\r      Maximum set for team: %2\r\r"
                 "This assignment will reach or exceed the maximum\r"
                 "set for this team.  Do you wish to continue with\rthe assignment?")
          .arg(assigned)
          .arg(maximum);
    }};

const Rule kPosition = {
    true, 2, true,
    [](int assigned, int maximum) {
      return QStringLiteral(
                 "Currently assigned to Position: %1\r       Maximum set for Position: %2\r\r"
                 "This assignment will exceed the maximum\rset for this position.  ")
          .arg(assigned)
          .arg(maximum);
    },
    [](int assigned, int maximum) {
      return QStringLiteral(
                 "Currently assigned to Position: %1\r       Maximum set for Position: %2\r\r"
                 "This assignment will reach or exceed the maximum\r"
                 "set for this position.  Do you wish to continue\rwith the assignment?")
          .arg(assigned)
          .arg(maximum);
    }};

// Offers the waiting list; true when the user saved there (the entry is then filed).
bool OfferWaitingList(const Rule& rule, const QString& notice, const QString& assignment,
                      const QString& waitListPiece) {
  TfrmWaitList& window = *TfrmWaitList::Instance();
  window.SetNotice(notice);
  window.PatientDFN = Piece(assignment, 1);
  window.WaitListPiece = waitListPiece;
  const bool saved = ui::Exec(window) == TfrmWaitList::Ok;
  const QString comment = window.Comment();
  window.ClearComment();
  if (!saved) return false;
  WaitListEntry(Piece(assignment, 1), Piece(assignment, 2),
                rule.position ? Piece(assignment, 3) : QString(), comment);
  return true;
}

bool CheckCapacity(const Rule& rule, int assigned, int maximum, const QString& assignment,
                   int adding) {
  QString status;
  // "-" (not a primary-care assignment) never takes the waiting-list branch, and names no
  // patient to ask about.
  auto askStatus = [&] {
    if (assignment == QLatin1String("-")) return;
    status =
        MeansTestStatus(Broker(), Piece(assignment, 1) + QLatin1Char('^') + Piece(assignment, 2));
  };
  if (rule.askStatusFirst) askStatus();
  if (maximum > assigned + adding) return true;
  if (!rule.askStatusFirst) askStatus();
  // Piece 10 starts with the patient's waiting-list number for the team. An answer without it
  // (such as "0^No Data Found") offers no waiting list and goes on to the confirmation.
  bool known = false;
  const int waiting = PieceOf(Piece(status, 10), QStringLiteral(";"), 1).toInt(&known);
  if (known && waiting < rule.offerBelow && assignment != QLatin1String("-") &&
      assigned >= maximum &&
      OfferWaitingList(rule, rule.notice(assigned, maximum), assignment, Piece(status, 11)))
    return false;
  return ui::MessageDlg(ui::MsgKind::Confirmation, rule.question(assigned, maximum),
                        ui::Button::Yes | ui::Button::No) == ui::Button::Yes;
}

}  // namespace

bool CheckTeamCapacity(int assigned, int maximum, const QString& assignment, int adding) {
  return CheckCapacity(kTeam, assigned, maximum, assignment, adding);
}

bool CheckPositionCapacity(int assigned, int maximum, const QString& assignment, int adding) {
  return CheckCapacity(kPosition, assigned, maximum, assignment, adding);
}

}  // namespace zepa::core
