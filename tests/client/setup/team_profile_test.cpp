// The team window against zepa-server on the fixture site, through its widgets and the dialog
// seam: creating a team with either Save, the name rules, renaming, the allowed assignments,
// the History page (preset status, inactivation and its review, deleting entries), Remove Team,
// the lock, stepping in name order, Undo, the active-only picker, closing, and the team summary.
#include <QApplication>
#include <QCalendarWidget>
#include <QListWidget>
#include <QMdiArea>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QtTest>

#include "client/datadict/filer.h"
#include "client/datadict/gui/fm_check_box.h"
#include "client/datadict/gui/fm_combo_box_lookup.h"
#include "client/datadict/gui/fm_edit.h"
#include "client/datadict/gui/fm_label.h"
#include "client/mainwin/blocks/discharge_memo.h"
#include "client/mainwin/dates/date_entry_field.h"
#include "client/mainwin/dates/enter_date.h"
#include "client/mainwin/main/main_window.h"
#include "client/session/fm_dates.h"
#include "client/session/team_summary.h"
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

// Today in the form the date field writes, month first and two digits each, so 2 March 2026 reads
// 03/02/2026. It is taken once, when the program starts.
const QString kToday = QDate::currentDate().toString("MM/dd/yyyy");

// Found by object name on each call, so no pointer is kept that could outlive the window. The list
// can be read whichever page is in front.
QListWidget& StatusList(TfrmTeamProfile& w) {
  return *Child<QListWidget>(w, "lstStatus");
}

// The status line's texts without the saving and filing messages of the window.
QStringList Items(const QListWidget& list) {
  // Each row's text is taken unchanged and in list order, with the two blanks the window puts
  // before a date, so expectations read "  03/02/2026". An empty list gives an empty result.
  QStringList out;
  for (int i = 0; i < list.count(); ++i) out << list.item(i)->text();
  return out;
}

}  // namespace

// Each slot drives one window through its widgets and then reads the result back through the site,
// as filed fields, history and locks. Answers and dialog handlers have to be in place before the
// click or focus change that raises the box, because the box is answered inside that call. The
// fixture's teams are RED 1, BLUE 2, GOLD 3, EMPTY 4 and CLOSED 5, and the tests use these numbers
// directly.
class TeamProfileTest : public QObject {
  Q_OBJECT
  std::unique_ptr<test::TeamSite> site_;

  test::ScriptedDialogs& dialogs() { return site_->dialogs(); }

  // Only registers the handler, so it must be called before the Save click that opens the date
  // dialog. The date is captured by value because the handler runs after this method has returned.
  void AcceptDate(const QDate& date = QDate::currentDate()) {
    dialogs().onDialog("TfrmEnterDate", [date](QDialog& d) {
      // A failed QCOMPARE returns from the handler only, so with a wrong title no date is chosen
      // and Ok is not pressed.
      QCOMPARE(d.windowTitle(), QString("Enter Team Activation Date:"));
      d.findChild<QCalendarWidget*>("OvcCal")->setSelectedDate(date);
      d.findChild<QPushButton*>("cmdOk")->click();
    });
  }

  // Add on the History page with the status and the first reason of that text.
  void AddStatus(TfrmTeamProfile& w, const QString& date, const QString& reason) {
    ShowPage(w, "tabHistory");
    // The status stays as Add presets it. Both callers use teams whose last entry is ACTIVE, so
    // the preset is INACTIVE and fits the inactivation reason they pass. Nothing is filed until
    // the caller clicks cmdStatusOk.
    ButtonOf(w, "cmdStatusAdd")->click();
    auto* field = Child<mainwin::DateEntryField>(w, "txtStatusDate");
    // The text must match this pattern exactly, as in 12/01/2030; otherwise fromString gives an
    // invalid date.
    field->setDate(QDate::fromString(date, "MM/dd/yyyy"));
    auto* reasons = Child<QComboBox>(w, "cboReasons");
    FocusOn(reasons);
    // findText gives -1 for a reason that is not in the list, and the box is then left with
    // nothing chosen.
    reasons->setCurrentIndex(reasons->findText(reason));
    // Qt sends activated only for a choice made by the user, not for setCurrentIndex, so it is
    // sent by hand to let the window react to the reason.
    emit reasons->activated(reasons->currentIndex());
  }

