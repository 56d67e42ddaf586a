// Shows the report windows on a running server, for looking at them:
//   reports_preview PORT WINDOW [QUERY]   WINDOW: template, selections, detail or print
// signs on as the user whose codes are in ZEPA_ACCESS and ZEPA_VERIFY (division ZEPA_DIVISION
// when set), makes QUERY the user's default query when given, and opens the window. Not a test.
#include <QApplication>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

#include <cstdio>
#include <cstdlib>

#include "client/broker/remote_call.h"
#include "client/broker/signon/install_broker_ui.h"
#include "client/reports/query_definition.h"
#include "client/reports/selection_detail.h"
#include "client/reports/template.h"
#include "tests/support/qt/recording_shell.h"
#include "tests/support/qt/server_fixture.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  if (argc < 3) {
    std::fprintf(stderr, "usage: reports_preview PORT WINDOW [QUERY]\n");
    return 1;
  }
  const QString window = QString::fromLatin1(argv[2]);
  zepa::broker::InstallBrokerUi();
  TRPCBroker broker;
  broker.setServer(QStringLiteral("127.0.0.1"));
  broker.setListenerPort(std::atoi(argv[1]));
  const char* division = std::getenv("ZEPA_DIVISION");
  try {
    zepa::test::SignOnToApplication(
        broker,
        {"", std::getenv("ZEPA_ACCESS") ? std::getenv("ZEPA_ACCESS") : "",
         std::getenv("ZEPA_VERIFY") ? std::getenv("ZEPA_VERIFY") : ""},
        division ? QString::fromLatin1(division) : QString());
  } catch (const std::exception& e) {
    std::fprintf(stderr, "reports_preview: %s\n%s\n", e.what(),
                 qPrintable(broker.LogIn().ErrorText));
    return 2;
  }
  zepa::test::RecordingShell shell(broker);
  if (argc > 3) {
    TScUser user;
    user.Load(broker);
    zepa::broker::CallLines(broker, QStringLiteral("SCUT SET USER QUERY DEFAULT"),
                            {user.UserIEN(), QString::fromLatin1(argv[3])});
  }
  zepa::reports::TfrmTemplate form;
  form.setAttribute(Qt::WA_DeleteOnClose, false);
  form.show();
  form.StartUp();
  if (window == QLatin1String("selections")) {
    QTimer::singleShot(0, [&] { form.findChild<QPushButton*>("cmdSelect")->click(); });
  } else if (window == QLatin1String("print")) {
    QTimer::singleShot(0, [&] { form.findChild<QToolButton*>("btnPrint")->click(); });
  } else if (window == QLatin1String("detail")) {
    QTimer::singleShot(0, [&] {
      TScQrySelection entry;
      for (const auto& s : form.Query().Selections) entry.Assign(*s);
      QStringList lines;
      entry.GetDetails(broker, lines);
      zepa::reports::TfrmSelectionDetail detail(&form);
      detail.ShowEntry(entry.Name, entry.IEN, entry.Kind, lines);
      detail.exec();
    });
  }
  return QApplication::exec();
}
