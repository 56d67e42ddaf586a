// Shows the multiple assignment window on the demo site as a user sees it:
//   mlt_assign_preview MODE [ROW]
//   MODE: team or position. The team (and the position) is the first one the picker lists; the
//   source is the clinic on line ROW (default 0) of "Select Clinic:", its list read, and the
//   first two patients moved to "New Assignments".
// It starts its own zepa-server on the demo data and signs on as the demo's administrator. Not a
// test.
#include <QApplication>
#include <QComboBox>
#include <QListWidget>
#include <QMdiArea>
#include <QPushButton>
#include <QTimer>

#include <cstdio>

#include "client/broker/broker.h"
#include "client/broker/signon/install_broker_ui.h"
#include "client/core/blocks/patient_list_box.h"
#include "client/core/main/main_window.h"
#include "client/datadict/gui/fm_combo_box_lookup.h"
#include "client/datadict/gui/install_datadict_ui.h"
#include "client/patient/mlt_assign.h"
#include "client/patient/mlt_assign_command.h"
#include "tests/support/server_process.h"

namespace {

// Picks the first line of each lookup that opens, `count` of them.
void DrivePickers(int count) {
  if (count == 0) return;
  QWidget* modal = QApplication::activeModalWidget();
  auto* list = modal ? modal->findChild<QListWidget*>(QStringLiteral("lstPick")) : nullptr;
  if (!list || list->count() == 0) {
    QTimer::singleShot(50, [count] { DrivePickers(count); });
    return;
  }
  list->setCurrentRow(0);
  modal->findChild<QPushButton*>(QStringLiteral("OKBtn"))->click();
  QTimer::singleShot(50, [count] { DrivePickers(count - 1); });
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  const bool position = argc > 1 && QString::fromLocal8Bit(argv[1]) == QLatin1String("position");
  const int row = argc > 2 ? QString::fromLocal8Bit(argv[2]).toInt() : 0;
  zepa::broker::InstallBrokerUi();
  InstallDataDictWidgets();
  zepa::test::ServerProcess server({"--seed", "demo"}, std::chrono::seconds(120));
  const zepa::test::SeededUser& admin = server.user("HARPER,DANA");

  zepa::core::TfrmMain main;
  main.CommandLine = {QStringLiteral("S=127.0.0.1"), QStringLiteral("P=%1").arg(server.port())};
  zepa::patient::InstallMultipleAssignment(main);
  main.resize(760, 560);
  main.show();
  main.RPCBroker1->setPresetCodes(QString::fromStdString(admin.access + ";" + admin.verify));
  main.RPCBroker1->LogIn().Division = QStringLiteral("500");
  main.Logon1->trigger();
  if (!main.RPCBroker1->Connected()) {
    std::fprintf(stderr, "could not sign on\n");
    return 1;
  }
  QTimer::singleShot(0, &main, [&] {
    DrivePickers(position ? 2 : 1);
    (position ? main.PositionAssignment1 : main.TeamAssignment1)->trigger();
    auto* w = main.mdiArea->findChild<zepa::patient::TfrmMltAssign*>();
    if (!w) return;
    auto* source = w->findChild<TFMComboBoxLookUp*>(QStringLiteral("cboSource"));
    source->ShowDropDownList();
    source->hidePopup();
    if (row >= source->count()) return;
    source->setCurrentIndex(row);
    w->findChild<QPushButton*>(QStringLiteral("cmdSelectEntry"))->click();
    auto* src = w->findChild<zepa::core::TPatientListBox*>(QStringLiteral("SrcList"));
    for (int i = 0; i < 2 && i < src->count(); ++i) src->item(i)->setSelected(true);
    w->findChild<QPushButton*>(QStringLiteral("IncludeBtn"))->click();
  });
  return QApplication::exec();
}