 private slots:
  // A new site for each test keeps their data apart: one test deletes EMPTY TEAM, and a later one
  // still expects to step onto it.
  void init() { site_ = std::make_unique<test::TeamSite>(); }
  void cleanup() {
    // The problems are read first because the fixture goes away with the site. The site is
    // released before the check because a failing QVERIFY2 returns at once and would skip the
    // release.
    const QString problems = site_->fixture().problems();
    site_.reset();
    QVERIFY2(problems.isEmpty(), qPrintable(problems));
  }

  // The Save button files a new team, asks for its activation date and files one ACTIVE entry from
  // the answer. A fixed day is picked instead of the dialog's default, so the entry 03/02/2026
  // shows that the chosen date was used.
  void saveButtonCreatesTheTeamWithOneActivationEntry() {
    QPointer<TfrmTeamProfile> w = site_->NewTeam("ZZ NORTH TEAM");
    QVERIFY(w);
    QCOMPARE(w->HeaderText(), QString("ZZ NORTH TEAM"));
    // The dots belong to a team not filed yet, when Save goes on to ask for a date. Once the team
    // is filed the caption loses them, as checked further down.
    QCOMPARE(ButtonOf(*w, "cmdSave")->text(), QString("Sa&ve..."));
    QVERIFY(ButtonOf(*w, "cmdSave")->isEnabled());
    AcceptDate(QDate(2026, 3, 2));
    ButtonOf(*w, "cmdSave")->click();

    const QString ien = site_->TeamIEN("ZZ NORTH TEAM");
    QVERIFY(!ien.isEmpty());
    // Until it is filed the team goes by "+1"; the window must take over the real number, or later
    // saves and locks would not refer to the filed record.
    QCOMPARE(w->Profile.TeamIEN, ien);
    QCOMPARE(site_->History(ien), QStringList{"03/02/2026^ACTIVE^NEW TEAM"});
    QCOMPARE(site_->TeamField(ien, ".03"), QString("1"));  // PRIMARY CARE, by default
    QCOMPARE(site_->TeamField(ien, ".05"), QString("1"));
    QCOMPARE(site_->TeamField(ien, ".07"), QString("1"));  // the user's institution
    // The whole list is compared, so order counts too: the team is filed before its history entry,
    // which needs the team's number.
    QCOMPARE(site_->shell().statusMessages,
             (QStringList{" Changes to ZZ NORTH TEAM saved.", "  History Saved"}));
    QCOMPARE(Items(StatusList(*w)), QStringList{"  03/02/2026"});
    QCOMPARE(ButtonOf(*w, "cmdSave")->text(), QString("Sa&ve"));
    QVERIFY(!w->CreatePending && !w->IsNewTeam);
    QVERIFY(Child<QWidget>(*w, "tabHistory")->isEnabled());
    QVERIFY(!site_->OtherCanLock(ien));  // the window holds the new team
  }

  void saveMenuCreatesTheTeamWithoutAskingADate() {
    QPointer<TfrmTeamProfile> w = site_->NewTeam("ZZ SOUTH TEAM");
    QVERIFY(w);
    // A disabled QAction ignores trigger(), so Save1 has to be enabled before the next line. If it
    // already is, the || skips the Trigger call and the next line does the saving.
    QVERIFY(w->Save1->isEnabled() || test::Trigger(w->mnuFile, w->Save1));
    w->Save1->trigger();
    QCOMPARE(site_->dialogs().dialogs, QStringList{"TfrmLookUp"});  // no date dialog
    const QString ien = site_->TeamIEN("ZZ SOUTH TEAM");
    QVERIFY(!ien.isEmpty());
    QCOMPARE(site_->History(ien), QStringList());
    // The menu's message begins with ">> " where the button's begins with a single blank. value(0)
    // gives an empty string if there was no message, so the comparison fails instead of reading
    // past the list.
    QCOMPARE(site_->shell().statusMessages.value(0), QString(">> Changes to ZZ SOUTH TEAM saved."));
    QVERIFY(!site_->OtherCanLock(ien));
  }

