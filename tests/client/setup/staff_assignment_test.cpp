// The staff windows and their lookups against zepa-server on the fixture site, through their
// widgets and the dialog seam: assigning and inactivating with the default dates, the FTEE
// rules, the staff search, preceptor links and the closing question, an edited opened entry,
// Inactivate without a current holder, a typed date checked once, and Delete Assignment.
#include <QCalendarWidget>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMenu>
#include <QPushButton>
#include <QtTest>

#include "client/datadict/filer.h"
#include "client/datadict/gui/fm_combo_box.h"
#include "client/datadict/gui/fm_edit.h"
#include "client/datadict/gui/fm_label.h"
#include "client/mainwin/dates/date_entry_field.h"
#include "client/mainwin/main/main_window.h"
#include "client/setup/staff_lookup.h"
#include "tests/client/setup/position_window.h"
#include "tests/support/qt/main_part.h"

using namespace zepa;
using setup::TfrmAssigned;
using setup::TfrmStaff;
using test::Child;
using test::FocusOn;

namespace {

// Read once when the program loads, so every expected date in a run rests on the same day; a run
// that crosses midnight would then differ from the dates the windows propose.
const QDate kToday = QDate::currentDate();

// Same mm/dd/yyyy form as Assignments() returns and the assignment list shows, so expected lines
// can be built by joining strings.
QString Text(const QDate& date) {
  return date.toString("MM/dd/yyyy");
}

// Texts come back untrimmed: the tests also compare the leading blanks of the assignment lines.
QStringList Items(const QListWidget& list) {
  QStringList out;
  for (int i = 0; i < list.count(); ++i) out << list.item(i)->text();
  return out;
}

}  // namespace

class StaffAssignmentTest : public QObject {
  Q_OBJECT
  std::unique_ptr<test::PositionSite> site_;

  test::ScriptedDialogs& dialogs() { return site_->dialogs(); }

  // The staff lookup finds `text` and takes the line of `name` (none: cancels).
  void PickStaff(const QString& text, const QString& name) {
    // Only registers the handler; it runs later, when cmdAssign opens the lookup. Both strings are
    // captured by value because this method has returned by then.
    dialogs().onDialog("TfrmStaffLookUp", [text, name](QDialog& d) {
      d.findChild<QLineEdit*>("txtLookup")->setText(text);
      d.findChild<QPushButton*>("cmdSearch")->click();
      auto* list = d.findChild<QListWidget*>("LookupList");
      // Matches by prefix because a result line carries more text after the name. Without a break,
      // the last matching line wins; with no match the current row stays as the search left it.
      for (int i = 0; i < list->count(); ++i)
        if (!name.isEmpty() && list->item(i)->text().startsWith(name)) list->setCurrentRow(i);
      d.findChild<QPushButton*>(name.isEmpty() ? "CancelBtn" : "OKBtn")->click();
    });
  }

  // Each call opens the RED TEAM positions window and goes through it to the staff window, as a
  // user would. The result is not owned here; tests hold it in a QPointer, which turns null once
  // the window is destroyed.
  TfrmStaff* StaffOf(const QString& position, int mode = 0) {
    TfrmAssigned* w = site_->Open("RED TEAM");
    if (!w) return nullptr;
    site_->Choose(*w, position);
    return site_->OpenStaff(*w, mode);
  }

  QDate ShownDate(TfrmStaff& s) { return Child<mainwin::DateEntryField>(s, "txtStaffDT")->date(); }

 private slots:
  void init() { site_ = std::make_unique<test::PositionSite>(); }
  // The failures are read before the reset, since the dialog seam belongs to the site and goes
  // with it.
  void cleanup() {
    QVERIFY2(dialogs().failures.isEmpty(), qPrintable(dialogs().failures.join('\n')));
    site_.reset();
  }

