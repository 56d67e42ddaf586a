// zepa-rpc: connects to a broker listener, signs on with access and verify codes or through this
// machine's single sign-on proxy, optionally opens a context, runs one remote procedure and
// prints its result lines.
#include <QCoreApplication>
#include <QString>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "client/broker/broker.h"
#include "client/broker/broker_ui.h"
#include "client/broker/config/resolve_address.h"
#include "client/broker/remote_call.h"
#include "client/broker/signon.h"
#include "client/broker/sso/auth_proxy.h"
#include "client/broker/wire_text.h"
#include "common/help_or_version.h"

namespace {

const char kUsage[] =
    "usage: zepa-rpc --server HOST --port N [--single-sign-on] [--access A --verify V]\n"
    "                [--division STATION] [--context NAME] [--version TEXT] PROCEDURE\n"
    "                [--lit TEXT] [--ref TEXT] [--list [--item SUBSCRIPT VALUE]...]...\n"
    "       zepa-rpc --help | --version\n"
    "Parameters go in the order given; --item adds an entry to the last --list.\n"
    "--division signs on to that division, for users who work in several.\n"
    "--single-sign-on signs on without codes through this machine's proxy; the codes, given\n"
    "once, map this account to their user.\n"
    "The codes may come from ZEPA_ACCESS and ZEPA_VERIFY instead, which keeps them out of the\n"
    "process list.\n";

struct Parameter {
  TParamType kind;
  QString value;
  std::vector<std::pair<QString, QString>> items;
};

struct Request {
  QString server, access, verify, division, context, version = QStringLiteral("0"), procedure;
  int port = 0;
  bool singleSignOn = false;
  std::vector<Parameter> params;
};

// Arguments are taken byte for byte, as the bytes the wire carries.
QString Arg(const char* text) {
  return zepa::broker::FromWire(text);
}

// Overwrites a code on the command line once it has been read, so the process list does not
// show it.
void Scrub(char* text) {
  std::memset(text, 'x', std::strlen(text));
}

std::optional<Request> Parse(int argc, char** argv) {
  Request r;
  bool haveAccess = false, haveVerify = false;
  for (int i = 1; i < argc; ++i) {
    const char* a = argv[i];
    auto value = [&]() -> char* { return i + 1 < argc ? argv[++i] : nullptr; };
    auto option = [&](const char* name) { return std::strcmp(a, name) == 0; };
    if (option("--single-sign-on") && r.procedure.isEmpty()) {
      r.singleSignOn = true;
    } else if (option("--server") || option("--port") || option("--access") || option("--verify") ||
               option("--division") || option("--context") || option("--version")) {
      char* v = value();
      if (!v) return std::nullopt;
      if (option("--server")) {
        r.server = Arg(v);
      } else if (option("--port")) {
        bool ok = false;
        r.port = Arg(v).toInt(&ok);
        if (!ok || r.port < 1 || r.port > 65535) return std::nullopt;
      } else if (option("--access")) {
        r.access = Arg(v);
        haveAccess = true;
        Scrub(v);
      } else if (option("--verify")) {
        r.verify = Arg(v);
        haveVerify = true;
        Scrub(v);
      } else if (option("--division")) {
        r.division = Arg(v);
      } else if (option("--context")) {
        r.context = Arg(v);
      } else {
        r.version = Arg(v);
      }
    } else if (r.procedure.isEmpty()) {
      if (a[0] == '-' || !*a) return std::nullopt;
      r.procedure = Arg(a);
    } else if (option("--lit") || option("--ref")) {
      char* v = value();
      if (!v) return std::nullopt;
      r.params.push_back(
          {option("--lit") ? TParamType::literal : TParamType::reference, Arg(v), {}});
    } else if (option("--list")) {
      r.params.push_back({TParamType::list, {}, {}});
    } else if (option("--item")) {
      if (r.params.empty() || r.params.back().kind != TParamType::list || i + 2 >= argc)
        return std::nullopt;
      QString sub = Arg(argv[++i]);
      r.params.back().items.emplace_back(sub, Arg(argv[++i]));
    } else {
      return std::nullopt;
    }
  }
  if (!haveAccess && qEnvironmentVariableIsSet("ZEPA_ACCESS")) {
    r.access = qEnvironmentVariable("ZEPA_ACCESS");
    haveAccess = true;
  }
  if (!haveVerify && qEnvironmentVariableIsSet("ZEPA_VERIFY")) {
    r.verify = qEnvironmentVariable("ZEPA_VERIFY");
    haveVerify = true;
  }
  const bool codes = haveAccess && haveVerify;
  if (r.server.isEmpty() || !r.port || haveAccess != haveVerify || (!codes && !r.singleSignOn) ||
      r.procedure.isEmpty())
    return std::nullopt;
  return r;
}

// Result lines go out as the bytes they came as; a message that names a character the wire
// cannot carry goes out in UTF-8.
void PrintLine(std::FILE* to, const QString& text) {
  std::optional<std::string> wire = zepa::broker::WireBytes(text);
  std::string bytes = wire ? std::move(*wire) : text.toStdString();
  std::fwrite(bytes.data(), 1, bytes.size(), to);
  std::fputc('\n', to);
}

// Signs on with a token of the proxy in place of the sign-on with the window.
bool SignOnWithToken(TRPCBroker& broker, const QString& token, const QString& division) {
  if (zepa::broker::CallLines(broker, QStringLiteral("XUES SIGNON SETUP"), {token})
          .value(2)
          .isEmpty()) {
    broker.LogIn().ErrorText = QStringLiteral("The proxy's token was not accepted.");
    return false;
  }
  zepa::broker::ReadUserInfo(broker);
  if (!division.isEmpty() && !zepa::broker::SetDivision(broker, division)) {
    broker.LogIn().ErrorText = QStringLiteral("Invalid Division");
    return false;
  }
  return true;
}

// The proxy's answer for this machine's account on the server: "0^^TOKEN^ACCOUNT" (a sign-on
// token), "1^^TOKEN^ACCOUNT" (no user mapped to the account yet: the token maps it once signed
// on with codes) or "-n^REASON". Empty, with the reason printed, when there is nothing to sign
// on with.
QString AskProxy(const Request& r) {
  namespace sso = zepa::broker::sso;
  QString answer;
  try {
    answer = sso::TAPi(sso::ComputerName(), zepa::broker::ResolveAddress(r.server), r.port).Ask();
  } catch (const sso::ProxyError& e) {
    PrintLine(stderr, QStringLiteral("zepa-rpc: ") + QString::fromStdString(e.what()));
    return {};
  }
  const QString code = answer.section(QLatin1Char('^'), 0, 0);
  const bool codes = !r.access.isEmpty() || !r.verify.isEmpty();
  if (code == QLatin1String("1") && !codes) {
    PrintLine(stderr, QStringLiteral("zepa-rpc: no server user is mapped to %1; sign on once with "
                                     "--access and --verify as well to map it")
                          .arg(answer.section(QLatin1Char('^'), 3, 3)));
    return {};
  }
  if (code != QLatin1String("0") && code != QLatin1String("1")) {
    PrintLine(stderr, QStringLiteral("zepa-rpc: the proxy answered: ") + answer);
    return {};
  }
  return answer;
}

int Run(const Request& r) {
  TRPCBroker broker;
  broker.setServer(r.server);
  broker.setListenerPort(r.port);
  broker.setKernelLogIn(false);
  broker.setPresetCodes(r.access + QLatin1Char(';') + r.verify);
  broker.LogIn().Division = r.division;
  QString mappingToken;
  if (r.singleSignOn) {
    const QString answer = AskProxy(r);
    if (answer.isEmpty()) return 2;
    const QString token = answer.section(QLatin1Char('^'), 2, 2);
    if (answer.startsWith(QLatin1String("0^"))) {
      broker.setPresetCodes({});
      broker.setKernelLogIn(true);
      BrokerUi().windowSignOn = [token, division = r.division](TRPCBroker& b) {
        return SignOnWithToken(b, token, division);
      };
    } else {
      mappingToken = token;
    }
  }
  try {
    broker.setConnected(true);
    if (!mappingToken.isEmpty()) {
      QStringList mapped =
          zepa::broker::CallLines(broker, QStringLiteral("XUES TOKEN"), {mappingToken});
      if (mapped.value(0) != QLatin1String("1")) {
        PrintLine(stderr,
                  QStringLiteral("zepa-rpc: this account could not be mapped: ") + mapped.value(1));
        return 2;
      }
    }
    if (!r.context.isEmpty() && !broker.CreateContext(r.context)) {
      PrintLine(
          stderr,
          QStringLiteral("zepa-rpc: the server did not open the context \"%1\"").arg(r.context));
      return 2;
    }
    broker.setRemoteProcedure(r.procedure);
    broker.setRpcVersion(r.version);
    for (size_t i = 0; i < r.params.size(); ++i) {
      const Parameter& p = r.params[i];
      TParamRecord& record = broker.Param()[int(i)];
      record.setKind(p.kind);
      record.setValue(p.value);
      for (const auto& [sub, value] : p.items) record.Mult().setItem(sub, value);
    }
    broker.Call();
  } catch (const EBrokerError&) {
    PrintLine(stderr, broker.RPCBErrMsg());
    return 2;
  }
  for (const QString& line : broker.Results()) PrintLine(stdout, line);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (auto answered = zepa::AnswerHelpOrVersion(argc, argv, "zepa-rpc", kUsage)) return *answered;
  for (int i = 1; i < argc; ++i)
    if (!std::strcmp(argv[i], "--help") || !std::strcmp(argv[i], "-h")) {
      std::fputs(kUsage, stdout);
      return 0;
    }
  std::optional<Request> request = Parse(argc, argv);
  if (!request) {
    std::fputs(kUsage, stderr);
    return 1;
  }
  QCoreApplication app(argc, argv);
  return Run(*request);
}
