// The position window against zepa-server on the fixture site, through its widgets and the
// dialog seam: name uniqueness within the team, a team without positions, the settings rules,
// the inactivation review, the first history entry of a new position, refused filings and locks,
// the commands offered for a position not filed yet, a new position kept until it is saved or let
// go, a rename on the way to Save, and no navigation while a history entry is open.
#include <QCalendarWidget>
#include <QLabel>
#include <QLayout>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QtTest>

#include "client/datadict/filer.h"
#include "client/datadict/gui/fm_check_box.h"
#include "client/datadict/gui/fm_combo_box.h"
#include "client/datadict/gui/fm_edit.h"
#include "client/mainwin/blocks/discharge_memo.h"
#include "client/mainwin/dates/date_entry_field.h"
#include "client/mainwin/helpers/server_helpers.h"
#include "client/mainwin/main/main_window.h"
#include "client/ui/radio_group.h"
#include "tests/client/setup/position_window.h"
#include "tests/support/qt/main_part.h"

using namespace zepa;
using setup::TfrmAssigned;
using test::Child;
using test::FocusOn;

namespace {

QPushButton* Btn(TfrmAssigned& w, const char* name) {
  return Child<QPushButton>(w, name);
}

void ShowTab(TfrmAssigned& w, const char* page) {
  Child<QTabWidget>(w, "tabPositions")->setCurrentWidget(Child<QWidget>(w, page));
}

QStringList Items(const QListWidget& list) {
  QStringList out;
  for (int i = 0; i < list.count(); ++i) out << list.item(i)->text();
  return out;
}

}  // namespace

class PositionSetupTest : public QObject {
  Q_OBJECT
  std::unique_ptr<test::PositionSite> site_;

  test::ScriptedDialogs& dialogs() { return site_->dialogs(); }

  // Chooses the role of a new position.
  void ChooseRole(TfrmAssigned& w, const QString& role) {
    auto* roles = Child<TFMComboBox>(w, "cboRole");
    roles->setCurrentIndex(roles->findText(role));
    emit roles->activated(roles->currentIndex());
  }

  void AcceptDate(const QDate& date) {
    dialogs().onDialog("TfrmEnterDate", [date](QDialog& d) {
      QCOMPARE(d.windowTitle(), QString("Enter Position Activation Date:"));
      d.findChild<QCalendarWidget*>("OvcCal")->setSelectedDate(date);
      d.findChild<QPushButton*>("cmdOk")->click();
    });
  }

  // Add on the History page with the reason of that text and the date.
  void AddStatus(TfrmAssigned& w, const QDate& date, const QString& reason) {
    ShowTab(w, "tabHistory");
    Btn(w, "cmdStatusAdd")->click();
    Child<mainwin::DateEntryField>(w, "txtStatusDate")->setDate(date);
    auto* reasons = Child<QComboBox>(w, "cboReasons");
    reasons->setCurrentIndex(reasons->findText(reason));
    emit reasons->activated(reasons->currentIndex());
  }

  // RED TEAM's position window on RED VACANT, with `name` typed over the position's name.
  QPointer<TfrmAssigned> RenameVacant(const QString& name) {
    QPointer<TfrmAssigned> w = site_->Open("RED TEAM");
    if (!w) return nullptr;
    site_->Choose(*w, "RED VACANT");
    auto* field = Child<TFMEdit>(*w, "txtPosition");
    FocusOn(field);
    field->selectAll();
    QTest::keyClicks(field, name);
    return w;
  }

 private slots:
  void init() { site_ = std::make_unique<test::PositionSite>(); }
  void cleanup() {
    QVERIFY2(dialogs().failures.isEmpty(), qPrintable(dialogs().failures.join('\n')));
    site_.reset();
  }

  void nameIsUniqueWithinTheTeamOnly() {
    QPointer<TfrmAssigned> w = site_->Open("RED TEAM");
    QVERIFY(w);
    QCOMPARE(w->HeaderSection(4), QString("RED NURSE"));  // the first by name
    dialogs().answerInput(QString("red nurse"));
    dialogs().answerInput(std::nullopt);
    Btn(*w, "cmdNew")->click();
    QCOMPARE(dialogs().texts().last(), QString("This name is already in use for this team!"));
    QVERIFY(!w->CreatePending);
    w->close();
    QTRY_VERIFY(!w);

    w = site_->Open("BLUE TEAM");
    QVERIFY(w);
    dialogs().answerInput(QString("RED NURSE"));
    Btn(*w, "cmdNew")->click();
    QVERIFY(w->CreatePending);
    QCOMPARE(w->HeaderSection(4), QString("RED NURSE"));
    QCOMPARE(w->Profile.PositionIEN, QString("+1"));
  }

