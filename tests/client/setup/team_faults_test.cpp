// The team window where a plain reading of its rules would lose work or act on the wrong
// record: a refused filing keeps what was to be filed, a new team is locked and offered its
// activation entry whichever Save filed it, Remove Team keeps the lock until the team is gone and
// never leaves a deleted team on screen, commands for unfiled teams stay off, Delete History
// Entry deletes the entry that was opened, stepping asks about unsaved changes and comes back to
// the team shown when the next one is locked, nothing steps away from an open history entry, a
// name another team holds is refused, a rename on the way to Save is filed by it, typed
// institution text never files the old institution, and a refused phone stays for correction.
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QtTest>

#include "client/datadict/filer.h"
#include "client/datadict/gui/fm_combo_box.h"
#include "client/datadict/gui/fm_combo_box_lookup.h"
#include "client/datadict/gui/fm_edit.h"
#include "client/mainwin/main/main_window.h"
#include "tests/client/setup/team_window.h"
#include "tests/support/qt/main_part.h"

using namespace zepa;
using setup::TfrmTeamProfile;
using test::ButtonOf;
using test::Child;
using test::FocusOn;
using test::ShowPage;
using ui::Button;

namespace {

// A dialog seam that runs `act` before the next confirmation is answered, as another user could
// at that moment, and otherwise hands everything to the fixture's seam.
class ActingDialogs : public ui::Dialogs {
 public:
  ActingDialogs(ui::Dialogs& inner, std::function<void()> act)
      : inner_(inner), act_(std::move(act)) {}
  ui::Button message(const ui::Message& m) override {
    if (m.kind == ui::MsgKind::Confirmation && act_) std::exchange(act_, nullptr)();
    return inner_.message(m);
  }
  std::optional<QString> input(const QString& c, const QString& p, const QString& v) override {
    return inner_.input(c, p, v);
  }
  int exec(QDialog& d) override { return inner_.exec(d); }
  void help(const QString& file, int context) override { inner_.help(file, context); }

 private:
  ui::Dialogs& inner_;
  std::function<void()> act_;
};

}  // namespace

class TeamFaultsTest : public QObject {
  Q_OBJECT
  std::unique_ptr<test::TeamSite> site_;

  test::ScriptedDialogs& dialogs() { return site_->dialogs(); }

 private slots:
  void init() {
    site_ = std::make_unique<test::TeamSite>();
    test::MainPart<QAction>(site_->main(), "ActiveOnly1")->setChecked(false);
  }
  void cleanup() {
    const QString problems = site_->fixture().problems();
    site_.reset();
    QVERIFY2(problems.isEmpty(), qPrintable(problems));
  }

  // The refused filing of a new team leaves it new, with its name still to be filed.
  void aRefusedFilingKeepsTheNewTeamAndItsChanges() {
    QPointer<TfrmTeamProfile> w = site_->NewTeam("ZZ RETRY TEAM", "PHARMACY");
    QVERIFY(w);
    // Another user removes the chosen service before the team is filed.
    QVERIFY(site_->OtherFiles("49", site_->EntryIEN("49", "PHARMACY") + ",", ".01", "@"));
    QString reason;
    dialogs().onDialog("TFrmDisplayError", [&reason](QDialog& d) {
      reason = d.findChild<QPlainTextEdit*>() ? d.findChild<QPlainTextEdit*>()->toPlainText() : "";
      d.accept();
    });
    ButtonOf(*w, "cmdSave")->click();
    QVERIFY2(dialogs().texts().contains("Record was not updated!"),
             qPrintable(dialogs().texts().join('|')));
    QVERIFY2(reason.contains("SERVICE/DEPARTMENT"), qPrintable(reason));
    QCOMPARE(w->Profile.TeamIEN, QString("+1"));
    QVERIFY(w->CreatePending && w->IsNewTeam);
    QVERIFY(!ButtonOf(*w, "cmdPositions")->isEnabled());
    QVERIFY(w->flrTeamData->ChangedControls().contains(Child<TFMEdit>(*w, "txtTeamName")));
    QCOMPARE(site_->TeamIEN("ZZ RETRY TEAM"), QString());

    test::ChooseService(*w, "MENTAL HEALTH");
    dialogs().onDialog("TfrmEnterDate",
                       [](QDialog& d) { d.findChild<QPushButton*>("cmdOk")->click(); });
    ButtonOf(*w, "cmdSave")->click();
    const QString ien = site_->TeamIEN("ZZ RETRY TEAM");
    QVERIFY(!ien.isEmpty());
    QCOMPARE(w->Profile.TeamIEN, ien);
    QCOMPARE(site_->History(ien).size(), 1);
  }

