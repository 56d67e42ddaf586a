/*
 * Maps a broker error to one sentence by testing from the most specific sign to the most general:
 * the sign-on code, then a lost connection, then single codes. An unknown code gives an empty
 * text, which ExceptionHandler takes as nothing to add.
 */
#include "client/mainwin/main/broker_explanation.h"

#include "client/broker/broker_error.h"

namespace zepa::mainwin {

QString PlainExplanation(const EBrokerError& error, const QString& server, int port,
                         const QString& signonText) {
  const QString at = server + QLatin1Char(':') + QString::number(port);
  const int code = error.ErrorCode();
  if (code == broker::kSignonFailedCode)
    return signonText.isEmpty() ? QStringLiteral("You were not signed on.")
                                : QStringLiteral("You were not signed on: ") + signonText;
  // The text is tested beside the code range, so a loss reported under another code is still
  // recognised. The range ends at 10058, which leaves 10060 and 10061 to the switch.
  if (error.FunctionText() == QLatin1String("connection lost") || (code >= 10050 && code <= 10058))
    return QStringLiteral("The connection to the server at %1 was lost.").arg(at);
  switch (code) {
    case 10061:
      return QStringLiteral("The server at %1 refused the connection.").arg(at);
    case 10060:
    case broker::kInterruptedCode:
      return QStringLiteral("The server at %1 did not answer in time.").arg(at);
    case 10064:
    case 10065:
      return QStringLiteral("The server at %1 cannot be reached.").arg(at);
    case 11001:
    case 11002:
    case 11003:
    case 11004:
      // Only the name is at fault here, so the port is left out.
      return QStringLiteral("The server name %1 could not be found.").arg(server);
    default:
      return {};
  }
}

}  // namespace zepa::mainwin