  // The header shows a team, a position and a staff member of the longest names whole.
  void theHeaderShowsLongNamesWhole() {
    QPointer<TfrmAssigned> w = site_->Open("RED TEAM");
    QVERIFY(w);
    const QStringList names = {"GERIATRIC PRIMARY CARE TEAM 12", "PHARMACY CONSULT PHARMACIST 02",
                               "CASTILLO-MONTGOMERY,ROBERTA VALE"};
    for (int i = 0; i < names.size(); ++i)
      test::Child<QLabel>(*w, qPrintable(QString("hdrSection%1").arg(2 * i + 2)))
          ->setText(names[i]);
    w->layout()->activate();
    for (int section = 1; section <= 6; ++section) {
      auto* label = test::Child<QLabel>(*w, qPrintable(QString("hdrSection%1").arg(section)));
      QVERIFY2(label->width() >= label->sizeHint().width(), qPrintable(label->text()));
    }
  }

  void nameWithQuotesIsLookedUpAsItIs() {
    // A quote in the name travels doubled, so the check finds the name free instead of failing.
    QPointer<TfrmAssigned> w = site_->Open("RED TEAM");
    QVERIFY(w);
    dialogs().answerInput(QString("RED \"B\" NURSE"));
    Btn(*w, "cmdNew")->click();
    QVERIFY(w->CreatePending);
    QVERIFY(!dialogs().texts().contains("This name is already in use for this team!"));
  }

  void teamWithoutPositionsOpensIntoTheNamePrompt() {
    dialogs().answerInput(std::nullopt);
    QPointer<TfrmAssigned> w = site_->Open("EMPTY TEAM");
    QVERIFY(w);
    QCOMPARE(dialogs().prompts, QStringList{"New Position: Enter name of new position:"});
    QVERIFY(!Child<QTabWidget>(*w, "tabPositions")->isEnabled());
    QVERIFY(!Btn(*w, "cmdStaff")->isEnabled());
    QVERIFY(!Btn(*w, "cmdPreceptor")->isEnabled());
  }

  void settingsRulesFollowTeamAndPosition() {
    // GOLD TEAM is not a primary care team; its only position is inactive.
    test::MainPart<QAction>(site_->main(), "ActiveOnly1")->setChecked(false);
    dialogs().answerInput(QString("GOLD HELPER"));
    QPointer<TfrmAssigned> w = site_->Open("GOLD TEAM");
    QVERIFY(w);
    QVERIFY(w->CreatePending);
    QVERIFY(!Child<TFMCheckBox>(*w, "chkPractioner")->isEnabled());
    QVERIFY(Child<TFMCheckBox>(*w, "chkPreceptor")->isEnabled());
    dialogs().answer(ui::Button::No);  // the unsaved new position is dropped
    w->close();
    QTRY_VERIFY(!w);

    w = site_->Open("RED TEAM");
    QVERIFY(w);
    site_->Choose(*w, "RED PHYSICIAN");
    QCOMPARE(w->HeaderSection(6), QString("GREEN,ALICE"));
    QVERIFY(Child<TFMCheckBox>(*w, "chkPreceptor")->isChecked());
    QVERIFY(!Btn(*w, "cmdPreceptor")->isEnabled());
    site_->Choose(*w, "RED NURSE");
    QVERIFY(Btn(*w, "cmdPreceptor")->isEnabled());
    // A position with patients cannot change what it may do.
    QVERIFY(!Child<TFMCheckBox>(*w, "chkPractioner")->isEnabled());
    site_->Choose(*w, "RED VACANT");
    QCOMPARE(w->HeaderSection(6), QString("No Current Staff Member"));
    QVERIFY(!Btn(*w, "cmdPreceptor")->isEnabled());
    QVERIFY(Child<TFMCheckBox>(*w, "chkPractioner")->isEnabled());
    // Checking "Can Act as a Preceptor" takes the Preceptor button away.
    auto* precept = Child<TFMCheckBox>(*w, "chkPreceptor");
    QVERIFY(precept->isEnabled());
    precept->click();
    QVERIFY(!Btn(*w, "cmdPreceptor")->isEnabled());
    QVERIFY(!Child<TFMCheckBox>(*w, "chkPreceptorDeath")->isEnabled());
  }