  // A refused edit of a filed team keeps what the user typed.
  void aRefusedEditKeepsWhatWasTyped() {
    QPointer<TfrmTeamProfile> w = site_->Open("BLUE TEAM");
    QVERIFY(w);
    auto* phone = Child<TFMEdit>(*w, "txtPhone");
    FocusOn(phone);
    phone->setText("555-0777");
    test::ChooseService(*w, "PHARMACY");
    QVERIFY(site_->OtherFiles("49", site_->EntryIEN("49", "PHARMACY") + ",", ".01", "@"));
    dialogs().onDialog("TFrmDisplayError", [](QDialog& d) { d.accept(); });
    ButtonOf(*w, "cmdSave")->click();
    QVERIFY(dialogs().texts().contains("Record was not updated!"));
    QCOMPARE(phone->text(), QString("555-0777"));
    QCOMPARE(site_->TeamField("2", ".02"), QString("555-0102"));
    test::ChooseService(*w, "MENTAL HEALTH");
    ButtonOf(*w, "cmdSave")->click();
    QCOMPARE(site_->TeamField("2", ".02"), QString("555-0777"));
  }

  // The Save menu files a new team without an entry; it is locked, the History page is
  // open with the activation entry staged, and Ok files it.
  void aTeamSavedWithoutActivationIsOfferedItsEntry() {
    QPointer<TfrmTeamProfile> w = site_->NewTeam("ZZ LATER TEAM");
    QVERIFY(w);
    w->Save1->trigger();
    const QString ien = site_->TeamIEN("ZZ LATER TEAM");
    QVERIFY(!ien.isEmpty());
    QVERIFY(!site_->OtherCanLock(ien));
    QVERIFY(Child<QWidget>(*w, "tabHistory")->isEnabled());
    QVERIFY(ButtonOf(*w, "cmdStatusOk")->isEnabled());
    QVERIFY(site_->shell().statusMessages.last().contains("no activation entry"));
    ShowPage(*w, "tabHistory");
    ButtonOf(*w, "cmdStatusOk")->click();
    QCOMPARE(site_->History(ien).size(), 1);
    QVERIFY(site_->History(ien).value(0).endsWith("^ACTIVE^NEW TEAM"));
    QVERIFY(test::Trigger(w->mnuEdit, w->NextTeam1));  // the navigation is back
  }

  // The Save button locks the team it created.
  void theSaveButtonLocksTheNewTeam() {
    QPointer<TfrmTeamProfile> w = site_->NewTeam("ZZ HELD TEAM");
    QVERIFY(w);
    dialogs().onDialog("TfrmEnterDate",
                       [](QDialog& d) { d.findChild<QPushButton*>("cmdOk")->click(); });
    ButtonOf(*w, "cmdSave")->click();
    const QString ien = site_->TeamIEN("ZZ HELD TEAM");
    QVERIFY(!ien.isEmpty());
    QVERIFY(!site_->OtherCanLock(ien));
  }

