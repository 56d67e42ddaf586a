/*
 * Asks the proxies one after another until one gives an answer that is not a failure, then acts on
 * its code: 0 signs on with the token, 1 offers to map the account. An agreed token waits in
 * process-wide storage until MapPendingToken, called after a sign-on with codes, takes it out and
 * sends it. Inside TrySingleSignOn, failures of single proxies are gathered as texts, while a
 * refused token arrives as an exception and ends the attempt.
 */
#include "client/broker/sso/single_signon.h"

#include <memory>

#include "client/broker/broker.h"
#include "client/broker/config/resolve_address.h"
#include "client/broker/piece.h"
#include "client/broker/remote_call.h"
#include "client/broker/signon/signon_message.h"
#include "client/broker/sso/auth_proxy.h"
#include "client/broker/sso/confirm_mapping.h"
#include "client/broker/sso/proxy_asking.h"
#include "client/broker/sso/timer_form.h"
#include "client/ui/dialogs.h"

namespace zepa::broker::sso {
namespace {

int timeLimitMs = 10000;

// Piece 1 of an answer as a whole number; an answer without one counts as a failure.
int AnswerCode(const QString& answer) {
  // "1^^T^A" gives 1; an empty answer, left when no proxy returned one, gives -1.
  bool ok = false;
  int code = Piece(answer, 1).trimmed().toInt(&ok);
  return ok ? code : -1;
}

// The message of a proxy's failure answer: the text after its numeric code.
QString AnswerMessage(const QString& answer) {
  bool numbered = false;
  Piece(answer, 1).trimmed().toInt(&numbered);
  // Later carets belong to the message: "-1^a^b" gives "a^b". Text without a leading number, such
  // as an exception's message, is kept whole.
  return numbered && answer.contains(QLatin1Char('^')) ? answer.section(QLatin1Char('^'), 1)
                                                       : answer;
}

// Asks one proxy, with the countdown window unless the broker keeps quiet.
QString AskProxy(TRPCBroker& broker, const QString& machine, const QString& address) {
  // The preset has the form of a failure answer, so an asking that ends without a reply goes
  // through the same code check and error list as a real refusal.
  ProxyAsking asking(std::make_shared<TAPi>(machine, address, broker.ListenerPort()),
                     QStringLiteral("-1^Unable to get response from AuthenicationProxy Server ") +
                         machine + QStringLiteral(" before timeout."));
  if (broker.ShowErrorMsgs() == semQuiet) {
    asking.wait(std::chrono::milliseconds(timeLimitMs));
  } else {
    TfrmTimer timer(machine, timeLimitMs);
    // The asking is already running, but its signal is queued, so it is delivered only once Exec
    // runs the event loop and cannot be missed here.
    QObject::connect(&asking, &ProxyAsking::answered, &timer, &TfrmTimer::asked);
    ui::Exec(timer);
  }
  return asking.take();
}

// Returns only when both calls were accepted; a refusal leaves as an exception, so the caller may
// count a plain return as signed on.
void SignOnWithToken(TRPCBroker& broker, const QString& token) {
  broker.setClearParameters(true);
  broker.setClearResults(true);
  QStringList setup;
  try {
    setup = CallLines(broker, QStringLiteral("XUES SIGNON SETUP"), {token});
  } catch (const EBrokerError& e) {
    throw EAuthProxyException((QStringLiteral("Error authenticating with token to Orvik server ") +
                               broker.Server() + QStringLiteral(" at port ") +
                               QString::number(broker.ListenerPort()) + QStringLiteral(" - ") +
                               e.Message())
                                  .toStdString());
  }
  // value() gives an empty string past the end, so a reply of fewer than three lines is refused
  // here as well.
  if (setup.value(2).isEmpty())
    throw EAuthProxyException("Signon Setup via Proxy failed - token not accepted");
  QStringList details = CallLines(broker, QStringLiteral("XUES GET SIGNON DETAILS"));
  QString line0 = details.value(0);
  if (line0.isEmpty() || line0 == QLatin1String("0"))
    throw EAuthProxyException((QStringLiteral("Signon Setup via Proxy to system ") +
                               broker.Server() + QStringLiteral(" failed - ") + details.value(3) +
                               QStringLiteral(" - Error establishing environment"))
                                  .toStdString());
}

}  // namespace

int ProxyTimeLimitMs() {
  return timeLimitMs;
}

void SetProxyTimeLimitMs(int ms) {
  timeLimitMs = ms;
}

QString& PendingMappingToken() {
  static QString token;
  return token;
}

bool TrySingleSignOn(TRPCBroker& broker, const QStringList& setup) {
  const bool quiet = broker.ShowErrorMsgs() == semQuiet;
  QStringList errors;
  bool signedOn = false;
  try {
    const QString address = ResolveAddress(broker.Server());
    QString answer;
    // With six lines or fewer no proxy is asked, the answer stays empty and the result is false.
    for (qsizetype i = 6; i < setup.size(); ++i) {
      try {
        answer = AskProxy(broker, setup[i], address);
        if (AnswerCode(answer) >= 0) {
          // One usable answer outweighs earlier failures; left in the list, they would be shown
          // below in place of the introduction.
          errors.clear();
          break;
        }
        errors << answer;
      } catch (const std::exception& e) {
        // The answer still holds an earlier proxy's failure or nothing, since a code of 0 or more
        // would have ended the loop.
        errors << QString::fromStdString(e.what());
      }
    }
    switch (AnswerCode(answer)) {
      case 0:
        SignOnWithToken(broker, Piece(answer, 3));
        signedOn = true;
        break;
      case 1:
        // NO (or no question at all) leaves no token to map.
        PendingMappingToken().clear();
        if (!quiet) {
          TfrmConfirmMapping confirm(Piece(answer, 4));
          if (ui::Exec(confirm) == QDialog::Accepted) PendingMappingToken() = Piece(answer, 3);
        }
        break;
      default:
        break;
    }
  } catch (const std::exception& e) {
    signedOn = false;
    if (!quiet)
      ui::MessageDlg(ui::MsgKind::Error,
                     QStringLiteral("Error Encountered during ESSO Signon: ") +
                         QString::fromStdString(e.what()),
                     ui::Button::Ok);
  }
  if (!errors.isEmpty()) {
    QString text = QStringLiteral("Unable to Login via ESSO  ");
    // Each answer's message, without the failure code before it ("-1^").
    for (const QString& e : errors) text += AnswerMessage(e) + QStringLiteral("    ");
    ui::ShowMessage(text);
  } else if (signedOn) {
    // This call is outside the try block, so its failure reaches the caller even though the token
    // was accepted.
    TfrmSignonMsg message(CallLines(broker, QStringLiteral("XUS INTRO MSG")));
    ui::Exec(message);
  }
  return signedOn;
}

void MapPendingToken(TRPCBroker& broker) {
  QString token;
  // The swap empties the shared token before the call, so no way out of this function leaves it to
  // be sent again.
  token.swap(PendingMappingToken());
  if (token.isEmpty()) return;
  QStringList reply;
  try {
    reply = CallLines(broker, QStringLiteral("XUES TOKEN"), {token});
  } catch (const EBrokerError& e) {
    // A failed call takes the shape of a refusal, "0" and then the reason, so one branch below
    // reports both.
    reply = QStringList{QStringLiteral("0"), e.Message()};
  }
  // An empty reply needs its own test: its value(0) is an empty string, which differs from "0" and
  // would pass as success.
  if (reply.value(0) != QLatin1String("0") && !reply.isEmpty())
    ui::MessageDlg(ui::MsgKind::Information,
                   QStringLiteral("Your NT account has been mapped to your Orvik account - you "
                                  "will not be prompted for Orvik signon information for this "
                                  "system in the future"),
                   ui::Button::Ok);
  else
    ui::MessageDlg(ui::MsgKind::Error,
                   QStringLiteral("Could not map NT account to Orvik account - ") + reply.value(1),
                   ui::Button::Ok);
}

}  // namespace zepa::broker::sso
