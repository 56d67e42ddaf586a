/*
 * Opens the waiting list as a child window of the main window and puts its command on the Patient
 * menu. An open list is raised again; otherwise memory is checked and the entries are read before
 * a window is built, so a server without a list leads to a message and no window.
 */
#include "client/patient/waiting_list_command.h"

#include <QComboBox>
#include <QMdiSubWindow>
#include <QMenu>

#include <memory>

#include "client/mainwin/main/exception_handler.h"
#include "client/mainwin/main/main_window.h"
#include "client/mainwin/main/memory_check.h"
#include "client/patient/waiting_list_window.h"
#include "client/session/waiting_list.h"

namespace zepa::patient {

TfrmWaitingList* OpenWaitingList(mainwin::TfrmMain& main) {
  if (auto* open = main.RaiseChildWindow<TfrmWaitingList>()) return open;
  if (!mainwin::EnoughMemory())
    throw mainwin::EInsufficientMemory(
        QStringLiteral("Insufficient memory to open Waiting List form"));
  std::optional<QVector<session::WaitingEntry>> entries = session::ReadWaitingList(main.Broker());
  if (!entries) {
    SayNoWaitingList();
    return nullptr;
  }
  // Owned here until it is shown, so that a failed read leaves nothing behind.
  auto window = std::make_unique<TfrmWaitingList>(main, std::move(*entries));
  // From here the pointer is no longer owned by this function; closing the sub-window deletes it.
  TfrmWaitingList* shown = window.release();
  QMdiSubWindow* sub = main.AddChildWindow(shown);
  sub->setAttribute(Qt::WA_DeleteOnClose);
  // Each side is limited on its own: an area of 900 by 700 gives 900 by 520.
  sub->resize(QSize(1060, 520).boundedTo(main.ChildAreaSize()));
  sub->move(0, 0);
  main.ActivateChildWindow(sub);
  shown->cboInstitution->setFocus();
  return shown;
}

void InstallWaitingList(mainwin::TfrmMain& main) {
  // After "Multiple &Reassignments", before the separator above "Show All Team Assignments".
  main.AddMenuCommand(mainwin::MainMenu::Patient, "WaitingList1",
                      QStringLiteral("Waiting &List..."), TfrmWaitingList::kHelpContext,
                      [&main] { OpenWaitingList(main); });
}

}  // namespace zepa::patient