  void assignInactivateAndAssignAgain() {
    QPointer<TfrmStaff> s = StaffOf("RED VACANT");
    QVERIFY(s);
    QCOMPARE(s->cmdAssign->text(), QString("Assign"));
    PickStaff("BLA", "BLACK,IRIS");
    s->cmdAssign->click();
    QCOMPARE(s->lblStaffEntry->text(), QString("BLACK,IRIS"));
    QCOMPARE(ShownDate(*s), kToday);  // no entry yet
    QCOMPARE(s->cboStaffReason->currentText(), QString("EMPLOYEE ASSIGNED TO POSITION"));
    QVERIFY(s->cmdStaffOk->isEnabled());
    s->cmdStaffOk->click();
    QCOMPARE(site_->shell().statusMessages.last(), QString("Staff Assignment filed"));
    QCOMPARE(site_->Assignments("404.52", "4"),
             QStringList{Text(kToday) + "^BLACK,IRIS^ACTIVE^EMPLOYEE ASSIGNED TO POSITION"});
    QCOMPARE(Items(*s->lstAssignments), QStringList{" " + Text(kToday) + " - BLACK,IRIS"});
    auto* positions = site_->main().FindChildWindow<TfrmAssigned>();
    QCOMPARE(positions->HeaderSection(6), QString("BLACK,IRIS"));

    // Started today, so it ends today; then the next one starts the day after.
    QCOMPARE(s->cmdAssign->text(), QString("Inactivate"));
    s->cmdAssign->click();
    QCOMPARE(ShownDate(*s), kToday);
    QCOMPARE(s->cboStaffStatus->currentText(), QString("INACTIVE"));
    s->cmdStaffOk->click();
    QCOMPARE(site_->Assignments("404.52", "4").last(),
             Text(kToday) + "^BLACK,IRIS^INACTIVE^EMPLOYEE LEAVES POSITION");
    QCOMPARE(s->cmdAssign->text(), QString("Assign"));
    PickStaff("BLA", "BLACK,IRIS");
    s->cmdAssign->click();
    QCOMPARE(ShownDate(*s), kToday.addDays(1));
  }

  // WHITE,NINA has held the position since 01/02/2020, so the last day proposed is yesterday; only
  // an assignment that started today is ended today, as the test above shows.
  void inactivationOfAnOlderAssignmentDefaultsToYesterday() {
    QPointer<TfrmStaff> s = StaffOf("RED NURSE");
    QVERIFY(s);
    QCOMPARE(s->cmdAssign->text(), QString("Inactivate"));
    s->cmdAssign->click();
    QCOMPARE(s->lblStaffEntry->text(), QString("WHITE,NINA"));
    QCOMPARE(ShownDate(*s), kToday.addDays(-1));
  }

  // F2 on the date opens the calendar with all six weeks of the month showing.
  void theCalendarShowsWhole() {
    QPointer<TfrmStaff> s = StaffOf("RED VACANT");
    QVERIFY(s);
    PickStaff("BLA", "BLACK,IRIS");
    s->cmdAssign->click();
    auto* calendar = Child<QCalendarWidget>(*s, "calStaff");
    QTest::keyClick(s->txtStaffDT, Qt::Key_F2);
    QVERIFY(calendar->isVisible());
    QTRY_VERIFY2(calendar->height() >= calendar->minimumSizeHint().height(),
                 qPrintable(QString::number(calendar->height())));
  }

  void inactivateWithoutACurrentHolderFilesNothing() {
    QPointer<TfrmStaff> s = StaffOf("RED VACANT");
    QVERIFY(s);
    // A cancelled lookup gives the button back.
    PickStaff("BLA", QString());
    s->cmdAssign->click();
    QVERIFY(s->cmdAssign->isEnabled());
    // An assignment that starts tomorrow: the last line is ACTIVE, but nobody holds the position.
    PickStaff("BLA", "BLACK,IRIS");
    s->cmdAssign->click();
    // Three days ahead, the entry is on file but not yet in force today.
    s->txtStaffDT->setDate(kToday.addDays(3));
    // click() does not move the focus, so the test enters the date field and leaves it explicitly;
    // whatever the window does on leaving the field has then happened before Ok is pressed.
    FocusOn(s->txtStaffDT);
    FocusOn(s->cmdStaffOk);
    s->cmdStaffOk->click();
    QCOMPARE(site_->Assignments("404.52", "4").size(), 1);
    QCOMPARE(s->cmdAssign->text(), QString("Inactivate"));
    // The button offers Inactivate because of the last line, but the click finds no holder to end:
    // nothing is staged, Ok stays off and the count on file remains 1.
    s->cmdAssign->click();
    QVERIFY(s->cmdAssign->isEnabled());
    QVERIFY(!s->cmdStaffOk->isEnabled());
    QVERIFY(s->lblStaffEntry->text().isEmpty());
    QCOMPARE(site_->Assignments("404.52", "4").size(), 1);
  }