  // The team's filing does not depend on the date dialog: turning the dialog down leaves a filed
  // team with an empty history.
  void cancelledActivationDateFilesNoEntry() {
    QPointer<TfrmTeamProfile> w = site_->NewTeam("ZZ EAST TEAM");
    QVERIFY(w);
    dialogs().onDialog("TfrmEnterDate", [](QDialog& d) { d.reject(); });
    ButtonOf(*w, "cmdSave")->click();
    const QString ien = site_->TeamIEN("ZZ EAST TEAM");
    QVERIFY(!ien.isEmpty());
    QCOMPARE(site_->History(ien), QStringList());
  }

  // Two characters are refused and three are taken, so "ZZQ" marks the lower bound. A refusal
  // explains itself and then asks for the name again, which is why the same prompt is recorded
  // twice.
  void newTeamNamesNeedThreeCharacters() {
    // Queued before NewTeam supplies its own name, so the first prompt gets "ab" and the second
    // "ZZQ".
    dialogs().answerInput("ab");  // refused, asked again
    QPointer<TfrmTeamProfile> w = site_->NewTeam("ZZQ");
    QVERIFY(w);
    QCOMPARE(dialogs().prompts,
             (QStringList{"Team Name: Enter New Team Name:", "Team Name: Enter New Team Name:"}));
    QCOMPARE(dialogs().texts(),
             QStringList{"The team name must be greater\rthan three characters!"});
    QCOMPARE(w->HeaderText(), QString("ZZQ"));
    QCOMPARE(w->Profile.TeamIEN, QString("+1"));
  }

  void saveNamesTheEmptyRequiredFields() {
    // Switched off before the window opens; otherwise a new team starts with PRIMARY CARE as its
    // purpose and only the service would be missing.
    test::MainPart<QAction>(site_->main(), "mnuPrimCare")->setChecked(false);
    QPointer<TfrmTeamProfile> w = site_->OpenNew("ZZ BARE TEAM");
    QVERIFY(w);
    QVERIFY(!ButtonOf(*w, "cmdSave")->isEnabled());  // not while fields are missing
    // The menu command still runs while the button is off, and it is the way to the message that
    // names the missing fields.
    QVERIFY(test::Trigger(w->mnuFile, w->Save1));
    QCOMPARE(dialogs().texts(),
             QStringList{"The following fields are required:\rTeam Purpose\rService"});
    QCOMPARE(dialogs().messages[0].buttons, Button::Ok | Button::Help);
    for (const char* name : {"cboPurpose", "cboService"})
      QCOMPARE(Child<QWidget>(*w, name)->palette().color(QPalette::Base), QColor(Qt::yellow));
    // The institution is preset from the user, so it is not missing and keeps its white
    // background.
    QCOMPARE(Child<QWidget>(*w, "cboInstitution")->palette().color(QPalette::Base),
             QColor(Qt::white));
    QCOMPARE(site_->TeamIEN("ZZ BARE TEAM"), QString());
  }

  // The length is checked when the focus leaves the field. A name of 31 characters is turned down
  // with a message, and the team's present name is put back.
  void renameRefusesThirtyOneCharacters() {
    QPointer<TfrmTeamProfile> w = site_->Open("BLUE TEAM");
    QVERIFY(w);
    auto* name = Child<TFMEdit>(*w, "txtTeamName");
    FocusOn(name);
    name->setText(QString(31, 'B'));
    Child<QWidget>(*w, "txtPhone")->setFocus();  // refused: the focus comes back
    QCOMPARE(dialogs().texts(), QStringList{"The field entry must be less than 30 characters!"});
    QCOMPARE(name->text(), QString("BLUE TEAM"));
    // Restoring the text is not enough: a change still marked as pending would be sent by the next
    // Save.
    QVERIFY(flrTeamPending(*w).isEmpty());
  }

