/*
 * Opens the team setup window from the main window's menu, as a user would, and reads back what
 * the server holds. Open and OpenNew queue the answers to the picker first and only then call
 * RunSetup, because the picker comes up while the menu action is being triggered. Locks and field
 * reads go through the second session, other(), so they do not depend on the session that the
 * window itself uses. The free functions at the end work on a window that is already open.
 */
#include "tests/client/setup/team_window.h"

#include <QApplication>
#include <QListWidget>
#include <QMdiArea>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QtTest>

#include "client/datadict/entry_line.h"
#include "client/datadict/gets.h"
#include "client/datadict/gui/fm_combo_box_lookup.h"
#include "client/datadict/gui/install_datadict_ui.h"
#include "client/datadict/lister.h"
#include "client/mainwin/helpers/server_helpers.h"
#include "client/mainwin/main/main_window.h"
#include "client/session/fm_dates.h"
#include "client/setup/team_setup_command.h"
#include "tests/support/qt/main_part.h"

namespace zepa::test {

TeamSite::TeamSite(std::vector<std::string> serverArgs,
                   const std::function<unsigned short(unsigned short)>& route)
    : SignedOnSite(setup::InstallTeamSetup, std::move(serverArgs), route) {}

setup::TfrmTeamProfile* TeamSite::RunSetup() {
  if (!test::MainPart<QAction>(main(), "Teamsetup1")->isEnabled()) return nullptr;
  test::MainPart<QAction>(main(), "Teamsetup1")->trigger();
  // A window that closed itself at start is gone once its deletion has run.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  return main().FindChildWindow<setup::TfrmTeamProfile>();
}

namespace {

QStringList Items(QDialog& d) {
  QStringList items;
  auto* list = d.findChild<QListWidget*>("lstPick");
  for (int i = 0; i < list->count(); ++i) items << list->item(i)->text().trimmed();
  return items;
}

}  // namespace

setup::TfrmTeamProfile* TeamSite::Open(const QString& team) {
  // The handler runs later, inside RunSetup, so it holds its own copy of `team`; `this` is needed
  // to keep the picker's items for the test.
  dialogs().onDialog("TfrmLookUp", [this, team](QDialog& d) {
    pickerItems = Items(d);
    // The match is on the whole trimmed text. A team that is not listed gives -1, and the picker
    // is then dismissed instead of choosing some other row.
    const int row = int(pickerItems.indexOf(team));
    if (row < 0) {
      d.reject();
      return;
    }
    d.findChild<QListWidget*>("lstPick")->setCurrentRow(row);
    d.findChild<QPushButton*>("OKBtn")->click();
  });
  return RunSetup();
}

setup::TfrmTeamProfile* TeamSite::OpenNew(const QString& name) {
  dialogs().onDialog("TfrmLookUp", [this](QDialog& d) {
    pickerItems = Items(d);
    d.findChild<QPushButton*>("cmdNew")->click();
  });
  dialogs().answerInput(name);
  return RunSetup();
}

setup::TfrmTeamProfile* TeamSite::NewTeam(const QString& name, const QString& service) {
  test::MainPart<QAction>(main(), "mnuPrimCare")->setChecked(true);
  setup::TfrmTeamProfile* w = OpenNew(name);
  if (w) ChooseService(*w, service);
  return w;
}

bool TeamSite::OtherLock(const QString& teamIEN, bool lock) {
  // For team 2 the node is ^SCTM(404.51,2).
  return mainwin::LockNode(other(), "^SCTM(404.51," + teamIEN + ")", lock ? "1" : "0", "0");
}

bool TeamSite::OtherCanLock(const QString& teamIEN) {
  if (!OtherLock(teamIEN, true)) return false;
  // Gives back the lock just obtained, so that the question itself does not keep the window's
  // session out.
  OtherLock(teamIEN, false);
  return true;
}

QStringList TeamSite::History(const QString& teamIEN) {
  QStringList out;
  // The server lists only the entries whose first piece is the team. Piece 0 of each line is
  // skipped; piece 1, the date, is turned into FileMan form and back to text, and pieces 2 and 3
  // follow unchanged, giving for example "01/02/2020^ACTIVE^NEW TEAM".
  for (const QString& line :
       Listed("404.58", {".02", ".03", ".04"}, "IF $P(^(0),U,1)=\"" + teamIEN + "\""))
    out << session::FMDateToText(session::ExternalDateToFM(line.section('^', 1, 1))) + "^" +
               line.section('^', 2, 3);
  return out;
}

QString TeamSite::TeamIEN(const QString& name) {
  return EntryIEN("404.51", name);
}

QString TeamSite::TeamField(const QString& teamIEN, const QString& field) {
  TFMGets gets;
  gets.setRPCBroker(&other());
  gets.FileNumber = "404.51";
  gets.FieldNumbers = {field};
  gets.GetsFlags = gfInternal;
  gets.SetIENS(teamIEN);
  gets.GetData();
  const TFMFieldObj* value = gets.FieldObj(field);
  // A field that did not come back reads as an empty string, just like a field without a value.
  return value ? value->InternalValue : QString();
}

void ChooseService(setup::TfrmTeamProfile& w, const QString& service) {
  auto* box = Child<TFMComboBoxLookUp>(w, "cboService");
  // The page must be in front first: a widget on a hidden tab page cannot take the focus, and
  // without focus there is no leaving the box.
  ShowPage(w, "tabSettings");
  FocusOn(box);
  box->setEditText(service);
  FocusOn(Child<QWidget>(w, "txtAllowed"));
}

void ShowPage(setup::TfrmTeamProfile& w, const char* page) {
  Child<QTabWidget>(w, "tabTeam")->setCurrentWidget(Child<QWidget>(w, page));
}

QPushButton* ButtonOf(setup::TfrmTeamProfile& w, const char* name) {
  return Child<QPushButton>(w, name);
}

bool Trigger(QMenu* menu, QAction* action) {
  // The signal is sent by hand, so no menu pops up and blocks the test. It has to come before
  // isEnabled(), which would otherwise give the state from the last time the menu was shown.
  emit menu->aboutToShow();
  if (!action->isEnabled()) return false;
  action->trigger();
  return true;
}

}  // namespace zepa::test