  // Two kinds of rule are covered: keys the field swallows while typing, and values it refuses on
  // leaving. It takes four characters, so "0.255" stops at "0.25" and passes, while ".255" fits
  // whole and is then refused for its three decimals.
  void fteeRules_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("message");  // empty: accepted
    QTest::newRow("one") << "1"
                         << "1"
                         << "";
    QTest::newRow("two places") << "0.75"
                                << "0.75"
                                << "";
    QTest::newRow("above one") << "1.5"
                               << "1.5"
                               << "Cannot be greater than 1";
    QTest::newRow("fifth key refused") << "0.255"
                                       << "0.25"
                                       << "";
    QTest::newRow("three places") << ".255"
                                  << ".255"
                                  << "Only two decimal places allowed";
    QTest::newRow("second point") << "0..5"
                                  << "0.5"
                                  << "";
    QTest::newRow("letters") << "a0b.5"
                             << "0.5"
                             << "";
    QTest::newRow("point alone") << "."
                                 << ""
                                 << "Not a valid number";
  }

  void fteeRules() {
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(QString, message);
    QPointer<TfrmStaff> s = StaffOf("RED VACANT");  // a primary care position
    QVERIFY(s);
    PickStaff("BLA", "BLACK,IRIS");
    s->cmdAssign->click();
    QVERIFY(s->FMEdit1->isEnabled());
    FocusOn(s->FMEdit1);
    QTest::keyClicks(s->FMEdit1, typed);
    // The lone point is still in the field at this stage, before the focus leaves it, so that row
    // is compared with "." and not with its column.
    QCOMPARE(s->FMEdit1->text(), typed == "." ? QString(".") : shown);
    // Earlier steps may have shown messages, so acceptance is judged by the count not growing.
    const qsizetype before = dialogs().messages.size();
    // Moving the focus to Cancel, without clicking it, is what triggers the check of the typed
    // value.
    s->cmdStaffCancel->setFocus(Qt::OtherFocusReason);
    if (message.isEmpty()) {
      QCOMPARE(dialogs().messages.size(), before);
      QCOMPARE(s->FMEdit1->InternalValue, shown);
    } else {
      QCOMPARE(dialogs().texts().last(), message);
      QVERIFY(s->FMEdit1->InternalValue.isEmpty());  // nothing queued
      // The focus may return only when pending events are handled, so this polls instead of
      // checking once.
      QTRY_VERIFY(s->FMEdit1->hasFocus());
    }
  }

  // The same two letters are tried twice: without a user class the search is refused and the list
  // stays empty, with one it runs and finds a single person.
  void shortSearchNeedsAUserClass() {
    setup::TfrmStaffLookUp lookup(site_->main().Broker());
    lookup.show();
    lookup.txtLookup->setText("BL");
    lookup.cmdSearch->click();
    QCOMPARE(dialogs().texts().last(), QString("Must enter at least 3 characters."));
    QCOMPARE(lookup.LookupList->count(), 0);
    // UserClass has the form "number^name"; the number is looked up by name because the server
    // assigns it.
    lookup.UserClass = site_->EntryIEN("8930", "PHYSICIAN") + "^PHYSICIAN";
    lookup.txtLookup->setText("BL");
    lookup.cmdSearch->click();
    QCOMPARE(Items(*lookup.LookupList).size(), 1);
    QVERIFY(lookup.LookupList->item(0)->text().startsWith("BLACK,IRIS"));
    QVERIFY(lookup.LookupList->item(0)->text().endsWith("\t9"));
  }

  void preceptorLinkIsFiledAndTheRequirementAsked() {
    const QStringList staff = site_->Listed("404.52", {".01", ".02", ".03"});
    QPointer<TfrmStaff> s = StaffOf("RED NURSE", 1);
    QVERIFY(s);
    QCOMPARE(s->windowTitle(), QString("Preceptor Assignment Add/Edit"));
    QVERIFY(s->FMEdit1->isHidden());
    dialogs().onDialog("TfrmPreceptLkp", [](QDialog& d) {
      auto* list = d.findChild<QListWidget*>("lstPreceptors");
      const auto found = list->findItems("RED PHYSICIAN", Qt::MatchExactly);
      QVERIFY(!found.isEmpty());
      list->setCurrentItem(found.first());
      d.findChild<QPushButton*>("OKBtn")->click();
    });
    s->cmdAssign->click();
    QCOMPARE(s->lblStaffEntry->text(), QString("RED PHYSICIAN"));
    // Starting tomorrow: the position still shows no preceptor when the window closes.
    const QDate tomorrow = kToday.addDays(1);
    s->txtStaffDT->setDate(tomorrow);
    FocusOn(s->txtStaffDT);
    FocusOn(s->cmdStaffOk);
    s->cmdStaffOk->click();
    QCOMPARE(site_->shell().statusMessages.last(), QString("Preceptor Assignment filed"));
    QCOMPARE(site_->Assignments("404.53", "2"),
             QStringList{Text(tomorrow) + "^RED PHYSICIAN^ACTIVE^ACTIVATE PRECEPTOR LINK"});
    QCOMPARE(Items(*s->lstAssignments), QStringList{" " + Text(tomorrow) + " - RED PHYSICIAN"});
    // No deleting in preceptor mode.
    emit s->mnuEdit->aboutToShow();
    QVERIFY(!s->DeleteAssignment1->isEnabled());

    dialogs().answer(ui::Button::Cancel);
    s->close();
    QVERIFY(s);
    QCOMPARE(dialogs().texts().last(),
             QString("Position requires a preceptor.\rChanges will not be saved if you click OK."));
    dialogs().answer(ui::Button::Ok);
    s->close();
    QTRY_VERIFY(!s);
    QCOMPARE(site_->shell().statusMessages.last(), QString("Preceptor change deleted."));
    QVERIFY(site_->Assignments("404.53", "2").isEmpty());
    // Only the preceptor link went: every staff assignment of every position is still there.
    QCOMPARE(site_->Listed("404.52", {".01", ".02", ".03"}), staff);
  }

  void mainWindowAssignStaffOpensTheStaffWindow() {
    // The team picker shown before for all teams (GOLD TEAM, inactive, among them), cancelled.
    test::MainPart<QAction>(site_->main(), "ActiveOnly1")->setChecked(false);
    dialogs().onDialog("TfrmLookUp", [](QDialog& d) { d.reject(); });
    test::MainPart<QAction>(site_->main(), "Teamsetup1")->trigger();
    test::MainPart<QAction>(site_->main(), "ActiveOnly1")->setChecked(true);
    QStringList titles;
    // The team found in the team picker, then the position picker of that team, which names it.
    dialogs().answerInput(QString("RED"));
    dialogs().onDialog("TfrmLookUp", [&titles](QDialog& d) {
      titles << d.windowTitle();
      d.findChild<QPushButton*>("cmdFind")->click();
      auto* list = d.findChild<QListWidget*>("lstPick");
      for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->text().trimmed() == "RED TEAM") list->setCurrentRow(i);
      d.findChild<QPushButton*>("OKBtn")->click();
    });
    dialogs().onDialog("TfrmLookUp", [&titles](QDialog& d) {
      auto* list = d.findChild<QListWidget*>("lstPick");
      for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->text().trimmed() == "RED VACANT") list->setCurrentRow(i);
      titles << d.windowTitle();
      d.findChild<QPushButton*>("OKBtn")->click();
    });
    test::MainPart<QAction>(site_->main(), "AssignStaff1")->trigger();
    QCOMPARE(titles, (QStringList{"Select Team", "Select position in Team: RED TEAM"}));
    QPointer<TfrmStaff> s = site_->main().FindChildWindow<setup::TfrmStaff1>();
    QVERIFY(s);
    QCOMPARE(s->Profile.PositionName, QString("RED VACANT"));
    // The site uses no user classes: the lookup needs three characters.
    QCOMPARE(s->Profile.UserClass, QString("-1"));
    QVERIFY(!test::MainPart<QAction>(site_->main(), "AssignStaff1")->isEnabled());
    PickStaff("BLA", "BLACK,IRIS");
    s->cmdAssign->click();
    s->cmdStaffOk->click();
    QCOMPARE(Items(*s->lstAssignments), QStringList{"  " + Text(kToday) + " - BLACK,IRIS"});
    s->close();
    QTRY_VERIFY(!s);
    QVERIFY(test::MainPart<QAction>(site_->main(), "AssignStaff1")->isEnabled());
  }

  void aPreceptorPositionLeftWithoutStaffIsAsked() {
    // RED VACANT, free of patients, becomes RED NURSE's preceptor: it then needs a staff member.
    const QString reason = site_->EntryIEN("403.44", "ACTIVATE PRECEPTOR LINK");
    TFMFiler setup;
    // Filed through the second session and before the window opens, so the window reads the link
    // when it loads the position.
    setup.setRPCBroker(&site_->other());
    setup.AddFDA("404.57", "4,", ".12", "1");
    // The shared "+1," makes these five values one new entry, linking position 2 to preceptor
    // position 4. Dates are in FileMan form, with years counted from 1700: 3200102 is 01/02/2020.
    setup.AddFDA("404.53", "+1,", ".01", "2");
    setup.AddFDA("404.53", "+1,", ".02", "3200102");
    setup.AddFDA("404.53", "+1,", ".04", "1");
    setup.AddFDA("404.53", "+1,", ".05", reason);
    setup.AddFDA("404.53", "+1,", ".06", "4");
    QVERIFY(setup.Update());
    QPointer<TfrmStaff> s = StaffOf("RED VACANT");
    QVERIFY(s);
    // These two flags choose the closing question: this position lacks staff, not a preceptor, so
    // the staff text is expected and only the staff change is undone.
    QVERIFY(s->Profile.StaffRequired && !s->Profile.PreceptorRequired);
    // An assignment that starts later leaves the position without a staff member today.
    PickStaff("BLA", "BLACK,IRIS");
    s->cmdAssign->click();
    s->txtStaffDT->setDate(kToday.addDays(2));
    FocusOn(s->txtStaffDT);
    FocusOn(s->cmdStaffOk);
    s->cmdStaffOk->click();
    QCOMPARE(site_->Assignments("404.52", "4").size(), 1);
    dialogs().answer(ui::Button::Ok);
    s->close();
    QTRY_VERIFY(!s);
    QVERIFY(
        dialogs().texts().contains("Preceptor Position requires a staff assignment.\r"
                                   "Changes will not be saved if you click OK."));
    QCOMPARE(site_->shell().statusMessages.last(), QString("Staff change deleted."));
    QVERIFY(site_->Assignments("404.52", "4").isEmpty());
    // The preceptor links are untouched.
    QCOMPARE(site_->Assignments("404.53", "2").size(), 1);
  }

  void anEditedOpenedEntryIsFiled() {
    QPointer<TfrmStaff> s = StaffOf("RED NURSE");
    QVERIFY(s);
    // Sends the list's own signal, which opens the entry as a double-click would. The reason can
    // then be edited, the status cannot.
    emit s->lstAssignments->itemDoubleClicked(s->lstAssignments->item(0));
    QVERIFY(s->cboStaffReason->isEnabled());
    QVERIFY(!s->cboStaffStatus->isEnabled());
    dialogs().answer(ui::Button::Yes);
    s->txtStaffDT->setDate(QDate(2020, 1, 3));
    FocusOn(s->txtStaffDT);
    FocusOn(s->cboStaffReason);
    QVERIFY(s->cmdStaffOk->isEnabled());
    s->cmdStaffOk->click();
    // The list still has exactly one line: the entry of 01/02/2020 was moved to 01/03/2020 in
    // place, and no second one was added.
    QCOMPARE(site_->Assignments("404.52", "2"),
             QStringList{"01/03/2020^WHITE,NINA^ACTIVE^EMPLOYEE ASSIGNED TO POSITION"});
  }

  // The typed date is checked once, when the field is left, never at the partial dates typing
  // passes through; the focus goes where the user went, and the FTEE typed there is filed.
  void aTypedDateIsCheckedOnceWhenLeft() {
    for (const QString& item : {QString("RED TEAM"), QString("RED VACANT")})
      dialogs().onDialog("TfrmLookUp", [item](QDialog& d) {
        auto* list = d.findChild<QListWidget*>("lstPick");
        for (int i = 0; i < list->count(); ++i)
          if (list->item(i)->text().trimmed() == item) list->setCurrentRow(i);
        d.findChild<QPushButton*>("OKBtn")->click();
      });
    test::MainPart<QAction>(site_->main(), "AssignStaff1")->trigger();
    QPointer<TfrmStaff> s = site_->main().FindChildWindow<setup::TfrmStaff1>();
    QVERIFY(s);
    PickStaff("BLA", "BLACK,IRIS");
    s->cmdAssign->click();
    FocusOn(s->FMEdit1);
    QTest::keyClicks(s->FMEdit1, ".5");
    FocusOn(s->cmdStaffOk);
    s->cmdStaffOk->click();
    QCOMPARE(site_->Listed("404.52", {".09"}, "IF $P(^(0),U,1)=4"),
             QStringList{
                 site_->Listed("404.52", {".01"}, "IF $P(^(0),U,1)=4").value(0).section('^', 0, 0) +
                 "^.5"});
    // Inactivation on a typed date: "01/07/20" on the way is a date before the assignment.
    s->cmdAssign->click();
    auto type = [&](const QDate& date) {
      FocusOn(s->txtStaffDT);
      s->txtStaffDT->selectAll();
      QTest::keyClicks(s->txtStaffDT, Text(date));
    };
    qsizetype said = site_->shell().statusMessages.size();
    type(kToday.addDays(3));
    QCOMPARE(site_->shell().statusMessages.size(), said);
    FocusOn(s->lstAssignments);  // left: checked and taken
    QCOMPARE(site_->shell().statusMessages.size(), said);
    // A date before the assignment is refused once, when left.
    type(kToday.addYears(-1));
    QCOMPARE(site_->shell().statusMessages.size(), said);
    s->lstAssignments->setFocus();
    QCOMPARE(site_->shell().statusMessages.size(), said + 1);
    QCOMPARE(s->txtStaffDT->date(), kToday.addDays(3));  // the date taken before
  }

  // Delete Assignment in staff mode: refused with its text and the window put to rest; accepted
  // after the question, the entry is gone from the server and the list.
  void deleteAssignmentInStaffMode() {
    QPointer<TfrmStaff> s = StaffOf("RED VACANT");
    QVERIFY(s);
    PickStaff("BLA", "BLACK,IRIS");
    s->cmdAssign->click();
    s->cmdStaffOk->click();
    s->cmdAssign->click();  // Inactivate
    s->cmdStaffOk->click();
    QCOMPARE(site_->Assignments("404.52", "4").size(), 2);
    // Only the latest entry can go: the server says why.
    emit s->lstAssignments->itemDoubleClicked(s->lstAssignments->item(0));
    QVERIFY(s->cmdStaffCancel->isEnabled());
    QVERIFY(test::Trigger(s->mnuEdit, s->DeleteAssignment1));
    QCOMPARE(site_->shell().statusMessages.last(),
             QString("Staff assignment cannot be deleted.  "
                     "Only the latest status entry can be deleted. (beep)"));
    QVERIFY(dialogs().texts().isEmpty());  // nothing asked
    QVERIFY(!s->cmdStaffCancel->isEnabled() && !s->cmdStaffOk->isEnabled());
    QVERIFY(!s->txtStaffDT->isEnabled());
    QCOMPARE(site_->Assignments("404.52", "4").size(), 2);

    emit s->lstAssignments->itemDoubleClicked(s->lstAssignments->item(1));
    dialogs().answer(ui::Button::Yes);
    QVERIFY(test::Trigger(s->mnuEdit, s->DeleteAssignment1));
    QCOMPARE(dialogs().texts().last(),
             QString("You are about to delete the Staff assignment for BLACK,IRIS.\r"
                     "Do you want to do this?"));
    QCOMPARE(site_->shell().statusMessages.last(), QString("Staff assignment deleted."));
    QCOMPARE(site_->Assignments("404.52", "4").size(), 1);
    QCOMPARE(s->lstAssignments->count(), 1);
  }
};

QTEST_MAIN(StaffAssignmentTest)
#include "staff_assignment_test.moc"