  void inactivationWithPatientsIsReviewedThenAllPositionsShow() {
    QPointer<TfrmAssigned> w = site_->Open("RED TEAM");
    QVERIFY(w);
    QStringList review;
    dialogs().onDialog("TFRMDISCHARGEMEMO", [&review](QDialog& d) {
      review = d.findChild<QPlainTextEdit*>()->toPlainText().split('\n');
      d.reject();
    });
    AddStatus(*w, QDate::currentDate(), "POSITION INACTIVATED");
    QVERIFY(Btn(*w, "cmdStatusOk")->isEnabled());
    Btn(*w, "cmdStatusOk")->click();
    QVERIFY2(review.join('|').contains("BAKER,THOMAS"), qPrintable(review.join('|')));
    QCOMPARE(site_->PositionHistory("2"), QStringList{"01/02/2020^ACTIVE^POSITION DEFINITION"});

    site_->Choose(*w, "RED VACANT");
    const QDate tomorrow = QDate::currentDate().addDays(1);
    AddStatus(*w, tomorrow, "POSITION INACTIVATED");
    Btn(*w, "cmdStatusOk")->click();
    QCOMPARE(site_->PositionHistory("4"),
             (QStringList{"01/02/2020^ACTIVE^POSITION DEFINITION",
                          tomorrow.toString("MM/dd/yyyy") + "^INACTIVE^POSITION INACTIVATED"}));
    QCOMPARE(Child<ui::RadioGroup>(*w, "optShow")->itemIndex(), 1);
    QCOMPARE(Child<QLabel>(*w, "lblPositions")->text(), QString("All Team Positions"));
    // History items: two spaces and the date, never more than 20 characters.
    QCOMPARE(Items(*Child<QListWidget>(*w, "lstStatus")),
             (QStringList{"  01/02/2020", "  " + tomorrow.toString("MM/dd/yyyy")}));
  }

  void newPositionWithRefusedActivationDate() {
    QPointer<TfrmAssigned> w = site_->Open("RED TEAM");
    QVERIFY(w);
    dialogs().answerInput(QString("RED PHARMACIST"));
    Btn(*w, "cmdNew")->click();
    // Nothing not filed can be removed, nor its staged entry deleted.
    QVERIFY(!test::Trigger(w->mnuEdit, w->RemovePosition1));
    QVERIFY(!test::Trigger(w->mnuEdit, w->DeleteHistoryEntry1));
    ChooseRole(*w, "NURSE PRACTITIONER");
    QVERIFY(Btn(*w, "cmdSave")->isEnabled());
    AcceptDate(QDate(2019, 1, 1));  // before the team was active
    Btn(*w, "cmdSave")->click();
    QVERIFY(dialogs().texts().contains("Team not active on selected date."));
    const QString ien = site_->EntryIEN("404.57", "RED PHARMACIST");
    QVERIFY(!ien.isEmpty());
    // The new position is taken over: listed, locked, no second entry pending.
    QVERIFY(!w->CreatePending);
    QCOMPARE(w->Profile.PositionIEN, ien);
    QVERIFY(!site_->OtherLockPosition(ien, true));
    QCOMPARE(Child<QTabWidget>(*w, "tabPositions")->currentWidget(),
             Child<QWidget>(*w, "tabHistory"));
    // The staged entry is filed on a date the team allows.
    Child<mainwin::DateEntryField>(*w, "txtStatusDate")->setDate(QDate(2021, 3, 1));
    Btn(*w, "cmdStatusOk")->click();
    QCOMPARE(site_->PositionHistory(ien), QStringList{"03/01/2021^ACTIVE^POSITION DEFINITION"});
    QCOMPARE(site_->EntryIEN("404.57", "RED PHARMACIST"), ien);
  }

