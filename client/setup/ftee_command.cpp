/*
 * Leads from a menu command to an FTEE window among the main window's child windows.
 * OpenDirectPCFtee checks the memory, lets the user pick a team and reads its name and position
 * lines from the server; ShowDirectPCFtee builds the window from lines already read.
 * InstallFteeAndParameters must run before the two menu commands can open these windows.
 */
#include "client/setup/ftee_command.h"

#include <QCoreApplication>
#include <QMdiSubWindow>

#include "client/broker/broker.h"
#include "client/datadict/gui/lookup.h"
#include "client/datadict/iens.h"
#include "client/mainwin/helpers/server_helpers.h"
#include "client/mainwin/main/main_window.h"
#include "client/mainwin/main/memory_check.h"
#include "client/mainwin/main/pickers.h"
#include "client/setup/ftee_window.h"
#include "client/setup/parameters_window.h"
#include "client/ui/dialogs.h"

namespace zepa::setup {

TfrmPCFtee* OpenDirectPCFtee(mainwin::TfrmMain& main) {
  if (!mainwin::EnoughMemory())
    throw mainwin::EInsufficientMemory(
        QStringLiteral("Insufficient memory to open Team Setup form"));
  main.Pickers().PrepareTeamPicker(QStringLiteral("Select Team"), false,
                                   mainwin::TeamScreenRule::Always);
  bool isNew = false;
  TFMLookUp& picker = *main.Pickers().FMLookUp1;
  if (!picker.Execute(isNew)) return nullptr;
  const QString team = picker.SelectedIEN;
  TRPCBroker& broker = main.Broker();
  // The name is the first piece of the team's zero node. It is fetched before the parameters below
  // are filled in, as both requests use the same broker.
  const QString name = datadict::Piece(
      mainwin::GlobalNode(broker, QStringLiteral("^SCTM(404.51,") + team + QStringLiteral(",0)")),
      1);
  broker.Param().Clear();
  TParamRecord& p = broker.Param()[0];
  p.setKind(TParamType::literal);
  p.setValue(team);
  broker.setRemoteProcedure(QStringLiteral("SC FTEE BUILD LIST"));
  broker.Call();
  const QStringList lines = broker.Results();
  if (lines.size() < 2) {
    ui::MessageDlg(ui::MsgKind::Information,
                   QStringLiteral("No Primary Care Positions for this team"), ui::Button::Ok);
    return nullptr;
  }
  return ShowDirectPCFtee(main, lines, name);
}

TfrmPCFtee* ShowDirectPCFtee(mainwin::TfrmMain& main, const QStringList& lines,
                             const QString& teamName) {
  // The window keeps its own copy of the lines, whatever the broker carries afterwards.
  auto* window = new TfrmPCFtee(main.Broker(), lines);
  window->SetHeaderSection(1, teamName);
  QCoreApplication::processEvents();
  // A child window like the others, so that logging off or closing the program closes it too.
  const QSize size = window->size();
  QMdiSubWindow* sub = main.AddChildWindow(window);
  sub->setAttribute(Qt::WA_DeleteOnClose);
  // The frame's share is added, so that the content keeps the size it had before. With a content
  // of 460 by 320 and a frame taking 8 by 30, the subwindow becomes 468 by 350.
  sub->resize(size + sub->size() - sub->contentsRect().size());
  return window;
}

void InstallFteeAndParameters(mainwin::TfrmMain& main) {
  main.DirectPCFTEECommand = [&main] { OpenDirectPCFtee(main); };
  main.ZEPAParametersCommand = [&main] { OpenParameters(main.Broker(), &main); };
}

}  // namespace zepa::setup
