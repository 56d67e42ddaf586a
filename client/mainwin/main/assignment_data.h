// The target of a multiple assignment: the team, and the position when one was picked.
#pragma once

#include <QString>

namespace zepa::mainwin {

struct TAssignmentData {
  QString TeamName;      // 50 characters
  QString TeamIEN;       // 20
  QString PositionName;  // 50
  QString PositionIEN;   // 20

  void SetTeam(const QString& name, const QString& ien) {
    TeamName = name.left(50);
    TeamIEN = ien.left(20);
  }
  void SetPosition(const QString& name, const QString& ien) {
    PositionName = name.left(50);
    PositionIEN = ien.left(20);
  }
};

}  // namespace zepa::mainwin