  // Leaving the field asks for confirmation, and Yes changes the header at once. The record gets
  // the new name only when Save is clicked.
  void renameAsksAndFiles() {
    QPointer<TfrmTeamProfile> w = site_->Open("BLUE TEAM");
    QVERIFY(w);
    auto* name = Child<TFMEdit>(*w, "txtTeamName");
    FocusOn(name);
    name->setText("AZURE TEAM");
    dialogs().answer(Button::Yes);
    FocusOn(Child<QWidget>(*w, "txtPhone"));
    QCOMPARE(dialogs().texts(),
             QStringList{"You are about to change the name of the BLUE TEAM Team!\r"
                         "Do you want to do this?"});
    QCOMPARE(dialogs().messages[0].buttons, Button::Yes | Button::Cancel | Button::Help);
    QCOMPARE(w->HeaderText(), QString("AZURE TEAM"));
    ButtonOf(*w, "cmdSave")->click();
    QCOMPARE(site_->TeamField("2", ".01"), QString("AZURE TEAM"));
  }

  // The field drops the comma when the focus leaves it, so "1,500" becomes "1500" both on the
  // screen and in the filed field.
  void allowedAssignmentsAreFiledWithoutCommas() {
    QPointer<TfrmTeamProfile> w = site_->Open("BLUE TEAM");
    QVERIFY(w);
    ShowPage(*w, "tabSettings");
    auto* allowed = Child<TFMEdit>(*w, "txtAllowed");
    FocusOn(allowed);
    allowed->setText("1,500");
    FocusOn(Child<QWidget>(*w, "cboService"));
    QCOMPARE(allowed->text(), QString("1500"));
    ButtonOf(*w, "cmdSave")->click();
    QCOMPARE(site_->TeamField("2", ".08"), QString("1500"));
  }

  // Qt Test calls this slot first and runs the test of the same name once per row. An empty team
  // name stands for a team without history, which the test has to create itself.
  void addPresetsTheOtherStatus_data() {
    QTest::addColumn<QString>("team");
    QTest::addColumn<QString>("preset");
    QTest::newRow("after ACTIVE") << "RED TEAM"
                                  << "INACTIVE";
    QTest::newRow("after INACTIVE") << "GOLD TEAM"
                                    << "ACTIVE";
    QTest::newRow("no entries") << ""
                                << "ACTIVE";
  }
  // Add proposes the opposite of the last entry's status, and ACTIVE when there is no entry yet.
  // The date starts as today.
  void addPresetsTheOtherStatus() {
    QFETCH(QString, team);
    QFETCH(QString, preset);
    QPointer<TfrmTeamProfile> w;
    if (team.isEmpty()) {
      // A team filed by the Save menu has no entry yet; its staged one is cancelled first.
      w = site_->NewTeam("ZZ WEST TEAM");
      QVERIFY(w);
      w->Save1->trigger();
      ShowPage(*w, "tabHistory");
      ButtonOf(*w, "cmdStatusCancel")->click();
    } else {
      // GOLD TEAM is inactive, and the picker leaves inactive teams out while this option is on.
      test::MainPart<QAction>(site_->main(), "ActiveOnly1")->setChecked(false);
      w = site_->Open(team);
    }
    QVERIFY(w);
    ShowPage(*w, "tabHistory");
    ButtonOf(*w, "cmdStatusAdd")->click();
    QCOMPARE(Child<QComboBox>(*w, "cboStatus")->currentText(), preset);
    QCOMPARE(Child<mainwin::DateEntryField>(*w, "txtStatusDate")->enteredText(), kToday);
    QVERIFY(ButtonOf(*w, "cmdStatusCancel")->isEnabled());
    // Ok stays off although status and date are already filled in; it comes on once a reason is
    // chosen, as AddStatus does. Add is off because an entry is already open.
    QVERIFY(!ButtonOf(*w, "cmdStatusOk")->isEnabled() &&
            !ButtonOf(*w, "cmdStatusAdd")->isEnabled());
  }

