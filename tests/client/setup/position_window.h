// What the position and staff window tests share: the team window's site (fixture server, main
// window signed on as ZEPA,ADMIN, dialogs, status line, second session) with the position
// commands installed, the position window opened through "&Positions" and its team picker, and
// reads of what the server holds.
//
// Fixture positions: RED TEAM [1]: RED PHYSICIAN [1] (GREEN,ALICE, can precept, patients),
// RED NURSE [2] (WHITE,NINA, patients), RED RESIDENT [3] (GRAY,LEO, precepted by RED
// PHYSICIAN), RED VACANT [4] (nobody, no patients); BLUE TEAM [2]: BLUE PRACTITIONER [5]; GOLD
// TEAM [3] (not primary care): GOLD COUNSELOR [6] (inactivated); EMPTY TEAM [4]: none. Every
// position and staff assignment dates from 01/02/2020 (RED RESIDENT's from 07/01/2020).
#pragma once

#include <QString>
#include <QStringList>

#include "client/setup/position_setup.h"
#include "client/setup/staff_assignment.h"
#include "tests/client/setup/team_window.h"

namespace zepa::test {

class PositionSite : public TeamSite {
 public:
  PositionSite();

  // "&Positions" with `team` chosen in the picker; nullptr when no window stays open.
  setup::TfrmAssigned* Open(const QString& team);
  // Clicks the position in the window's list.
  void Choose(setup::TfrmAssigned& w, const QString& position);
  // The staff window of the position shown (mode 0 staff, 1 preceptor).
  setup::TfrmStaff* OpenStaff(setup::TfrmAssigned& w, int mode);

  // The entries of file 404.52 (staff) or 404.53 (preceptor) of the position as
  // "date^name^status^reason" (dates mm/dd/yyyy).
  QStringList Assignments(const QString& file, const QString& positionIEN);
  QStringList PositionHistory(const QString& positionIEN);
  bool OtherLockPosition(const QString& positionIEN, bool lock);
};

}  // namespace zepa::test