  // When the delete is refused the window still holds the team.
  void aRefusedRemovalKeepsTheLock() {
    QPointer<TfrmTeamProfile> w = site_->NewTeam("ZZ KEPT TEAM");
    QVERIFY(w);
    w->Save1->trigger();
    ShowPage(*w, "tabHistory");
    ButtonOf(*w, "cmdStatusCancel")->click();
    const QString ien = site_->TeamIEN("ZZ KEPT TEAM");
    // Between the check and the delete another user gives the team a history entry.
    auto* fixtureSeam = &dialogs();
    auto previous = ui::Install(std::make_unique<ActingDialogs>(*fixtureSeam, [&] {
      TFMFiler filer;
      filer.setRPCBroker(&site_->other());
      filer.AddFDA("404.58", "+1", ".01", ien);
      filer.AddFDA("404.58", "+1", ".02", "3250101");
      filer.AddFDA("404.58", "+1", ".03", "1");
      QVERIFY(filer.Update());
    }));
    dialogs().answer(Button::Yes);
    const bool triggered = test::Trigger(w->mnuEdit, w->RemoveTeam1);
    ui::Install(std::move(previous));
    QVERIFY(triggered);
    QCOMPARE(dialogs().texts().last(), QString("There was a problem deleting this team."));
    QVERIFY(!site_->OtherCanLock(ien));
    QCOMPARE(w->HeaderText(), QString("ZZ KEPT TEAM"));
  }

  // Removing the first team by name shows the next one, not the deleted one.
  void removingTheFirstTeamShowsTheNext() {
    QPointer<TfrmTeamProfile> w = site_->NewTeam("AAA TEAM");
    QVERIFY(w);
    w->Save1->trigger();
    ShowPage(*w, "tabHistory");
    ButtonOf(*w, "cmdStatusCancel")->click();
    dialogs().answer(Button::Yes);
    QVERIFY(test::Trigger(w->mnuEdit, w->RemoveTeam1));
    QCOMPARE(site_->TeamIEN("AAA TEAM"), QString());
    QCOMPARE(w->HeaderText(), QString("BLUE TEAM"));
    QCOMPARE(w->Profile.TeamIEN, QString("2"));
  }

  // A team not filed yet offers no Remove Team and no Auto-Links.
  void anUnfiledTeamOffersNoRemovalOrLinks() {
    QPointer<TfrmTeamProfile> w = site_->NewTeam("ZZ UNFILED TEAM");
    QVERIFY(w);
    emit w->mnuEdit->aboutToShow();
    QVERIFY(!w->RemoveTeam1->isEnabled());
    QVERIFY(!w->AutoLinks1->isEnabled());
    QVERIFY(!ButtonOf(*w, "cmdAutoLinks")->isEnabled());
  }

  // Delete History Entry deletes the entry that was opened, whatever is selected since,
  // and is not offered while an entry is being added.
  void deleteTakesTheOpenedEntry() {
    QPointer<TfrmTeamProfile> w = site_->Open("GOLD TEAM");
    QVERIFY(w);
    ShowPage(*w, "tabHistory");
    auto* list = Child<QListWidget>(*w, "lstStatus");
    ButtonOf(*w, "cmdStatusAdd")->click();
    emit w->mnuEdit->aboutToShow();
    QVERIFY(!w->DeleteHistoryEntry1->isEnabled());
    ButtonOf(*w, "cmdStatusCancel")->click();

    emit list->itemDoubleClicked(list->item(1));  // 06/30/2022, INACTIVE
    list->setCurrentRow(0);
    dialogs().answer(Button::Yes);
    QVERIFY(test::Trigger(w->mnuEdit, w->DeleteHistoryEntry1));
    QCOMPARE(
        dialogs().texts().last(),
        QString("You are about to delete the 06/30/2022 history entry.\rDo you want to do this?"));
    QCOMPARE(site_->History("3"), QStringList{"01/02/2020^ACTIVE^NEW TEAM"});
  }

