/*
 * Decides whether patients may still be assigned to a team or position with limited room. Both
 * public checks run CheckCapacity and differ only in the rule they pass, which supplies the texts,
 * the moment of the status call and whether a position is filed. The answer is true when there is
 * room or the user says Yes, and false on No or once the user has chosen the waiting list instead.
 * SetWaitingListOffer has to run beforehand for that list to be offered.
 */
#include "client/mainwin/limits/capacity.h"

#include <QtDebug>

#include <utility>

#include "client/broker/piece.h"
#include "client/mainwin/helpers/server_helpers.h"
#include "client/mainwin/limits/wait_list_entry.h"
#include "client/session/capacity_rules.h"
#include "client/session/shell.h"
#include "client/ui/dialogs.h"

namespace zepa::mainwin {
namespace {

// The static is empty until SetWaitingListOffer fills it, and is created on first use, whichever
// caller comes first.
WaitingListOffer& Offer() {
  static WaitingListOffer offer;
  return offer;
}

// Offers the waiting list; true when the user saved there (the entry is then filed).
bool OfferWaitingList(const session::CapacityRule& rule, const QString& notice,
                      const QString& assignment, const QString& waitListPiece) {
  if (!Offer()) {
    qWarning().noquote() << "no waiting list to offer:" << notice;
    return false;
  }
  const std::optional<QString> comment = Offer()(notice, Piece(assignment, 1), waitListPiece);
  if (!comment) return false;
  WaitListEntry(Piece(assignment, 1), Piece(assignment, 2),
                rule.position ? Piece(assignment, 3) : QString(), *comment);
  return true;
}

bool CheckCapacity(const session::CapacityRule& rule, int assigned, int maximum,
                   const QString& assignment, int adding) {
  QString status;
  // "-" (not a primary-care assignment) never takes the waiting-list branch, and names no
  // patient to ask about.
  auto askStatus = [&] {
    if (assignment == QLatin1String("-")) return;
    status = MeansTestStatus(session::Broker(),
                             Piece(assignment, 1) + QLatin1Char('^') + Piece(assignment, 2));
  };
  // A rule that asks first costs a server call even when there is room; the other kind calls only
  // after the room check has failed.
  if (rule.askStatusFirst) askStatus();
  if (session::CapacityRule::HasRoom(assigned, maximum, adding)) return true;
  if (!rule.askStatusFirst) askStatus();
  // Saving on the list answers false so that the caller does not assign the patient as well.
  // Closing the window falls through to the question below.
  if (rule.OffersWaitingList(status, assignment, assigned, maximum) &&
      OfferWaitingList(rule, rule.notice(assigned, maximum), assignment, Piece(status, 11)))
    return false;
  return ui::MessageDlg(ui::MsgKind::Confirmation, rule.question(assigned, maximum),
                        ui::Button::Yes | ui::Button::No) == ui::Button::Yes;
}

}  // namespace

void SetWaitingListOffer(WaitingListOffer offer) {
  Offer() = std::move(offer);
}

bool CheckTeamCapacity(int assigned, int maximum, const QString& assignment, int adding) {
  return CheckCapacity(session::kTeamCapacity, assigned, maximum, assignment, adding);
}

bool CheckPositionCapacity(int assigned, int maximum, const QString& assignment, int adding) {
  return CheckCapacity(session::kPositionCapacity, assigned, maximum, assignment, adding);
}

}  // namespace zepa::mainwin
