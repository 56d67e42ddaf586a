// Shows the multiple reassignment window on the demo site as a user sees it:
//   reassign_preview MODE [PAGE]
//   MODE: team or position. The From team is the first team listed and its first patients are
//   picked; in position mode its first position is the From position. PAGE "options" shows the
//   "&Options" page, "saved" the window after a save.
// It starts its own zepa-server on the demo data and signs on as the demo's administrator. Not a
// test.
#include <QApplication>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>

#include "client/broker/broker.h"
#include "client/datadict/gui/fm_combo_box.h"
#include "client/mainwin/blocks/patient_list_box.h"
#include "client/mainwin/main/main_window.h"
#include "client/patient/mt_reasgn.h"
#include "client/patient/mt_reasgn_command.h"
#include "tests/support/qt/demo_sign_on.h"
#include "tests/support/server_process.h"

namespace {

void Pick(TFMComboBox* combo, int index) {
  if (index >= combo->count()) return;
  combo->setCurrentIndex(index);
  emit combo->activated(index);
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  const bool positionMode =
      argc > 1 && QString::fromLocal8Bit(argv[1]) == QLatin1String("position");
  const QString page = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString();
  zepa::test::ServerProcess server({"--seed", "demo"}, std::chrono::seconds(120));
  zepa::mainwin::TfrmMain main;
  zepa::patient::InstallMultipleReassignment(main);
  if (!zepa::test::SignOnToDemo(main, server)) return 1;
  QTimer::singleShot(0, &main, [&] {
    zepa::patient::TfrmMTReAsgn* w = zepa::patient::OpenMultipleReassignment(main, positionMode);
    Pick(w->fmCBTFrom, 0);
    if (positionMode) {
      Pick(w->fmCBPFrom, 0);
      Pick(w->fmCBTTo, 0);
    } else {
      Pick(w->fmCBTTo, 1);
    }
    for (int row = 0; row < qMin(3, w->SrcList->count()); ++row)
      w->SrcList->item(row)->setSelected(true);
    w->IncludeBtn->click();
    if (page == QLatin1String("options")) w->pgcReassign->setCurrentWidget(w->tsOptions);
    if (page == QLatin1String("saved")) w->cmdSave->click();
  });
  return QApplication::exec();
}
