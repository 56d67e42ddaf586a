// Shows the patient assignment windows on the demo site as a user sees them:
//   patient_preview WINDOW [SEARCH DFN]
//   WINDOW: lookup (the lookup after a search), overview (the patient's assignments, all of
//   them), team or positions (the editor's pages on the first assignment), posinfo (the
//   position information window over the editor). SEARCH is typed in the lookup (default
//   "PAR") and DFN names the line picked (default 4, a patient with a discharged and a current
//   team assignment).
//   patient_preview multiple-team|multiple-position [ROW]
//   The multiple assignment window on the first team (and position) the pickers list, its
//   source the clinic on line ROW (default 0), the list read and two patients picked.
// It starts its own zepa-server on the demo data and signs on as the demo's administrator. Not a
// test.
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>

#include <cstdio>

#include "client/broker/broker.h"
#include "client/datadict/gui/fm_combo_box_lookup.h"
#include "client/mainwin/blocks/patient_list_box.h"
#include "client/mainwin/dates/date_entry_field.h"
#include "client/mainwin/main/main_window.h"
#include "client/patient/mlt_assign.h"
#include "client/patient/mlt_assign_command.h"
#include "client/patient/pat_lookup.h"
#include "client/patient/patient_asgn.h"
#include "client/patient/patient_command.h"
#include "client/patient/pos_info.h"
#include "client/patient/tabbed_list_box.h"
#include "client/patient/team_assign.h"
#include "client/session/team_summary.h"
#include "tests/support/qt/demo_sign_on.h"
#include "tests/support/qt/main_part.h"
#include "tests/support/qt/signed_on_site.h"
#include "tests/support/server_process.h"

namespace {

// Types the search in the open lookup and picks the patient's line; with `stay` the lookup
// stays open.
void DriveLookup(const QString& search, const QString& dfn, bool stay) {
  auto* lookup = qobject_cast<zepa::patient::TfrmPatLookup*>(QApplication::activeModalWidget());
  if (!lookup) {
    QTimer::singleShot(50, [=] { DriveLookup(search, dfn, stay); });
    return;
  }
  lookup->txtPatLookUp->setText(search);
  lookup->bbLkUp->click();
  for (int row = 0; row < lookup->lstPatients->count(); ++row)
    if (lookup->lstPatients->Line(row).section('\t', 5, 5) == dfn)
      lookup->lstPatients->setCurrentRow(row);
  if (!stay) lookup->cmdOk->click();
}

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

// Opens the multiple assignment window, reads the list of the clinic on line `row` and picks
// the first two patients.
void ShowMultipleAssignment(zepa::mainwin::TfrmMain& main, bool position, int row) {
  DrivePickers(position ? 2 : 1);
  (position ? zepa::test::MainPart<QAction>(main, "PositionAssignment1")
            : zepa::test::MainPart<QAction>(main, "TeamAssignment1"))
      ->trigger();
  auto* w = main.FindChildWindow<zepa::patient::TfrmMltAssign>();
  if (!w) return;
  auto* source = w->findChild<TFMComboBoxLookUp*>(QStringLiteral("cboSource"));
  source->ShowDropDownList();
  source->hidePopup();
  if (row >= source->count()) return;
  source->setCurrentIndex(row);
  w->findChild<QPushButton*>(QStringLiteral("cmdSelectEntry"))->click();
  auto* src = w->findChild<zepa::mainwin::TPatientListBox*>(QStringLiteral("SrcList"));
  for (int i = 0; i < 2 && i < src->count(); ++i) src->item(i)->setSelected(true);
  w->findChild<QPushButton*>(QStringLiteral("IncludeBtn"))->click();
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  const QString window = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("overview");
  const QString search = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QStringLiteral("PAR");
  const QString dfn = argc > 3 ? QString::fromLocal8Bit(argv[3]) : QStringLiteral("4");
  zepa::test::ServerProcess server({"--seed", "demo"}, std::chrono::seconds(120));
  zepa::mainwin::TfrmMain main;
  zepa::patient::InstallPatientAssignment(main);
  zepa::patient::InstallMultipleAssignment(main);
  new zepa::session::TdmcTeam(main.Broker(), &main);
  if (!zepa::test::SignOnToDemo(main, server)) return 1;
  zepa::test::MainPart<QAction>(main, "ShowAllTeams")->setChecked(true);
  if (window.startsWith(QLatin1String("multiple-"))) {
    main.resize(760, 560);
    QTimer::singleShot(0, &main, [&] {
      ShowMultipleAssignment(main, window == QLatin1String("multiple-position"), search.toInt());
    });
    return QApplication::exec();
  }
  QTimer::singleShot(0, &main, [&] {
    DriveLookup(search, dfn, window == QLatin1String("lookup"));
    zepa::test::MainPart<QAction>(main, "PatientAssign")->trigger();
    auto* overview = main.FindChildWindow<zepa::patient::TPatientAsgn>();
    if (!overview || window == QLatin1String("overview")) return;
    auto* teams = zepa::test::Child<zepa::patient::TTabbedListBox>(*overview, "lstTeams");
    teams->setCurrentRow(teams->count() - 1);
    zepa::test::Child<QPushButton>(*overview, "cmdEditTeam")->click();
    zepa::patient::TfrmTeamAssign* editor = overview->Editor();
    if (!editor) return;
    editor->parentWidget()->adjustSize();
    editor->parentWidget()->move(40, 60);
    if (window != QLatin1String("team"))
      zepa::test::Child<QTabWidget>(*editor, "tabInfo")->setCurrentIndex(1);
    if (window == QLatin1String("posinfo")) {
      auto* info = new zepa::patient::TfrmPosInfo(QDate::currentDate().addYears(-1), editor);
      info->txtPosAsgnDT->setDate(QDate::currentDate());
      info->CHKPCASGN->setChecked(true);
      info->show();
    }
  });
  return QApplication::exec();
}
