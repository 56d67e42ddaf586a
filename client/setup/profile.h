// TProfile: the record the setup windows hand each other. The team window fills the team's
// entry number and name; the position window adds the position and what the staff windows need.
#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

namespace zepa::setup {

struct TProfile {
  QString PositionIEN;  // "+1" while a new position is not filed; empty when none
  QString TeamIEN;      // "+1" while a new team is not filed; empty when none
  QString PositionName;
  QPointer<QWidget> CallerWindow;  // the window that opened this one; none from the main window
  QString TeamName;
  QString UserClass;  // internal value "^" name, or "-1" when the site uses no user classes
  QString PositionPrimaryCare;
  quint8 StaffMode = 0;  // 0 staff assignment, 1 preceptor assignment
  bool StaffRequired = false;
  quint8 CanDelete = 0;
  bool PreceptorRequired = false;
  bool TeamPrimaryCare = false;

  static constexpr int kIENLength = 10;
  static constexpr int kNameLength = 30;

  // True for the number of an entry the server holds: digits only ("+1" and "" are not).
  static bool Filed(const QString& ien) {
    if (ien.isEmpty()) return false;
    for (QChar c : ien)
      if (!c.isDigit()) return false;
    return true;
  }
  // True for the mark of an entry that is being made and not yet filed.
  static bool New(const QString& ien) { return ien == QLatin1String("+1"); }
};

}  // namespace zepa::setup