  void refusedSaveKeepsChangesAndTheWindow() {
    QPointer<TfrmAssigned> w = site_->Open("RED TEAM");
    QVERIFY(w);
    dialogs().answerInput(QString("RED SCRIBE"));
    Btn(*w, "cmdNew")->click();
    ChooseRole(*w, "NURSE PRACTITIONER");
    // Another user takes the name first: the filing is refused.
    TFMFiler other;
    other.setRPCBroker(&site_->other());
    other.AddFDA("404.57", "+1,", ".01", "RED SCRIBE");
    other.AddFDA("404.57", "+1,", ".02", "1");
    other.AddFDA("404.57", "+1,", ".03", "1");
    QVERIFY(other.Update());
    const QString taken = other.NewIEN("+1,");
    for (int i = 0; i < 2; ++i)
      dialogs().onDialog("TFrmDisplayError", [](QDialog& d) { d.reject(); });
    Btn(*w, "cmdSave")->click();
    QVERIFY(dialogs().texts().contains("Position was not saved!"));
    QVERIFY(w->CreatePending);
    QVERIFY(w->flrPositions->HasChanges());
    // "Yes, save" on closing fails again: the window stays with its changes.
    dialogs().answer(ui::Button::Yes);
    w->close();
    QVERIFY(w);
    QVERIFY(w->flrPositions->HasChanges());
    // Once the name is free, the same Save files the whole new position.
    QVERIFY(mainwin::DeleteEntry(site_->other(), "^SCTM(404.57,", taken));
    AcceptDate(QDate::currentDate());
    Btn(*w, "cmdSave")->click();
    const QString ien = site_->EntryIEN("404.57", "RED SCRIBE");
    QVERIFY(!ien.isEmpty());
    QCOMPARE(w->Profile.PositionIEN, ien);
    QCOMPARE(site_->PositionHistory(ien).size(), 1);
    QVERIFY(Items(*Child<QListWidget>(*w, "lstPositions")).contains("RED SCRIBE"));
  }

  void refusedLockKeepsThePositionShown() {
    QPointer<TfrmAssigned> w = site_->Open("RED TEAM");
    QVERIFY(w);
    site_->Choose(*w, "RED PHYSICIAN");
    QVERIFY(site_->OtherLockPosition("2", true));
    site_->Choose(*w, "RED NURSE");
    QCOMPARE(dialogs().texts().last(),
             QString("Unable to lock this position\rIn use by ZEPA,ADMIN."));
    QCOMPARE(w->Profile.PositionIEN, QString("1"));
    QCOMPARE(w->HeaderSection(4), QString("RED PHYSICIAN"));
    // Still held by this window.
    QVERIFY(!site_->OtherLockPosition("1", true));
    site_->OtherLockPosition("2", false);
  }

  void historyGoesFirstThenRemovePosition() {
    QPointer<TfrmAssigned> w = site_->Open("RED TEAM");
    QVERIFY(w);
    site_->Choose(*w, "RED VACANT");
    // With its history entry the position cannot go.
    QVERIFY(test::Trigger(w->mnuEdit, w->RemovePosition1));
    QVERIFY(dialogs().texts().last().startsWith("The following conditions prevent deletion:"));
    QCOMPARE(site_->EntryIEN("404.57", "RED VACANT"), QString("4"));
    // Delete History Entry acts on the entry opened, not on the line that happens to be selected.
    ShowTab(*w, "tabHistory");
    QVERIFY(!test::Trigger(w->mnuEdit, w->DeleteHistoryEntry1));
    auto* list = Child<QListWidget>(*w, "lstStatus");
    emit list->itemDoubleClicked(list->item(0));
    dialogs().answer(ui::Button::Yes);
    QVERIFY(test::Trigger(w->mnuEdit, w->DeleteHistoryEntry1));
    QVERIFY(dialogs().texts().contains(
        "You are about to delete the 01/02/2020 status entry!\rDo you want to do this?"));
    QVERIFY(site_->PositionHistory("4").isEmpty());
    dialogs().answer(ui::Button::Yes);
    QVERIFY(test::Trigger(w->mnuEdit, w->RemovePosition1));
    QCOMPARE(dialogs().texts().last(),
             QString("You are about to delete the RED VACANT position.\rDo you want to do this?"));
    QVERIFY(site_->EntryIEN("404.57", "RED VACANT").isEmpty());
    QCOMPARE(site_->shell().statusMessages.last(), QString("RED VACANT was deleted."));
    QVERIFY(!Items(*Child<QListWidget>(*w, "lstPositions")).contains("RED VACANT"));
  }

