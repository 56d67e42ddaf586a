// The waiting lists of teams and positions as the server keeps them (file 404.99): who waits

#include "common/dd_numbers.h"
// for which team or position since when, and how each closed entry was closed.
#pragma once

#include <QDate>
#include <QString>
#include <QVector>

#include <optional>

class TRPCBroker;

namespace zepa::session {

inline const QString kWaitingListFile = dd_numbers::team_waiting_list::kFile;

// Disposition codes of a closed entry.
inline const QString kAssigned = QStringLiteral("A");
inline const QString kNoLongerNeeded = QStringLiteral("N");
inline const QString kAssignedElsewhere = QStringLiteral("E");

struct WaitingEntry {
  QString Ien;
  QString PatientIEN, PatientName;
  QString TeamIEN, TeamName;
  QString PositionIEN, PositionName;  // empty for a team entry
  QDate Entered;                      // invalid when the server gave no date
  QString EnteredBy, Comment;
  QString Disposition, DispositionText;  // code and its text; empty while the patient waits
  QDate Closed;
  QString ClosedBy;

  bool Open() const { return Disposition.isEmpty(); }
  // Days from entry to `today` (or to the closing date of a closed entry); -1 without a date.
  int DaysWaiting(const QDate& today) const;
};

// Every entry, open and closed, in entry order; nothing when the server keeps no waiting list
// (it has no file 404.99). Other lister errors are shown and raise nothing.
std::optional<QVector<WaitingEntry>> ReadWaitingList(TRPCBroker& broker);

// Closes an open entry with "SCMC WAIT LIST CLOSE"; the server records who and when. Returns
// the server's reason when it refused, "" when it closed the entry. Broker errors pass.
QString CloseWaitingEntry(TRPCBroker& broker, const QString& entry, const QString& disposition);

}  // namespace zepa::session