  // Next Team asks before it throws edits away.
  void steppingAsksAboutUnsavedChanges() {
    QPointer<TfrmTeamProfile> w = site_->Open("BLUE TEAM");
    QVERIFY(w);
    auto* phone = Child<TFMEdit>(*w, "txtPhone");
    FocusOn(phone);
    phone->setText("555-0123");
    FocusOn(Child<QWidget>(*w, "txtTeamName"));
    dialogs().answer(Button::Abort);
    QVERIFY(test::Trigger(w->mnuEdit, w->NextTeam1));
    QCOMPARE(dialogs().messages.last().buttons, Button::Yes | Button::No | Button::Abort);
    QCOMPARE(w->HeaderText(), QString("BLUE TEAM"));
    QCOMPARE(phone->text(), QString("555-0123"));
    dialogs().answer(Button::Yes);
    QVERIFY(test::Trigger(w->mnuEdit, w->NextTeam1));
    QCOMPARE(site_->TeamField("2", ".02"), QString("555-0123"));
    QCOMPARE(w->HeaderText(), QString("CLOSED TEAM"));
  }

  // When the next team is locked by another session, the team shown stays, locked.
  void steppingOntoALockedTeamKeepsTheTeamShown() {
    QVERIFY(site_->OtherLock("5", true));  // CLOSED TEAM
    QPointer<TfrmTeamProfile> w = site_->Open("BLUE TEAM");
    QVERIFY(w);
    QVERIFY(test::Trigger(w->mnuEdit, w->NextTeam1));
    QCOMPARE(dialogs().texts().last(),
             QString("Sorry, This team is currently locked.\rIn use by ZEPA,ADMIN."));
    QCOMPARE(w->Profile.TeamIEN, QString("2"));
    QCOMPARE(w->HeaderText(), QString("BLUE TEAM"));
    QVERIFY(site_->OtherLock("5", false));
    QVERIFY(!site_->OtherCanLock("2"));
  }

