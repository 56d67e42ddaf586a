/*
 * Drives the position and staff windows through the main window's actions and widgets, and reads
 * back what the server holds. The constructor installs the position commands, which Open needs to
 * trigger the menu action; Choose and OpenStaff then work on the window Open returned. Assignments
 * and PositionHistory turn server entries into caret-joined text for comparison, and
 * OtherLockPosition competes for a position's lock from the second session.
 */
#include "tests/client/setup/position_window.h"

#include <QListWidget>
#include <QMdiArea>
#include <QPushButton>
#include <QtTest>

#include "client/mainwin/helpers/server_helpers.h"
#include "client/mainwin/main/main_window.h"
#include "client/session/fm_dates.h"
#include "client/setup/position_setup_command.h"
#include "tests/support/qt/main_part.h"

namespace zepa::test {

PositionSite::PositionSite() {
  setup::InstallPositionSetup(main());
}

setup::TfrmAssigned* PositionSite::Open(const QString& team) {
  // Registered before the trigger below, because the picker is answered while the action runs.
  dialogs().onDialog("TfrmLookUp", [this, team](QDialog& d) {
    auto* list = d.findChild<QListWidget*>("lstPick");
    int row = -1;
    for (int i = 0; i < list->count(); ++i)
      if (list->item(i)->text().trimmed() == team) row = i;
    if (row < 0) {
      d.reject();
      return;
    }
    list->setCurrentRow(row);
    d.findChild<QPushButton*>("OKBtn")->click();
  });
  if (!test::MainPart<QAction>(main(), "PositionAssignments1")->isEnabled()) return nullptr;
  test::MainPart<QAction>(main(), "PositionAssignments1")->trigger();
  // Runs pending deletions now, so a window that closed itself while opening is not found below.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  return main().FindChildWindow<setup::TfrmAssigned>();
}

void PositionSite::Choose(setup::TfrmAssigned& w, const QString& position) {
  auto* list = Child<QListWidget>(w, "lstPositions");
  const QList<QListWidgetItem*> found = list->findItems(position, Qt::MatchExactly);
  if (found.isEmpty()) qFatal("no position %s", qPrintable(position));
  list->setCurrentItem(found.first());
  // Selecting by code does not emit itemClicked, so the click is signalled by hand.
  emit list->itemClicked(found.first());
}

setup::TfrmStaff* PositionSite::OpenStaff(setup::TfrmAssigned& w, int mode) {
  w.OpenStaffWindow(mode);
  return main().FindChildWindow<setup::TfrmStaff>();
}

namespace {

QString ListedDate(const QString& external) {
  return session::FMDateToText(session::ExternalDateToFM(external));
}

}  // namespace

QStringList PositionSite::Assignments(const QString& file, const QString& positionIEN) {
  // The name is field .03 in 404.52 and .06 otherwise; piece 1 of each line is the date, pieces 2
  // to 4 name, status and reason.
  const bool staff = file == QLatin1String("404.52");
  QStringList out;
  for (const QString& line : Listed(file, {".02", staff ? ".03" : ".06", ".04", ".05"},
                                    "IF $P(^(0),U,1)=\"" + positionIEN + "\""))
    out << ListedDate(line.section('^', 1, 1)) + "^" + line.section('^', 2, 4);
  return out;
}

QStringList PositionSite::PositionHistory(const QString& positionIEN) {
  QStringList out;
  for (const QString& line :
       Listed("404.59", {".02", ".03", ".04"}, "IF $P(^(0),U,1)=\"" + positionIEN + "\""))
    out << ListedDate(line.section('^', 1, 1)) + "^" + line.section('^', 2, 3);
  return out;
}

bool PositionSite::OtherLockPosition(const QString& positionIEN, bool lock) {
  return mainwin::LockNode(other(), "^SCTM(404.57," + positionIEN + ")", lock ? "1" : "0", "0");
}

}  // namespace zepa::test