  // RED TEAM still has patients, so Ok brings up a review that lists them instead of filing the
  // entry. The text is copied inside the handler, while the dialog exists.
  void inactivationWithPatientsShowsTheReviewAndFilesNothing() {
    QPointer<TfrmTeamProfile> w = site_->Open("RED TEAM");
    QVERIFY(w);
    QStringList review;
    dialogs().onDialog("TFRMDISCHARGEMEMO", [&review](QDialog& d) {
      review = d.findChild<QPlainTextEdit*>()->toPlainText().split('\n');
      d.reject();
    });
    AddStatus(*w, kToday, "TEAM INACTIVATED");
    QVERIFY(ButtonOf(*w, "cmdStatusOk")->isEnabled());
    ButtonOf(*w, "cmdStatusOk")->click();
    QCOMPARE(dialogs().dialogs.last(), QString("TFRMDISCHARGEMEMO"));
    QVERIFY2(review.join('|').contains("ADAMS,RUTH"), qPrintable(review.join('|')));
    // Only the entry that was there before remains, so the inactivation did not reach the server.
    QCOMPARE(site_->History("1"), QStringList{"01/02/2020^ACTIVE^NEW TEAM"});
    QVERIFY(ButtonOf(*w, "cmdStatusAdd")->isEnabled());
  }

  // EMPTY TEAM has no patients, so the same steps file the entry without a review. The list shows
  // the date as 12/01/2030, the labels as DEC 01, 2030.
  void inactivationWithoutPatientsIsFiled() {
    QPointer<TfrmTeamProfile> w = site_->Open("EMPTY TEAM");
    QVERIFY(w);
    QCOMPARE(Child<QLabel>(*w, "lblCurrentInact")->text(), QString("None"));
    AddStatus(*w, "12/01/2030", "TEAM INACTIVATED");
    ButtonOf(*w, "cmdStatusOk")->click();
    QCOMPARE(site_->History("4"),
             (QStringList{"01/02/2020^ACTIVE^NEW TEAM", "12/01/2030^INACTIVE^TEAM INACTIVATED"}));
    QCOMPARE(Child<QLabel>(*w, "lblCurrentInact")->text(), QString("DEC 01, 2030"));
    // The later inactivation fills its own label and leaves the effective date on the ACTIVE entry
    // of 2020.
    QCOMPARE(Child<QLabel>(*w, "lblEffective")->text(), QString("JAN 02, 2020"));
    QCOMPARE(Items(StatusList(*w)), (QStringList{"  01/02/2020", "  12/01/2030"}));
    QCOMPARE(site_->shell().statusMessages.last(), QString("History entry saved."));
  }

  // Removal goes in two stages: the history entry blocks it at first, and once that entry is
  // deleted the same command asks for confirmation and deletes the team.
  void historyEntriesGoFirstThenRemoveTeam() {
    QPointer<TfrmTeamProfile> w = site_->Open("EMPTY TEAM");
    QVERIFY(w);
    // With its entry still there the team cannot go.
    QVERIFY(test::Trigger(w->mnuEdit, w->RemoveTeam1));
    QVERIFY2(dialogs().texts().value(0).startsWith("The following conditions prevent deletion:"),
             qPrintable(dialogs().texts().value(0)));
    ShowPage(*w, "tabHistory");
    // The delete command works on the entry that was opened, so the row is opened first, with the
    // signal a double-click would send.
    emit StatusList(*w).itemDoubleClicked(StatusList(*w).item(0));
    dialogs().answer(Button::Yes);
    QVERIFY(test::Trigger(w->mnuEdit, w->DeleteHistoryEntry1));
    QCOMPARE(
        dialogs().texts().last(),
        QString("You are about to delete the 01/02/2020 history entry.\rDo you want to do this?"));
    QCOMPARE(site_->History("4"), QStringList());
    QCOMPARE(StatusList(*w).count(), 0);

    dialogs().answer(Button::Yes);
    QVERIFY(test::Trigger(w->mnuEdit, w->RemoveTeam1));
    QCOMPARE(dialogs().texts().last(),
             QString("You are about to delete the EMPTY TEAM Team\rDo you want to do this?"));
    QCOMPARE(site_->TeamIEN("EMPTY TEAM"), QString());
    QCOMPARE(w->HeaderText(), QString("CLOSED TEAM"));  // the team before it by name
    QCOMPARE(site_->shell().statusMessages.last(), QString("EMPTY TEAM was deleted."));
  }

