// Shows the auto-links, FTEE or site parameter window on the demo site, for looking at them:
//   setup_links_preview autolinks|ftee|parameters
// The auto-links and FTEE windows show the demo team that has auto-links. It starts its own
// zepa-server on the demo data and signs on as the demo's administrator. Not a test.
#include <QApplication>
#include <QMdiSubWindow>
#include <QTimer>

#include <cstdio>

#include "client/broker/broker.h"
#include "client/datadict/lister.h"
#include "client/mainwin/main/main_window.h"
#include "client/setup/autolink_command.h"
#include "client/setup/autolink_records.h"
#include "client/setup/ftee_command.h"
#include "client/setup/parameters_window.h"
#include "tests/support/qt/demo_sign_on.h"
#include "tests/support/server_process.h"

namespace {

// The first team with auto-links.
QString LinkedTeam(TRPCBroker& broker) {
  TFMLister teams;
  teams.setRPCBroker(&broker);
  teams.FileNumber = QStringLiteral("404.51");
  teams.ListerOptions = loPackedResults;
  teams.FetchList(nullptr);
  for (int i = 0; i < teams.RecordList.Count(); ++i) {
    zepa::setup::TScTeam team(broker);
    if (team.ReadRecord(teams.RecordList.Record(i)->IEN) && !team.Links.isEmpty())
      return team.TeamIEN;
  }
  return {};
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  const QString which = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("autolinks");
  zepa::test::ServerProcess server({"--seed", "demo"}, std::chrono::seconds(120));
  zepa::mainwin::TfrmMain main;
  if (!zepa::test::SignOnToDemo(main, server)) return 1;
  TRPCBroker& broker = main.Broker();
  const QString team = LinkedTeam(broker);
  if (team.isEmpty()) {
    std::fprintf(stderr, "no team has auto-links\n");
    return 1;
  }
  QTimer::singleShot(0, &main, [&] {
    if (which == QLatin1String("parameters")) {
      zepa::setup::OpenParameters(broker, &main);
    } else if (which == QLatin1String("ftee")) {
      broker.Param().Clear();
      broker.Param()[0].setKind(TParamType::literal);
      broker.Param()[0].setValue(team);
      broker.setRemoteProcedure(QStringLiteral("SC FTEE BUILD LIST"));
      broker.Call();
      const QStringList lines = broker.Results();
      zepa::setup::ShowDirectPCFtee(main, lines, lines.value(0).section('^', 1, 1));
    } else {
      zepa::setup::OpenAutoLinks(main, main, team);
    }
  });
  return QApplication::exec();
}