  void undoAfterNewTakesThePositionBackLocked() {
    QPointer<TfrmAssigned> w = site_->Open("RED TEAM");
    QVERIFY(w);
    site_->Choose(*w, "RED PHYSICIAN");
    dialogs().answerInput(QString("RED HELPER"));
    Btn(*w, "cmdNew")->click();
    QVERIFY(site_->OtherLockPosition("1", true));  // let go while the new one is edited
    site_->OtherLockPosition("1", false);
    QVERIFY(test::Trigger(w->mnuEdit, w->Undo1));
    QCOMPARE(w->HeaderSection(4), QString("RED PHYSICIAN"));
    QCOMPARE(w->Profile.PositionIEN, QString("1"));
    QVERIFY(!w->CreatePending);
    QVERIFY(!site_->OtherLockPosition("1", true));
  }

  void renameChecksTheTeamsNames() {
    QPointer<TfrmAssigned> w = RenameVacant("RED NURSE");
    QVERIFY(w);
    auto* name = Child<TFMEdit>(*w, "txtPosition");
    Child<QWidget>(*w, "txtBeeper")->setFocus();
    QCOMPARE(dialogs().texts().last(),
             QString("This name is already in use for this team.\rPlease enter a different name."));
    QCOMPARE(name->text(), QString("RED VACANT"));
    FocusOn(name);
    name->selectAll();
    QTest::keyClicks(name, "RED FLOAT");
    dialogs().answer(ui::Button::Yes);
    Child<QWidget>(*w, "txtBeeper")->setFocus();
    QCOMPARE(
        dialogs().texts().last(),
        QString("You are about to change the name of the RED FLOAT position.\rDo you want to do "
                "this?"));
    QCOMPARE(w->HeaderSection(4), QString("RED FLOAT"));
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(name));  // back on the name
    Btn(*w, "cmdSave")->click();
    QCOMPARE(site_->EntryIEN("404.57", "RED FLOAT"), QString("4"));
  }

  void teamWindowOpensItsPositions() {
    QPointer<setup::TfrmTeamProfile> team = site_->TeamSite::Open("BLUE TEAM");
    QVERIFY(team);
    Child<QPushButton>(*team, "cmdPositions")->click();
    auto* w = site_->main().FindChildWindow<TfrmAssigned>();
    QVERIFY(w);
    QCOMPARE(w->HeaderSection(2), QString("BLUE TEAM"));
    QCOMPARE(w->HeaderSection(4), QString("BLUE PRACTITIONER"));
    QVERIFY(!team->isEnabled());
    QVERIFY(!Child<QPushButton>(*team, "cmdPositions")->isEnabled());
    QVERIFY(!test::MainPart<QAction>(site_->main(), "PositionAssignments1")->isEnabled());
    w->close();
    QTRY_VERIFY(team->isEnabled());
    QVERIFY(Child<QPushButton>(*team, "cmdPositions")->isEnabled());
    QTRY_VERIFY(test::MainPart<QAction>(site_->main(), "PositionAssignments1")->isEnabled());
  }

  // The main window's position commands stay off while the position window is open, however
  // often the menus are enabled again (closing the team window does that).
  void thePositionCommandsWaitForThePositionWindow() {
    QPointer<setup::TfrmTeamProfile> team = site_->TeamSite::Open("BLUE TEAM");
    QVERIFY(team);
    QPointer<TfrmAssigned> w = site_->Open("RED TEAM");
    QVERIFY(w);
    mainwin::TfrmMain& m = site_->main();
    const auto held = [&m] {
      return !test::MainPart<QAction>(m, "PositionAssignments1")->isEnabled() &&
             !test::MainPart<QToolButton>(m, "cmdposition")->isEnabled() &&
             !test::MainPart<QAction>(m, "AssignStaff1")->isEnabled();
    };
    QVERIFY(held());
    qobject_cast<QMdiSubWindow*>(team->parentWidget())->close();
    QTRY_VERIFY(!team);
    QVERIFY(test::MainPart<QAction>(m, "Teamsetup1")->isEnabled());
    QVERIFY(held());
    // The staff window lets go of "&Assign Staff" only when the position window has too.
    QPointer<setup::TfrmStaff> staff = site_->OpenStaff(*w, 0);
    QVERIFY(staff);
    staff->close();
    QTRY_VERIFY(!staff);
    QVERIFY(held());
    w->close();
    QTRY_VERIFY(test::MainPart<QAction>(m, "PositionAssignments1")->isEnabled());
    QVERIFY(test::MainPart<QToolButton>(m, "cmdposition")->isEnabled());
    QVERIFY(test::MainPart<QAction>(m, "AssignStaff1")->isEnabled());
  }

  // The team window's close box while its position window is open: the position window goes
  // first, asking about its changes; while it stays, the team window stays, locked.
  void closingTheTeamWindowClosesItsPositionWindowFirst() {
    QPointer<setup::TfrmTeamProfile> team = site_->TeamSite::Open("BLUE TEAM");
    QVERIFY(team);
    Child<QPushButton>(*team, "cmdPositions")->click();
    QPointer<TfrmAssigned> w = site_->main().FindChildWindow<TfrmAssigned>();
    QVERIFY(w);
    auto* beeper = Child<TFMEdit>(*w, "txtBeeper");
    FocusOn(beeper);
    beeper->setText("4321");
    FocusOn(Child<QWidget>(*w, "txtPosition"));
    auto* teamFrame = qobject_cast<QMdiSubWindow*>(team->parentWidget());
    QVERIFY(teamFrame);
    dialogs().answer(ui::Button::Abort);
    teamFrame->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(team && w);
    QVERIFY(!site_->OtherCanLock("2"));
    dialogs().answer(ui::Button::No);
    teamFrame->close();
    QTRY_VERIFY(!team && !w);
    QVERIFY(site_->OtherCanLock("2"));
    QVERIFY(test::MainPart<QAction>(site_->main(), "Teamsetup1")->isEnabled());
    QVERIFY(test::MainPart<QAction>(site_->main(), "PositionAssignments1")->isEnabled());
  }

  // A new position is never locked or read by its "+1" mark: turning to the list or to
  // another team asks first, goes on only once it was saved or let go, and a cancelled Open
  // keeps it.
  void aNewPositionStaysUntilItIsSavedOrLetGo() {
    dialogs().answerInput(QString("EMPTY HELPER"));
    QPointer<TfrmAssigned> w = site_->Open("EMPTY TEAM");
    QVERIFY(w);
    QCOMPARE(w->Profile.PositionIEN, QString("+1"));
    auto* show = Child<ui::RadioGroup>(*w, "optShow");
    auto keptNew = [&] {
      return w && w->Profile.PositionIEN == "+1" && w->HeaderSection(4) == "EMPTY HELPER" &&
             w->flrPositions->HasChanges();
    };
    // Yes, but the save is refused (no role yet): nothing moves.
    dialogs().answer(ui::Button::Yes);
    show->setItemIndex(1);
    QCOMPARE(dialogs().texts().first(),
             QString("You have not saved your current changes!\rDo you want to save them now?"));
    QCOMPARE(dialogs().texts().last(),
             QString("The followign fields are required:\rStandard Role"));
    QVERIFY(keptNew());
    QCOMPARE(show->itemIndex(), 0);
    QVERIFY(w);
    const qsizetype shown = dialogs().dialogs.size();
    dialogs().answer(ui::Button::Yes);
    QVERIFY(test::Trigger(w->mnuFile, w->OpenTeam1));
    QCOMPARE(dialogs().dialogs.size(), shown);  // no team picker
    QVERIFY(keptNew());
    // No, then the team picker cancelled: the new position is still there.
    dialogs().answer(ui::Button::No);
    dialogs().onDialog("TfrmLookUp", [](QDialog& d) { d.reject(); });
    QVERIFY(test::Trigger(w->mnuFile, w->OpenTeam1));
    QVERIFY(keptNew());
    // No: it is let go, and nothing was locked for it.
    dialogs().answer(ui::Button::No);
    show->setItemIndex(1);
    QVERIFY(w);
    QCOMPARE(w->Profile.PositionIEN, QString());
    QCOMPARE(w->HeaderSection(4), QString());
    QVERIFY(!w->flrPositions->HasChanges());
    QVERIFY(site_->OtherLockPosition("1", true));
    site_->OtherLockPosition("1", false);
  }

  // A refused first history entry is said and staged again on the History page.
  void aRefusedFirstEntryIsStagedAgain() {
    QPointer<TfrmAssigned> w = site_->Open("RED TEAM");
    QVERIFY(w);
    dialogs().answerInput(QString("RED PHARMACIST"));
    Btn(*w, "cmdNew")->click();
    ChooseRole(*w, "NURSE PRACTITIONER");
    // The reason of the first entry is removed before it is filed.
    QVERIFY(site_->OtherFiles("403.44", site_->EntryIEN("403.44", "POSITION DEFINITION") + ",",
                              ".01", "@"));
    AcceptDate(QDate::currentDate());
    dialogs().onDialog("TFrmDisplayError", [](QDialog& d) { d.accept(); });
    Btn(*w, "cmdSave")->click();
    QVERIFY2(dialogs().texts().contains("Status was not updated!"),
             qPrintable(dialogs().texts().join('|')));
    const QString ien = site_->EntryIEN("404.57", "RED PHARMACIST");
    QVERIFY(!ien.isEmpty());
    QVERIFY(site_->PositionHistory(ien).isEmpty());
    QCOMPARE(Child<QTabWidget>(*w, "tabPositions")->currentWidget(),
             Child<QWidget>(*w, "tabHistory"));
    QVERIFY(Btn(*w, "cmdStatusOk")->isEnabled());
    QVERIFY(Child<QWidget>(*w, "txtStatusDate")->isEnabled());
  }

  // A name taken on the way to Save is filed by that Save.
  void aRenameTowardsSaveIsFiled() {
    QPointer<TfrmAssigned> w = RenameVacant("RED FLOAT");
    QVERIFY(w);
    dialogs().answer(ui::Button::Yes);
    Btn(*w, "cmdSave")->setFocus();
    QCOMPARE(site_->EntryIEN("404.57", "RED FLOAT"), QString("4"));
  }

  // While a history entry is open, Open Team and New Position are off at once.
  void navigationIsOffWhileAHistoryEntryIsOpen() {
    QPointer<TfrmAssigned> w = site_->Open("RED TEAM");
    QVERIFY(w);
    auto allAre = [&](bool on) {
      return w->OpenTeam1->isEnabled() == on && w->NewPosition1->isEnabled() == on &&
             w->popNew->isEnabled() == on && Btn(*w, "cmdNew")->isEnabled() == on;
    };
    QVERIFY(allAre(true));
    ShowTab(*w, "tabHistory");
    Btn(*w, "cmdStatusAdd")->click();
    QVERIFY(allAre(false));
    Btn(*w, "cmdStatusCancel")->click();
    QVERIFY(allAre(true));
  }

  // Open Team names the team picked, however often the picker was shown before and with which
  // teams in it.
  void openTeamNamesTheTeamPicked() {
    QPointer<TfrmAssigned> w = site_->Open("RED TEAM");
    QVERIFY(w);
    auto pick = [&](const QString& team) {
      dialogs().onDialog("TfrmLookUp", [team](QDialog& d) {
        auto* list = d.findChild<QListWidget*>("lstPick");
        for (int i = 0; i < list->count(); ++i)
          if (list->item(i)->text().trimmed() == team) list->setCurrentRow(i);
        d.findChild<QPushButton*>("OKBtn")->click();
      });
      return test::Trigger(w->mnuFile, w->OpenTeam1);
    };
    test::MainPart<QAction>(site_->main(), "ActiveOnly1")
        ->setChecked(false);  // GOLD TEAM, inactive, listed too
    QVERIFY(pick("GOLD TEAM"));
    QCOMPARE(w->HeaderSection(2), QString("GOLD TEAM"));
    test::MainPart<QAction>(site_->main(), "ActiveOnly1")->setChecked(true);
    QVERIFY(pick("RED TEAM"));
    QCOMPARE(w->Profile.TeamIEN, QString("1"));
    QCOMPARE(w->HeaderSection(2), QString("RED TEAM"));
  }
};

QTEST_MAIN(PositionSetupTest)
#include "position_setup_test.moc"
