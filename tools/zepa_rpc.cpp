// zepa-rpc: connects to a broker listener, signs on with access and verify codes or through this
// machine's single sign-on proxy, optionally opens a context, and runs one remote procedure, or
// every call of a script, in that one session, printing the result lines.
#include <QCoreApplication>
#include <QString>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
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
#include "tools/rpc/call_args.h"
#include "tools/rpc/output.h"
#include "tools/rpc/script.h"

namespace {

using zepa::rpc_tool::CallArgs;
using zepa::rpc_tool::Complain;
using zepa::rpc_tool::Output;

const char kUsage[] =
    "usage: zepa-rpc --server HOST --port N [--single-sign-on] [--access A --verify V]\n"
    "                [--division STATION] [--context NAME] [--version TEXT] [--json]\n"
    "                (PROCEDURE [--lit TEXT] [--ref TEXT] [--list [--item SUBSCRIPT VALUE]...]...\n"
    "                 | --script FILE)\n"
    "       zepa-rpc --help | --version\n"
    "Parameters go in the order given; --item adds an entry to the last --list.\n"
    "--division signs on to that division, for users who work in several.\n"
    "--single-sign-on signs on without codes through this machine's proxy; the codes, given\n"
    "once, map this account to their user.\n"
    "--script runs the calls of FILE (- for standard input), one a line, in one session;\n"
    "${N} in a line is line 0 of call N's result, ${-1} that of the call before, ${N^P} its\n"
    "P-th piece. --json prints each call's result lines as one JSON object a line.\n"
    "The codes may come from ZEPA_ACCESS and ZEPA_VERIFY instead, which keeps them out of the\n"
    "process list.\n"
    "Exit status: 0 done, 1 bad arguments or script, 2 a call failed, 3 output not written.\n";

struct Request {
  QString server, access, verify, division, context, version = QStringLiteral("0");
  int port = 0;
  bool json = false;
  bool singleSignOn = false;
  std::optional<std::string> script;  // the script's path, "-" for standard input
  CallArgs call;                      // without a script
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
  const std::vector<std::string> words(argv, argv + argc);
  for (size_t i = 1; i < words.size(); ++i) {
    const std::string& a = words[i];
    const bool last = i + 1 >= words.size();
    if (a == "--server" || a == "--port" || a == "--access" || a == "--verify" ||
        a == "--division" || a == "--context" || a == "--version" || a == "--script") {
      if (last) return std::nullopt;
      const QString v = Arg(words[++i].c_str());
      if (a == "--server") {
        r.server = v;
      } else if (a == "--port") {
        bool ok = false;
        r.port = v.toInt(&ok);
        if (!ok || r.port < 1 || r.port > 65535) return std::nullopt;
      } else if (a == "--access" || a == "--verify") {
        (a == "--access" ? r.access : r.verify) = v;
        (a == "--access" ? haveAccess : haveVerify) = true;
        Scrub(argv[i]);
      } else if (a == "--division") {
        r.division = v;
      } else if (a == "--context") {
        r.context = v;
      } else if (a == "--version") {
        r.version = v;
      } else {
        r.script = words[i];
      }
    } else if (a == "--json") {
      r.json = true;
    } else if (a == "--single-sign-on" && r.call.procedure.isEmpty()) {
      r.singleSignOn = true;
    } else if (r.call.procedure.isEmpty()) {
      if (a.empty() || a[0] == '-') return std::nullopt;
      r.call.procedure = Arg(a.c_str());
    } else if (!zepa::rpc_tool::TakeParameter(words, i, r.call)) {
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
      r.call.procedure.isEmpty() == !r.script)
    return std::nullopt;
  return r;
}

// The script's text, or nothing after saying why it could not be read.
std::optional<std::string> ReadScript(const std::string& path) {
  std::ostringstream text;
  if (path == "-") {
    text << std::cin.rdbuf();
    if (!std::cin.bad()) return text.str();
  } else if (std::ifstream file(path, std::ios::binary); file) {
    text << file.rdbuf();
    if (!file.bad()) return text.str();
  }
  Complain(
      QStringLiteral("zepa-rpc: cannot read the script %1: %2")
          .arg(QString::fromLocal8Bit(path.c_str()), QString::fromLocal8Bit(std::strerror(errno))));
  return std::nullopt;
}

// A script's calls with their lines, after checking each line's form, or nothing after saying
// which line is wrong.
std::optional<std::vector<zepa::rpc_tool::ScriptLine>> CheckedScript(const std::string& path) {
  std::optional<std::string> text = ReadScript(path);
  if (!text) return std::nullopt;
  std::vector<zepa::rpc_tool::ScriptLine> lines = zepa::rpc_tool::ScriptCalls(*text);
  for (size_t i = 0; i < lines.size(); ++i) {
    std::string error;
    if (!zepa::rpc_tool::ReadCall(lines[i].text, int(i), nullptr, error)) {
      Complain(QStringLiteral("zepa-rpc: %1 line %2: %3")
                   .arg(QString::fromLocal8Bit(path.c_str()))
                   .arg(lines[i].number)
                   .arg(zepa::broker::FromWire(error)));
      return std::nullopt;
    }
  }
  return lines;
}

void Prepare(TRPCBroker& broker, const CallArgs& call, const QString& version) {
  broker.setRemoteProcedure(call.procedure);
  broker.setRpcVersion(call.version.value_or(version));
  broker.Param().Clear();
  for (size_t i = 0; i < call.params.size(); ++i) {
    const zepa::rpc_tool::Parameter& p = call.params[i];
    TParamRecord& record = broker.Param()[int(i)];
    record.setKind(p.kind);
    record.setValue(p.value);
    for (const auto& [sub, value] : p.items) record.Mult().setItem(sub, value);
  }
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
// on with codes) or "-n^REASON". Empty, with the reason said, when there is nothing to sign on
// with.
QString AskProxy(const Request& r) {
  namespace sso = zepa::broker::sso;
  QString answer;
  try {
    answer = sso::TAPi(sso::ComputerName(), zepa::broker::ResolveAddress(r.server), r.port).Ask();
  } catch (const sso::ProxyError& e) {
    Complain(QStringLiteral("zepa-rpc: ") + QString::fromStdString(e.what()));
    return {};
  }
  const QString code = answer.section(QLatin1Char('^'), 0, 0);
  const bool codes = !r.access.isEmpty() || !r.verify.isEmpty();
  if (code == QLatin1String("1") && !codes) {
    Complain(QStringLiteral("zepa-rpc: no server user is mapped to %1; sign on once with "
                            "--access and --verify as well to map it")
                 .arg(answer.section(QLatin1Char('^'), 3, 3)));
    return {};
  }
  if (code != QLatin1String("0") && code != QLatin1String("1")) {
    Complain(QStringLiteral("zepa-rpc: the proxy answered: ") + answer);
    return {};
  }
  return answer;
}

// Runs the calls in one session, printing each call's results as it ends.
int Run(const Request& r, const std::vector<zepa::rpc_tool::ScriptLine>* script) {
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
  Output out(stdout);
  try {
    broker.setConnected(true);
    if (!mappingToken.isEmpty()) {
      QStringList mapped =
          zepa::broker::CallLines(broker, QStringLiteral("XUES TOKEN"), {mappingToken});
      if (mapped.value(0) != QLatin1String("1")) {
        Complain(QStringLiteral("zepa-rpc: this account could not be mapped: ") + mapped.value(1));
        return 2;
      }
    }
    if (!r.context.isEmpty() && !broker.CreateContext(r.context)) {
      Complain(
          QStringLiteral("zepa-rpc: the server did not open the context \"%1\"").arg(r.context));
      return 2;
    }
  } catch (const EBrokerError&) {
    Complain(broker.RPCBErrMsg());
    return 2;
  }
  std::vector<QStringList> results;
  const size_t count = script ? script->size() : 1;
  for (size_t i = 0; i < count && out.Good(); ++i) {
    CallArgs call = r.call;
    const int number = int(i) + 1;
    if (script) {
      std::string error;
      std::optional<CallArgs> read =
          zepa::rpc_tool::ReadCall((*script)[i].text, int(i), &results, error);
      if (!read) {
        Complain(QStringLiteral("zepa-rpc: call %1 (line %2): %3")
                     .arg(number)
                     .arg((*script)[i].number)
                     .arg(zepa::broker::FromWire(error)));
        out.Finish();
        return 2;
      }
      call = std::move(*read);
    }
    try {
      Prepare(broker, call, r.version);
      broker.Call();
    } catch (const EBrokerError&) {
      if (script)
        Complain(QStringLiteral("zepa-rpc: call %1 (line %2) \"%3\" failed:")
                     .arg(number)
                     .arg((*script)[i].number)
                     .arg(call.procedure));
      Complain(broker.RPCBErrMsg());
      out.Finish();
      return 2;
    }
    results.push_back(broker.Results());
    if (r.json)
      out.Json(number, call.procedure, results.back());
    else
      out.Plain(number, call.procedure, results.back(), script != nullptr);
  }
  return out.Finish() ? 0 : 3;
}

}  // namespace

int main(int argc, char** argv) {
  if (auto answered = zepa::AnswerHelpOrVersion(argc, argv, "zepa-rpc", kUsage)) return *answered;
  for (int i = 1; i < argc; ++i)
    if (!std::strcmp(argv[i], "--help") || !std::strcmp(argv[i], "-h")) {
      std::fputs(kUsage, stdout);
      return std::fflush(stdout) == 0 ? 0 : 3;
    }
  std::optional<Request> request = Parse(argc, argv);
  if (!request) {
    std::fputs(kUsage, stderr);
    return 1;
  }
  std::optional<std::vector<zepa::rpc_tool::ScriptLine>> script;
  if (request->script) {
    script = CheckedScript(*request->script);
    if (!script) return 1;
  }
  QCoreApplication app(argc, argv);
  return Run(*request, script ? &*script : nullptr);
}