  // Teams are picked by name: a name another team holds is refused, new or renamed, with why.
  void aNameAnotherTeamHoldsIsRefused() {
    QVERIFY(!site_->OpenNew("red team"));  // asked again, then cancelled
    QCOMPARE(dialogs().texts(),
             QStringList{"Team name could not be validated!\rAnother team already has this name."});
    QCOMPARE(site_->Listed("404.51").filter("RED TEAM").size(), 1);

    QPointer<TfrmTeamProfile> w = site_->Open("BLUE TEAM");
    QVERIFY(w);
    auto* name = Child<TFMEdit>(*w, "txtTeamName");
    FocusOn(name);
    name->setText("RED TEAM");
    ButtonOf(*w, "cmdSave")->setFocus();  // the refused name keeps Save from running
    QCOMPARE(
        dialogs().texts().last(),
        QString("The new team name could not be validated\rAnother team already has this name."));
    QCOMPARE(name->text(), QString("BLUE TEAM"));
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(name));
    QCOMPARE(site_->TeamField("2", ".01"), QString("BLUE TEAM"));
  }

  // A name taken on the way to Save is filed by that Save.
  void aRenameTowardsSaveIsFiled() {
    QPointer<TfrmTeamProfile> w = site_->Open("BLUE TEAM");
    QVERIFY(w);
    auto* name = Child<TFMEdit>(*w, "txtTeamName");
    FocusOn(name);
    name->setText("AZURE TEAM");
    dialogs().answer(Button::Yes);
    ButtonOf(*w, "cmdSave")->setFocus();
    QCOMPARE(site_->TeamField("2", ".01"), QString("AZURE TEAM"));
    QVERIFY(!ButtonOf(*w, "cmdSave")->isEnabled());
  }

  // While a history entry is open, nothing steps away from it: the commands (and their keys)
  // are off at once, not only once a menu opens.
  void navigationIsOffWhileAHistoryEntryIsOpen() {
    QPointer<TfrmTeamProfile> w = site_->Open("GOLD TEAM");
    QVERIFY(w);
    const QList<QAction*> navigation = {w->NextTeam1, w->PreviousTeam1, w->OpenTeam1,
                                        w->NewTeam1,  w->popNextTeam,   w->popPreviousTeam,
                                        w->popOpen,   w->popNew};
    auto allAre = [&](bool on) {
      for (QAction* a : navigation)
        if (a->isEnabled() != on) return false;
      return true;
    };
    QVERIFY(allAre(true));
    ShowPage(*w, "tabHistory");
    ButtonOf(*w, "cmdStatusAdd")->click();
    QVERIFY(allAre(false));
    QTest::keyClick(Child<QWidget>(*w, "txtStatusDate"), Qt::Key_U, Qt::ControlModifier);
    QCOMPARE(w->HeaderText(), QString("GOLD TEAM"));
    ButtonOf(*w, "cmdStatusCancel")->click();
    QVERIFY(allAre(true));
    auto* list = Child<QListWidget>(*w, "lstStatus");
    emit list->itemDoubleClicked(list->item(0));
    QVERIFY(allAre(false));
    ButtonOf(*w, "cmdStatusCancel")->click();
    QVERIFY(allAre(true));
  }

  // Text typed into the institution box without a chosen item never files the institution
  // held before as if it were the one shown.
  void typedInstitutionTextIsNotTheOldInstitution() {
    QPointer<TfrmTeamProfile> w = site_->Open("BLUE TEAM");
    QVERIFY(w);
    const QString before = site_->TeamField("2", ".07");
    ShowPage(*w, "tabSettings");
    auto* box = Child<TFMComboBoxLookUp>(*w, "cboInstitution");
    FocusOn(box);
    box->setEditText("NOWHERE CLINIC");
    box->Modified = true;  // as typing marks it
    FocusOn(Child<QWidget>(*w, "txtAllowed"));
    dialogs().onDialog("TFrmDisplayError", [](QDialog& d) { d.accept(); });
    ButtonOf(*w, "cmdSave")->click();
    QVERIFY2(dialogs().texts().contains("Record was not updated!"),
             qPrintable(dialogs().texts().join('|')));
    QCOMPARE(site_->TeamField("2", ".07"), before);
  }

  // A phone number the server refuses is explained, and the typed text stays for correction;
  // closing then asks before the text is lost.
  void aRefusedPhoneIsExplainedAndKept() {
    QPointer<TfrmTeamProfile> w = site_->Open("BLUE TEAM");
    QVERIFY(w);
    auto* phone = Child<TFMEdit>(*w, "txtPhone");
    FocusOn(phone);
    phone->selectAll();
    QTest::keyClicks(phone, "12");
    QString reason;
    dialogs().onDialog("TFrmDisplayError", [&reason](QDialog& d) {
      if (auto* text = d.findChild<QPlainTextEdit*>()) reason = text->toPlainText();
      d.accept();
    });
    Child<QWidget>(*w, "txtAllowed")->setFocus();
    QVERIFY2(reason.contains("TELEPHONE"), qPrintable(reason));
    QCOMPARE(phone->text(), QString("12"));
    QTRY_COMPARE(w->focusWidget(), static_cast<QWidget*>(phone));  // back for correction
    dialogs().answer(Button::Abort);
    w->close();
    QVERIFY(w);
    QCOMPARE(dialogs().texts().last(),
             QString("You have not saved your current changes!\rDo you want to save them now?"));
    QCOMPARE(site_->TeamField("2", ".02"), QString("555-0102"));
  }

  // A status the server refuses is taken back: the box shows what it showed before.
  void aRefusedStatusShowsTheStatusBefore() {
    QPointer<TfrmTeamProfile> w = site_->Open("GOLD TEAM");  // inactive since 06/30/2022
    QVERIFY(w);
    ShowPage(*w, "tabHistory");
    ButtonOf(*w, "cmdStatusAdd")->click();
    auto* status = Child<TFMComboBox>(*w, "cboStatus");
    QCOMPARE(status->currentText(), QString("ACTIVE"));
    const qsizetype said = site_->shell().statusMessages.size();
    status->setCurrentIndex(0);  // INACTIVE again
    emit status->activated(0);
    QCOMPARE(site_->shell().statusMessages.size(), said + 1);  // the server's reason
    QCOMPARE(status->currentText(), QString("ACTIVE"));
    QCOMPARE(status->InternalValue, QString("1"));
  }
};

QTEST_MAIN(TeamFaultsTest)
#include "team_faults_test.moc"