  void removeTeamIsRefusedWhileAnythingRefersToIt() {
    QPointer<TfrmTeamProfile> w = site_->Open("RED TEAM");
    QVERIFY(w);
    QVERIFY(test::Trigger(w->mnuEdit, w->RemoveTeam1));
    const QString text = dialogs().texts().value(0);
    QVERIFY2(text.startsWith("The following conditions prevent deletion:\r"), qPrintable(text));
    QCOMPARE(dialogs().messages[0].buttons, Button::Ok | Button::Help);
    // One of the four breaks ends the heading matched above, which leaves three for the
    // conditions.
    QCOMPARE(text.count('\r'), 4);  // positions, history and patients, each on its line
    QCOMPARE(site_->TeamIEN("RED TEAM"), QString("1"));
  }

  // The other session takes the lock first. The window waits, gives up and does not stay open, so
  // the pointer comes back null.
  void aTeamHeldByAnotherSessionIsNotOpened() {
    QVERIFY(site_->OtherLock("1", true));
    QPointer<TfrmTeamProfile> w = site_->Open("RED TEAM");
    QVERIFY(!w);
    // The refusal names the user the server says holds the team.
    QCOMPARE(dialogs().texts(),
             QStringList{"Sorry, This team is currently locked.\rIn use by ZEPA,ADMIN."});
    // The command is off while a team window is open, so it must be on again after the refusal, or
    // no team could be opened any more.
    QVERIFY(test::MainPart<QAction>(site_->main(), "Teamsetup1")->isEnabled());
    // The wait was shown, and is over.
    QCOMPARE(site_->shell().statusMessages.filter("waiting up to 10 seconds").size(), 1);
    QCOMPARE(site_->shell().statusMessages.last(),
             QString("The team is still in use by ZEPA,ADMIN."));
    // A null override cursor means that the cursor set for the wait was taken off again.
    QVERIFY(!QApplication::overrideCursor());
  }

  // The steps from BLUE TEAM pass the records 5, 4, 3 and 1, so the order comes from the names and
  // not from the record numbers. Each step releases the team left behind and locks the one shown.
  void nextAndPreviousFollowTheNames() {
    QPointer<TfrmTeamProfile> w = site_->Open("BLUE TEAM");
    QVERIFY(w);
    QStringList shown;
    for (int i = 0; i < 4; ++i) {
      QVERIFY(test::Trigger(w->mnuEdit, w->NextTeam1));
      shown << w->HeaderText();
    }
    QCOMPARE(shown, (QStringList{"CLOSED TEAM", "EMPTY TEAM", "GOLD TEAM", "RED TEAM"}));
    QVERIFY(test::Trigger(w->mnuEdit, w->NextTeam1));  // the last team stays
    QCOMPARE(w->HeaderText(), QString("RED TEAM"));
    QVERIFY(test::Trigger(w->mnuEdit, w->PreviousTeam1));
    QCOMPARE(w->HeaderText(), QString("GOLD TEAM"));
    QVERIFY(site_->OtherCanLock("1"));   // RED TEAM was let go
    QVERIFY(!site_->OtherCanLock("3"));  // GOLD TEAM is held
  }

  // Starting a new team inside an open window releases RED TEAM. Undo drops the new team without
  // filing it, then reads RED TEAM again and takes its lock back.
  void undoOfANewTeamReturnsToTheTeamShownBefore() {
    QPointer<TfrmTeamProfile> w = site_->Open("RED TEAM");
    QVERIFY(w);
    dialogs().answerInput("ZZ UNDONE TEAM");
    QVERIFY(test::Trigger(w->mnuFile, w->NewTeam1));
    QCOMPARE(w->HeaderText(), QString("ZZ UNDONE TEAM"));
    QVERIFY(site_->OtherCanLock("1"));
    ButtonOf(*w, "cmdUndo")->click();
    QCOMPARE(w->HeaderText(), QString("RED TEAM"));
    QCOMPARE(w->Profile.TeamIEN, QString("1"));
    QCOMPARE(Child<TFMEdit>(*w, "txtPhone")->text(), QString("555-0101"));
    QVERIFY(!site_->OtherCanLock("1"));  // locked again
    QCOMPARE(site_->TeamIEN("ZZ UNDONE TEAM"), QString());
  }

