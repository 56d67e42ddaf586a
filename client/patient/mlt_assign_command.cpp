/*
 * Turns a menu choice into an open multiple assignment window. The user picks a team and, in
 * position mode, one of its positions; a pick that yields nothing ends the run before a window
 * exists. The target then goes into the main window's AssignmentData, and a new TfrmMltAssign gets
 * its target, primary-care setting and help topic before it is framed, shown and started.
 */
#include "client/patient/mlt_assign_command.h"

#include <QMdiSubWindow>
#include <QPointer>

#include "client/datadict/gui/lookup.h"
#include "client/datadict/iens.h"
#include "client/mainwin/helpers/server_helpers.h"
#include "client/mainwin/main/main_window.h"
#include "client/mainwin/main/pickers.h"
#include "client/patient/mlt_assign.h"
#include "common/dd_numbers.h"

namespace zepa::patient {
namespace {

// The entry the picker chose; empty when none.
QString Picked(TFMLookUp& picker) {
  bool isNew = false;
  if (!picker.Execute(isNew)) return {};
  const QString ien = picker.SelectedIEN;
  // The picker can finish with "-1" or "0" as the entry number; both count as no pick, so callers
  // test only for an empty string.
  return ien == QLatin1String("-1") || ien == QLatin1String("0") ? QString() : ien;
}

// "1" in `piece` of the target's zero node allows a primary-care assignment.
bool PrimaryCareAllowed(mainwin::TfrmMain& main, const QString& node, int piece) {
  return datadict::Piece(mainwin::GlobalNode(main.Broker(), node), piece) == QLatin1String("1");
}

// For entry 12 this gives "^SCTM(", the file number, then ",12,0)": the node whose pieces the
// callers read.
QString ZeroNode(const char* file, const QString& ien) {
  return QStringLiteral("^SCTM(") + QLatin1String(file) + QLatin1Char(',') + ien +
         QStringLiteral(",0)");
}

}  // namespace

TfrmMltAssign* OpenMultipleAssignment(mainwin::TfrmMain& main, bool positionMode) {
  mainwin::TMainPickers& pickers = main.Pickers();
  pickers.PrepareTeamPicker(positionMode ? QStringLiteral("Select Team to Assign to")
                                         : QStringLiteral("Select Team to Assign to:"),
                            false, mainwin::TeamScreenRule::Always);
  const QString team = Picked(*pickers.FMLookUp1);
  if (team.isEmpty()) return nullptr;
  const QString teamName = datadict::Piece(
      mainwin::GlobalNode(main.Broker(), ZeroNode(dd_numbers::team::kFile, team)), 1);
  if (!pickers.ConfirmClosedTeam(team)) return nullptr;
  QString position, positionName;
  if (positionMode) {
    pickers.PreparePositionPicker(team, teamName);
    position = Picked(*pickers.lkpPosition);
    if (position.isEmpty()) return nullptr;
    positionName = datadict::Piece(
        mainwin::GlobalNode(main.Broker(), ZeroNode(dd_numbers::team_position::kFile, position)),
        1);
  }
  // Stored only after the last question, so a cancelled pick leaves the former target in place. In
  // team mode the position and its name are empty, which clears those of an earlier run.
  main.AssignmentData.SetTeam(teamName, team);
  main.AssignmentData.SetPosition(positionName, position);

  auto* window = new TfrmMltAssign;
  // The frame frees the window when it closes, which can happen inside the start routine; the
  // guarded pointer then reads as null instead of dangling.
  QPointer<TfrmMltAssign> alive = window;
  window->SetTarget(main.AssignmentData,
                    positionMode ? TfrmMltAssign::PositionMode : TfrmMltAssign::TeamMode);
  const bool allowed =
      positionMode
          ? PrimaryCareAllowed(main, ZeroNode(dd_numbers::team_position::kFile, position), 4)
          : PrimaryCareAllowed(main, ZeroNode(dd_numbers::team::kFile, team), 5);
  window->SetPrimaryCare(allowed, main.PrimaryCareDefault());
  window->SetHelpContext(positionMode ? TfrmMltAssign::kPositionHelpContext
                                      : TfrmMltAssign::kTeamHelpContext);
  QMdiSubWindow* sub = main.AddChildWindow(window);
  sub->setAttribute(Qt::WA_DeleteOnClose);
  sub->setWindowFlags(sub->windowFlags() & ~Qt::WindowMinMaxButtonsHint);
  sub->adjustSize();
  sub->move(0, 0);
  sub->show();
  main.ActivateChildWindow(sub);
  if (!(positionMode ? window->PositionStart() : window->TeamStart())) return nullptr;
  return alive;
}

void InstallMultipleAssignment(mainwin::TfrmMain& main) {
  main.MultipleAssignmentCommand = [&main](bool positionMode) {
    OpenMultipleAssignment(main, positionMode);
  };
}

}  // namespace zepa::patient
