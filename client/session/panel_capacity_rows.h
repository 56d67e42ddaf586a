// What the panel capacity window shows: every team with its positions, their assigned patients
// against their maxima, read with two lister calls (teams, then all positions), and the table's
// plain-text and CSV forms.
#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

class TRPCBroker;

namespace zepa::session {

// How full a panel is: no maximum, under 80 %, 80-99 %, full or over.
enum class FillBand { NoLimit, Room, Near, Full };

struct CapacityRow {
  QString Ien;
  QString Name;
  int Assigned = 0;
  int Maximum = -1;  // -1: no maximum
  bool Active = true;
  // Open waiting-list entries (a team's include its positions'); -1 when the server keeps no
  // waiting list.
  int Waiting = -1;

  bool HasLimit() const { return Maximum >= 0; }
  // Maximum less assigned, never below 0; -1 without a maximum.
  int Openings() const;
  // Assigned against maximum in percent (a zero maximum counts as full); 0 without a maximum.
  int PercentFilled() const;
  FillBand Band() const;
};

struct CapacityTeam : CapacityRow {
  QString Institution;
  bool PrimaryCare = false;
  bool Closed = false;
  QVector<CapacityRow> Positions;  // in the order the server lists them
};

// Lists every team and every position (inactive ones too) and puts the positions under their
// teams, with the patients waiting for each. A lister error is raised as EBrokerError by the
// components.
QVector<CapacityTeam> ReadCapacity(TRPCBroker& broker);

// One field of a CSV line: quoted when it holds a comma, a quote or a line break, quotes doubled.
QString CsvField(const QString& text);
QString CsvLine(const QStringList& fields);

}  // namespace zepa::session