  // The window locks the team it holds again when it reads it again; one unlock frees it.
  void undoOfEditsReadsTheTeamAgainAndKeepsItLocked() {
    QPointer<TfrmTeamProfile> w = site_->Open("BLUE TEAM");
    QVERIFY(w);
    auto* phone = Child<TFMEdit>(*w, "txtPhone");
    FocusOn(phone);
    phone->setText("555-0144");
    // Moving the focus away ends the edit, so the window counts the phone as changed and Undo
    // becomes available.
    FocusOn(Child<QWidget>(*w, "txtTeamName"));
    QVERIFY(ButtonOf(*w, "cmdUndo")->isEnabled());
    ButtonOf(*w, "cmdUndo")->click();
    QCOMPARE(phone->text(), QString("555-0102"));
    QVERIFY(w->flrTeamData->ChangedControls().isEmpty());
    QVERIFY(!site_->OtherCanLock("2"));
    ButtonOf(*w, "cmdClose")->click();
    // The pointer goes null when the window is deleted, which may need the event loop, so this
    // waits for it before the lock is checked.
    QTRY_VERIFY(!w);
    QVERIFY(site_->OtherCanLock("2"));
  }

  // F2 opens and closes the calendar, which starts on the date in the field: today for a fresh
  // entry. Clicking a day writes it into the field and closes the calendar.
  void theCalendarPutsItsDayIntoTheDate() {
    QPointer<TfrmTeamProfile> w = site_->Open("RED TEAM");
    QVERIFY(w);
    ShowPage(*w, "tabHistory");
    ButtonOf(*w, "cmdStatusAdd")->click();
    auto* date = Child<mainwin::DateEntryField>(*w, "txtStatusDate");
    auto* calendar = Child<QCalendarWidget>(*w, "calStatus");
    QTest::keyClick(date, Qt::Key_F2);
    QVERIFY(calendar->isVisible());
    // All six weeks of the month show, not squeezed into the page.
    QTRY_VERIFY2(calendar->height() >= calendar->minimumSizeHint().height(),
                 qPrintable(QString::number(calendar->height())));
    QCOMPARE(calendar->selectedDate(), QDate::currentDate());
    emit calendar->clicked(QDate(2031, 5, 6));
    QVERIFY(!calendar->isVisible());
    QCOMPARE(date->enteredText(), QString("05/06/2031"));
    QTest::keyClick(date, Qt::Key_F2);
    // Sending clicked by hand does not itself move the calendar's selection, so finding 6 May 2031
    // selected shows that the window carried the date over.
    QCOMPARE(calendar->selectedDate(), QDate(2031, 5, 6));
    QTest::keyClick(date, Qt::Key_F2);
    QVERIFY(!calendar->isVisible());
  }

  // With the option on, the picker offers RED TEAM but not the inactive GOLD TEAM. With it off,
  // all five fixture teams are listed.
  void activeOnlyScreensThePicker() {
    test::MainPart<QAction>(site_->main(), "ActiveOnly1")->setChecked(true);
    QPointer<TfrmTeamProfile> w = site_->Open("RED TEAM");
    QVERIFY(w);
    QVERIFY(site_->pickerItems.contains("RED TEAM"));
    QVERIFY(!site_->pickerItems.contains("GOLD TEAM"));
    test::MainPart<QAction>(site_->main(), "ActiveOnly1")->setChecked(false);
    // The checks sit in the handler because the list can be read only while the picker is up. The
    // dialog is then rejected to try a cancelled choice.
    dialogs().onDialog("TfrmLookUp", [this](QDialog& d) {
      QCOMPARE(d.windowTitle(), QString("Select Team"));
      QCOMPARE(d.findChild<QListWidget*>("lstPick")->count(), 5);
      d.reject();
    });
    QVERIFY(test::Trigger(w->mnuFile, w->OpenTeam1));
    QVERIFY(w);  // cancelled with a team shown: nothing changes
    QCOMPARE(w->HeaderText(), QString("RED TEAM"));
  }

