#include "client/patient/waiting_list_command.h"

#include <QAction>
#include <QComboBox>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>

#include <memory>

#include "client/mainwin/main/exception_handler.h"
#include "client/mainwin/main/main_window.h"
#include "client/mainwin/main/memory_check.h"
#include "client/patient/waiting_list_window.h"
#include "client/session/waiting_list.h"

namespace zepa::patient {

TfrmWaitingList* OpenWaitingList(core::TfrmMain& main) {
  if (auto* open = main.mdiArea->findChild<TfrmWaitingList*>()) {
    if (auto* sub = qobject_cast<QMdiSubWindow*>(open->parentWidget()))
      main.mdiArea->setActiveSubWindow(sub);
    return open;
  }
  if (!core::EnoughMemory())
    throw core::EInsufficientMemory(
        QStringLiteral("Insufficient memory to open Waiting List form"));
  std::optional<QVector<core::WaitingEntry>> entries = core::ReadWaitingList(main.Broker());
  if (!entries) {
    SayNoWaitingList();
    return nullptr;
  }
  // Owned here until it is shown, so that a failed read leaves nothing behind.
  auto window = std::make_unique<TfrmWaitingList>(main, std::move(*entries));
  TfrmWaitingList* shown = window.release();
  QMdiSubWindow* sub = main.AddChildWindow(shown);
  sub->setAttribute(Qt::WA_DeleteOnClose);
  sub->resize(QSize(1060, 520).boundedTo(main.mdiArea->viewport()->size()));
  sub->move(0, 0);
  main.mdiArea->setActiveSubWindow(sub);
  shown->cboInstitution->setFocus();
  return shown;
}

void InstallWaitingList(core::TfrmMain& main) {
  auto* action = new QAction(QStringLiteral("Waiting &List..."), main.mnuPatient);
  action->setObjectName(QStringLiteral("WaitingList1"));
  action->setProperty("helpContext", TfrmWaitingList::kHelpContext);
  // After "Multiple &Reassignments", before the separator above "Show All Team Assignments".
  const QList<QAction*> items = main.mnuPatient->actions();
  const qsizetype at = items.indexOf(main.ShowAllTeams);
  main.mnuPatient->insertAction(at > 0 ? items[at - 1] : main.ShowAllTeams, action);
  QObject::connect(action, &QAction::triggered, &main,
                   [&main] { core::RunGuarded([&main] { OpenWaitingList(main); }); });
}

}  // namespace zepa::patient
