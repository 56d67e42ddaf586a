#include "client/mainwin/limits/wait_list_entry.h"

#include "client/broker/broker.h"
#include "client/session/piece_of.h"
#include "client/session/sc_params.h"
#include "client/session/shell.h"
#include "client/ui/dialogs.h"

namespace zepa::mainwin {

void WaitListEntry(const QString& dfn, const QString& team, const QString& position,
                   const QString& comment) {
  TRPCBroker& broker = session::Broker();
  broker.setClearParameters(true);
  broker.setRemoteProcedure(QStringLiteral("SCMC WAIT LIST ENTRY"));
  session::ScList(broker)
      .Set(QStringLiteral("TEAM"), team)
      .Set(QStringLiteral("POSITION"), position)
      .Set(QStringLiteral("DFN"), dfn)
      .Set(QStringLiteral("COMMENT"), comment);
  broker.Call();
  // The server answers "1^entry" when it filed the entry and "0^reason" when it refused it;
  // a refusal must not read as success.
  const QString answer = broker.Results().value(0);
  if (session::PieceOf(answer, QStringLiteral("^"), 1) == QLatin1String("0")) {
    // The status line clears itself; the box makes sure the user saw the refusal.
    const QString refusal = (QStringLiteral("Not placed on Waiting List. ") +
                             session::PieceOf(answer, QStringLiteral("^"), 2))
                                .trimmed();
    session::StatusMessage(refusal, true);
    ui::MessageDlg(ui::MsgKind::Warning, refusal, ui::Button::Ok);
    return;
  }
  session::StatusMessage(QStringLiteral("Placed on Waiting List"), false);
  session::RefreshPatientTeams();
}

}  // namespace zepa::mainwin