  // Abort keeps the window and the edit. No closes without filing, so the stored phone is still
  // 555-0102, the lock is free and the setup command is on again.
  void closingAsksAboutUnsavedChanges() {
    QPointer<TfrmTeamProfile> w = site_->Open("BLUE TEAM");
    QVERIFY(w);
    QVERIFY(!test::MainPart<QAction>(site_->main(), "Teamsetup1")->isEnabled() &&
            !test::MainPart<QToolButton>(site_->main(), "cmdTeam")->isEnabled());
    // Held while the window is open, also when the main window's menus are brought up to date.
    site_->main().UpdateMenus();
    QVERIFY(!test::MainPart<QAction>(site_->main(), "Teamsetup1")->isEnabled() &&
            !test::MainPart<QToolButton>(site_->main(), "cmdTeam")->isEnabled());
    auto* phone = Child<TFMEdit>(*w, "txtPhone");
    FocusOn(phone);
    phone->setText("555-0199");
    FocusOn(Child<QWidget>(*w, "txtTeamName"));
    dialogs().answer(Button::Abort);
    ButtonOf(*w, "cmdClose")->click();
    // The pointer is tested first because isVisible() must not be called on a window that is
    // already deleted.
    QVERIFY(w && w->isVisible());
    dialogs().answer(Button::No);
    ButtonOf(*w, "cmdClose")->click();
    QTRY_VERIFY(!w);
    QVERIFY(site_->OtherCanLock("2"));
    QCOMPARE(site_->TeamField("2", ".02"), QString("555-0102"));
    QVERIFY(test::MainPart<QAction>(site_->main(), "Teamsetup1")->isEnabled() &&
            test::MainPart<QToolButton>(site_->main(), "cmdTeam")->isEnabled());
  }

  // The Help button passes the context of the page in front, so the three pages must give three
  // different numbers in tab order.
  void helpFollowsThePage() {
    QPointer<TfrmTeamProfile> w = site_->Open("BLUE TEAM");
    QVERIFY(w);
    auto* tabs = Child<QTabWidget>(*w, "tabTeam");
    QList<int> contexts;
    for (const char* page : {"tabGeneral", "tabSettings", "tabHistory"}) {
      tabs->setCurrentWidget(Child<QWidget>(*w, page));
      ButtonOf(*w, "cmdHelp")->click();
      contexts << dialogs().helps.last().second;
    }
    QCOMPARE(contexts, (QList<int>{41210, 41220, 41230}));
  }

  void teamSummaryReadsTheCounts() {
    session::TdmcTeam team(site_->main().Broker());
    team.ReadTeamSummary("2");
    QCOMPARE(session::TeamSummary.ErrorText, QString("<none>"));
    QCOMPARE(session::TeamSummary.Name, QString("BLUE TEAM"));
    QCOMPARE(session::TeamSummary.Actual, 2);
    QCOMPARE(session::TeamSummary.Allowed, 2);
    QVERIFY(session::TeamSummary.PrimaryCare && !session::TeamSummary.Closed);
    team.ReadTeamSummary("5");
    QVERIFY(session::TeamSummary.Closed);
    QCOMPARE(session::TeamSummary.Actual, 1);

    // A broker error is kept in the summary, not raised.
    TRPCBroker unconnected;
    // Port 1 on the local machine normally has no listener, so the connection fails without any
    // outside network.
    unconnected.setServer("127.0.0.1");
    unconnected.setListenerPort(1);
    session::TdmcTeam offline(unconnected);
    offline.ReadTeamSummary("2");
    QVERIFY(session::TeamSummary.ErrorText != "<none>");
    QVERIFY(session::TeamSummary.ErrorText.size() <= 200);
    // An empty name shows that the failed read cleared the values left by the read of team 5, so
    // old data cannot pass for the new team's.
    QVERIFY(session::TeamSummary.Name.isEmpty());
  }

 private:
  // Kept out of the private slots section because Qt Test would take a slot there for a test.
  static QList<TFMDataControl*> flrTeamPending(TfrmTeamProfile& w) {
    return w.flrTeamData->ChangedControls();
  }
};

// Supplies main() with the application object that widgets need. The moc include has to follow
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TeamProfileTest)
#include "team_profile_test.moc"
