#include "tests/client/patient/patient_site.h"

#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QPushButton>
#include <QtTest>

#include "client/datadict/entry_line.h"
#include "client/datadict/gui/install_datadict_ui.h"
#include "client/datadict/lister.h"
#include "client/mainwin/blocks/discharge_memo.h"
#include "client/mainwin/helpers/server_helpers.h"
#include "client/mainwin/main/main_window.h"
#include "client/patient/patient_asgn.h"
#include "client/patient/patient_command.h"
#include "client/patient/tabbed_list_box.h"
#include "client/patient/wait_list.h"
#include "client/patient/waiting_list_command.h"
#include "client/session/team_summary.h"
#include "tests/support/qt/main_part.h"

namespace zepa::test {

PatientSite::PatientSite(bool waitingList, std::vector<std::string> serverArgs)
    : SignedOnSite(
          [waitingList](mainwin::TfrmMain& main) {
            patient::InstallPatientAssignment(main);
            patient::InstallWaitingListOffer();
            if (waitingList) patient::InstallWaitingList(main);
          },
          std::move(serverArgs)) {
  team_ = new session::TdmcTeam(main().Broker(), &main());
}

void PatientSite::ChoosePatient(const QString& search, const QString& name) {
  dialogs().onDialog("TfrmPatLookup", [search, name](QDialog& d) {
    auto* text = d.findChild<QLineEdit*>("txtPatLookUp");
    text->setFocus();
    QTest::keyClicks(text, search);
    d.findChild<QPushButton*>("bbLkUp")->click();
    auto* list = d.findChild<patient::TTabbedListBox*>("lstPatients");
    for (int row = 0; row < list->count(); ++row)
      if (!name.isEmpty() && list->Line(row).startsWith(name)) {
        list->setCurrentRow(row);
        d.findChild<QPushButton*>("cmdOk")->click();
        return;
      }
    d.findChild<QPushButton*>("cmdCancel")->click();
  });
}

patient::TPatientAsgn* PatientSite::OpenOverview(const QString& search, const QString& name) {
  ChoosePatient(search, name);
  if (!test::MainPart<QAction>(main(), "PatientAssign")->isEnabled()) return nullptr;
  test::MainPart<QAction>(main(), "PatientAssign")->trigger();
  QCoreApplication::sendPostedEvents(nullptr, 0);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  return main().FindChildWindow<patient::TPatientAsgn>();
}

namespace {

void Pick(ScriptedDialogs& dialogs, const QString& item) {
  dialogs.onDialog("TfrmLookUp", [item](QDialog& d) {
    auto* list = d.findChild<QListWidget*>("lstPick");
    for (int row = 0; row < list->count(); ++row)
      if (list->item(row)->text().trimmed() == item) {
        list->setCurrentRow(row);
        d.findChild<QPushButton*>("OKBtn")->click();
        return;
      }
    d.reject();
  });
}

}  // namespace

void PatientSite::ChooseTeam(const QString& team) {
  Pick(dialogs(), team);
}

void PatientSite::ChoosePosition(const QString& position) {
  Pick(dialogs(), position);
}

QStringList PatientSite::MailNotices(const QString& dfn) {
  QStringList out;
  for (int n = 1;; ++n) {
    const QString node = Node("^DPT(" + dfn + ",\"ZEPA\",\"MAIL\"," + QString::number(n) + ")");
    if (node.isEmpty() || node == "{{0}}") return out;
    out << node.section('^', 0, 1);
  }
}

QStringList PatientSite::TeamAssignments(const QString& dfn) {
  QStringList lines;
  session::PatientTeamList(other(), dfn, "2900101", "3991231", "", lines);
  return lines;
}

}  // namespace zepa::test
