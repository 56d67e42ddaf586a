// Shows the broker's windows as a user sees them, for looking at their layout:
//   signon_preview            the sign-on with the window against a fresh fixture server
//   signon_preview WINDOW     one window alone: connect, addserver, properties, errmsg,
//                             signonmsg, seldiv, vcedit, timer, confirmmapping
// Not a test; settings live in a temporary folder.
#include <QApplication>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>
#include <map>
#include <string>

#include "client/broker/broker.h"
#include "client/broker/config/add_server.h"
#include "client/broker/config/rpc_config.h"
#include "client/broker/config/signon_configuration.h"
#include "client/broker/signon/error_message.h"
#include "client/broker/signon/install_broker_ui.h"
#include "client/broker/signon/select_division.h"
#include "client/broker/signon/signon_message.h"
#include "client/broker/signon/vc_edit.h"
#include "client/broker/signon/vc_edit_form.h"
#include "client/broker/sso/confirm_mapping.h"
#include "client/broker/sso/timer_form.h"
#include "tests/support/server_process.h"

namespace {

using namespace zepa::broker;

// The fixture server is a local, so it lasts as long as this sign-on and goes when the function
// returns. The codes are printed for a person to type into the window; the result is 0 once signed
// on and 1 when the broker raises an error.
int SignOnAgainstFixtureServer() {
  zepa::test::ServerProcess server;
  const auto& admin = server.user("ZEPA,ADMIN");
  std::printf("ZEPA,ADMIN signs on with %s / %s\n", admin.access.c_str(), admin.verify.c_str());
  // Connecting blocks while the window is open, so without the flush a redirected or buffered
  // output could hold the codes back until it is too late to use them.
  std::fflush(stdout);
  InstallBrokerUi();
  TRPCBroker broker;
  broker.setServer(QStringLiteral("127.0.0.1"));
  broker.setListenerPort(server.port());
  try {
    broker.setConnected(true);
  } catch (const EBrokerError& e) {
    std::printf("%s\n", e.what());
    return 1;
  }
  std::printf("signed on as %s\n", broker.User().Line(1).toLocal8Bit().constData());
  return 0;
}

}  // namespace

// Exit codes are 0 for a window shown and closed, 1 for a failed sign-on and 2 for an unknown
// window name. Arguments after the first are ignored.
int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QTemporaryDir dir;
  // Set before a broker or window exists, so that settings are looked up in the temporary folder
  // from the start. The folder is removed when main returns.
  qputenv("ZEPA_SETTINGS_DIR", dir.path().toLocal8Bit());
  if (argc < 2) return SignOnAgainstFixtureServer();

  TRPCBroker broker;
  TVCEdit vcEdit(&broker);
  // The entries are callables, so a window is built only when its entry is run, and just the
  // chosen one appears. The entry for "vcedit" refers to the local vcEdit, which therefore has to
  // outlive the map.
  const std::map<std::string, std::function<void()>> windows = {
      {"connect", [] { TrpcConfig().exec(); }},
      {"addserver", [] { TfrmAddServer().exec(); }},
      {"properties", [] { TSignonConfiguration().exec(); }},
      {"errmsg", [] { TfrmErrMsg("Not a valid ACCESS CODE/VERIFY CODE pair.").exec(); }},
      {"signonmsg",
       [] {
         TfrmSignonMsg({"The waiting list was reviewed this morning.",
                        "Details: https://zepa.example.org/news"})
             .exec();
       }},
      {"seldiv",
       [] {
         TSelDivForm({"(500) ZEPA MEDICAL CENTER", "(501) ZEPA EAST CLINIC"}, 0).exec();
       }},
      {"vcedit", [&] { TfrmVCEdit(vcEdit, QStringLiteral("OLDCODE1")).exec(); }},
      {"timer", [] { sso::TfrmTimer(QStringLiteral("proxy1.example.org"), 10000).exec(); }},
      {"confirmmapping", [] { sso::TfrmConfirmMapping(QStringLiteral("jdoe@ws01")).exec(); }},
  };
  // The name must match a key exactly, including case: "timer" is found, "Timer" is not.
  auto it = windows.find(argv[1]);
  if (it == windows.end()) {
    std::fprintf(stderr, "unknown window %s\n", argv[1]);
    return 2;
  }
  it->second();
  return 0;
}
