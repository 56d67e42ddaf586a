/*
 * Signs a preview program's main window on to a demo server and looks up a team's entry number
 * over the same broker connection. SignOnToDemo must succeed before DemoTeamIen is called, since
 * the lookup needs a connected broker.
 */
#include "tests/support/qt/demo_sign_on.h"

#include <cstdio>

#include "client/broker/broker.h"
#include "client/broker/signon/install_broker_ui.h"
#include "client/datadict/gui/install_datadict_ui.h"
#include "client/datadict/lister.h"
#include "client/reports/error_report.h"
#include "tests/support/qt/main_part.h"

namespace zepa::test {

bool SignOnToDemo(mainwin::TfrmMain& main, const ServerProcess& server) {
  broker::InstallBrokerUi();
  InstallDataDictWidgets();
  InstallErrorReport();
  const SeededUser& admin = server.user("HARPER,DANA");
  main.CommandLine = {QStringLiteral("S=127.0.0.1"), QStringLiteral("P=%1").arg(server.port())};
  main.show();
  // Codes, server address and division all have to be in place before Logon1 is triggered. The
  // outcome is read as soon as trigger() returns.
  main.Broker().setPresetCodes(QString::fromStdString(admin.access + ";" + admin.verify));
  main.Broker().LogIn().Division = QStringLiteral("500");
  test::MainPart<QAction>(main, "Logon1")->trigger();
  if (main.Broker().Connected()) return true;
  std::fprintf(stderr, "could not sign on\n");
  return false;
}

QString DemoTeamIen(mainwin::TfrmMain& main, const QString& name) {
  TFMLister teams;
  teams.setRPCBroker(&main.Broker());
  teams.FileNumber = QStringLiteral("404.51");
  teams.ListerOptions = loPackedResults;
  teams.FetchList(nullptr);
  // The comparison is exact and case-sensitive, and the first match wins if two teams share a
  // name. Records without a .01 field are passed over.
  for (int i = 0; i < teams.RecordList.Count(); ++i) {
    const TFMFieldObj* field = teams.RecordList.Record(i)->FieldByNumber(QStringLiteral(".01"));
    if (field && field->ExternalValue == name) return teams.RecordList.Record(i)->IEN;
  }
  std::fprintf(stderr, "no team %s\n", qPrintable(name));
  return {};
}

}  // namespace zepa::test
