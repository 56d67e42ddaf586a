// The query template window against zepa-server: start-up with and without a default query, new
// queries and their defaults, saving and replacing, switching reports, the selections with
// validate and undo, opening templates, deleting and printing on a server device.
#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

#include "client/broker/remote_call.h"
#include "client/datadict/filer.h"
#include "client/datadict/gui/fm_combo_box.h"
#include "client/datadict/gui/item_targets.h"
#include "client/datadict/lister.h"
#include "client/mainwin/dates/date_entry_field.h"
#include "client/reports/error_report.h"
#include "client/reports/query_definition.h"
#include "client/reports/template.h"
#include "client/session/fm_dates.h"
#include "tests/support/qt/recording_shell.h"
#include "tests/support/qt/server_fixture.h"

using zepa::broker::CallLines;
using zepa::reports::TfrmTemplate;
using zepa::ui::Button;

namespace {

// Finds a widget or action by object name at any depth below the parent. A missing name, or one
// that belongs to another type, ends the program through qFatal, so callers use the result without
// a null check.
template <class T>
T* Child(const QObject& parent, const char* name) {
  T* w = parent.findChild<T*>(QString::fromLatin1(name));
  if (!w) qFatal("no %s", name);
  return w;
}

// Today in the server's date form, with years counted from 1700: 5 January 2024 gives 3240105,
// since 2024 - 1700 = 324, followed by month and day.
QString Today() {
  return zepa::session::DateToFM(QDate::currentDate());
}

QString FieldValue(const TScQryDef& q, const char* name) {
  const TScQryField* f = q.FindField(name);
  return f ? f->Value : QStringLiteral("<none>");
}

// Keeps the order of the selections, so comparing the result checks their order as well as their
// names.
QStringList Names(const TScQrySelections& selections) {
  QStringList out;
  for (const auto& s : selections) out << s->Name;
  return out;
}

QStringList Items(const QListWidget& list) {
  QStringList out;
  for (int i = 0; i < list.count(); ++i) out << list.item(i)->text();
  return out;
}

}  // namespace

// Each test gets its own server, signed-on broker and shell from init(), opens the window with
// open(), works its controls by object name and compares query(), the labels and the scripted
// dialogs. A default query has to be set before open(), because StartUp() decides which query is
// shown. Answers and dialog handlers are queued before the click that needs them, since the
// dialogs run inside that click. cleanup() fails a test that left problems in the fixture.
class TestTemplate : public QObject {
  Q_OBJECT
  QTemporaryDir prints_;
  std::unique_ptr<zepa::test::ServerFixture> fixture_;
  std::unique_ptr<zepa::test::RecordingShell> shell_;
  // Declared last so that it is destroyed first: the window works through the broker that fixture_
  // owns. cleanup() keeps the same order.
  std::unique_ptr<TfrmTemplate> window_;

  TRPCBroker& broker() { return fixture_->broker(); }
  zepa::test::ScriptedDialogs& dialogs() { return fixture_->dialogs(); }
  const TScQryDef& query() { return window_->Query(); }
  QAction* action(const char* name) { return Child<QAction>(*window_, name); }
  TFMComboBox* combo(const char* name) { return Child<TFMComboBox>(*window_, name); }

  // Shows the window and runs its start-up as the signed-on user. A failed QVERIFY here returns
  // from this helper only, not from the test that called it.
  void open() {
    window_ = std::make_unique<TfrmTemplate>();
    // With the attribute on, closing the window would delete it while window_ still owns it, and
    // the reset in cleanup() would delete it a second time.
    window_->setAttribute(Qt::WA_DeleteOnClose, false);  // the test owns it
    window_->show();
    window_->StartUp();
    QVERIFY(window_->isEnabled());
  }
  // Stores the default on the server for user 1, the ZEPA,ADMIN these tests sign on as. Call it
  // before open(); a window already started does not get it from here.
  void setDefault(const QString& query) {
    QCOMPARE(CallLines(broker(), "SCUT SET USER QUERY DEFAULT", {"1", query}), QStringList{"1"});
  }
  void pick(const char* comboName, int index) {
    TFMComboBox* box = combo(comboName);
    QVERIFY(index >= 0 && index < box->count());
    box->setCurrentIndex(index);
    // Qt sends activated only for a choice made by the user, not for setCurrentIndex, so the
    // signal is emitted by hand to make the window act on the pick.
    emit box->activated(index);
  }
  // findText gives -1 for a report that is not listed, and the range check in pick() turns that
  // into a failure.
  void pickReport(const QString& name) { pick("cboReport", combo("cboReport")->findText(name)); }

 private slots:
  void initTestCase() { InstallErrorReport(); }
  void init() {
    // The print folder belongs to the test object and so outlives each server; the printing test
    // looks there for the files.
    fixture_ = std::make_unique<zepa::test::ServerFixture>(
        std::vector<std::string>{"--print-dir", prints_.path().toStdString()});
    fixture_->signOn();
    // Built on the broker after sign-on and before a test opens its window. It collects the status
    // messages that the date test compares.
    shell_ = std::make_unique<zepa::test::RecordingShell>(broker());
  }
  void cleanup() {
    // The window and the shell both use the fixture's broker, so they go first. The problems are
    // read after that, which takes in what their closing caused, and before the fixture itself is
    // dropped.
    window_.reset();
    shell_.reset();
    QVERIFY2(fixture_->problems().isEmpty(), qPrintable(fixture_->problems()));
    fixture_.reset();
  }

  void withoutADefaultQueryTheUserStartsANewOne() {
    open();
    // "+1" is the number of a query that has no record yet; a successful save replaces it with the
    // real one.
    QCOMPARE(query().IEN, QString("+1"));
    QCOMPARE(query().Name, QString("New Query for ZEPA,ADMIN"));
    QCOMPARE(query().OwnerIEN, QString("1"));
    QCOMPARE(Child<QGroupBox>(*window_, "grpIdentification")->title(), QString("Identification"));
    QVERIFY(Child<QGroupBox>(*window_, "grpIdentification")->isEnabled());
    // These actions need a stored record, which a query numbered "+1" does not have.
    for (const char* name : {"mnuRestore", "mnuDelete", "mnuSetDefault", "popDelete"})
      QVERIFY2(!action(name)->isEnabled(), name);
    QCOMPARE(Child<QLabel>(*window_, "pnlDefault")->text(), QString("Default: "));
    QCOMPARE(Child<QLabel>(*window_, "pnlStatus")->text(), QString(" Form loading complete!"));
    // The personal list: the user's own queries.
    QCOMPARE(combo("cboTemplate")->count(), 2);
    // The menu, the pop-up menu and the tool button show the same choice of list, so all three
    // have to agree.
    QVERIFY(action("mnuPersonal")->isChecked() && action("popPersonal")->isChecked());
    QVERIFY(Child<QToolButton>(*window_, "btnPer")->isChecked());
    QCOMPARE(query().Changed, false);
  }

  void theDefaultQueryOpensWithItsCriteria() {
    setDefault("1");
    open();
    QCOMPARE(query().IEN, QString("1"));
    QCOMPARE(window_->windowTitle(), QString("Query Template Utility  (Report: MY RED TEAM LIST)"));
    QCOMPARE(combo("cboTemplate")->currentText(), QString("MY RED TEAM LIST"));
    QCOMPARE(Child<QLabel>(*window_, "pnlDefault")->text(), QString("Default: MY RED TEAM LIST"));
    QCOMPARE(combo("cboReport")->currentText(), QString("TEAM PATIENT LISTING"));
    // The printer box lists the device through the printer screen.
    QCOMPARE(Child<QComboBox>(*window_, "cboPrinter")->currentText(), QString("ZEPA PRINTER"));
    QCOMPARE(Child<QComboBox>(*window_, "cboSort")->currentText(), QString("PATIENT NAME"));
    QVERIFY(Child<QComboBox>(*window_, "cboSort")->isEnabled());
    // isVisibleTo tells whether the control would show along with the window, so the result
    // depends on what the form hid and not on the state of the screen.
    QVERIFY(!Child<QWidget>(*window_, "radAssigned")->isVisibleTo(window_.get()));
    QVERIFY(!Child<QWidget>(*window_, "radPatientStatus")->isVisibleTo(window_.get()));
    QCOMPARE(Child<QLabel>(*window_, "lblCreator")->text(), QString("Creator: ZEPA,ADMIN"));
    QCOMPARE(Child<QLabel>(*window_, "lblModified")->text(), QString("Last Saved: 01/05/2024"));
    QCOMPARE(Child<zepa::mainwin::DateEntryField>(*window_, "txtBeginDate")->date(),
             QDate::currentDate());
    QCOMPARE(Names(query().Selections), QStringList{"RED TEAM"});
    QVERIFY(action("mnuDelete")->isEnabled() && action("mnuRestore")->isEnabled());
    QCOMPARE(query().Changed, false);
  }

  // The default query opened first has RED TEAM selected, so the empty selections at the end show
  // that the new query carries nothing over from it.
  void aNewQueryTakesTheDefinitionsDefaultsWithTodaysDate() {
    setDefault("1");
    open();
    Child<QToolButton>(*window_, "btnNew")->click();
    QCOMPARE(query().IEN, QString("+1"));
    QCOMPARE(query().ReportIEN, QString("1"));
    // The definition keeps the word TODAY, while the query holds the actual date. The window does
    // the replacing; InitNew alone would leave the word in the field.
    QCOMPARE(window_->Definition().FindField("txtBeginDate")->DefaultValue, QString("TODAY"));
    QCOMPARE(FieldValue(query(), "txtBeginDate"), Today());
    QCOMPARE(FieldValue(query(), "txtEndDate"), Today());
    QCOMPARE(FieldValue(query(), "chkSummary"), QString("NO"));
    QCOMPARE(FieldValue(query(), "cboSort"), QString("PATIENT NAME"));
    QVERIFY(query().Selections.empty());
    QCOMPARE(Child<QLabel>(*window_, "pnlStatus")->text(), QString(" New query created."));
    QVERIFY(!action("mnuDelete")->isEnabled());
  }

  void saveAsNeedsMoreThanTwoCharactersAndReplacingAsks() {
    setDefault("1");
    open();
    Child<QToolButton>(*window_, "btnNew")->click();
    // Two characters are one too few: the query has to keep its "+1" and its old name, and the
    // server must find no query AB for user 1.
    dialogs().answerInput(QString("AB"));
    action("mnuSaveAs")->trigger();
    QCOMPARE(query().IEN, QString("+1"));
    QCOMPARE(query().Name, QString("New Query for ZEPA,ADMIN"));
    QCOMPARE(CallLines(broker(), "SCRP QUERY CHECK NAME", {"AB", "1"}), QStringList{"0"});

    // A name the user already has: asked, and on OK that query is overwritten.
    Child<QCheckBox>(*window_, "chkSummary")->click();
    dialogs().answerInput(QString("MY RED TEAM LIST"));
    // Both answers are queued before the click because Save asks twice within it: first for the
    // name, then whether to replace the query that has it.
    dialogs().answer(Button::Ok);
    Child<QToolButton>(*window_, "btnSave")->click();  // a new query: Save acts as Save As
    QCOMPARE(dialogs().messages.size(), 1);
    QCOMPARE(dialogs().messages[0].text,
             QString("Query with the same name found for user.\r\n\r\nOk to Replace?"));
    // The number goes from "+1" to 1, so the existing record was overwritten and no second one of
    // that name was made.
    QCOMPARE(query().IEN, QString("1"));
    QCOMPARE(query().Changed, false);
    QCOMPARE(Child<QLabel>(*window_, "pnlStatus")->text(), QString(" Query saved."));
    // Read afresh from the server, so the checks cover what was stored and not what the window
    // remembers. Record 1 had RED TEAM before; its empty selections show that the old entries were
    // replaced, not added to.
    TScQryDef stored;
    QVERIFY(stored.Load(broker(), "1"));
    QCOMPARE(FieldValue(stored, "chkSummary"), QString("YES"));
    QVERIFY(stored.Selections.empty());
    QVERIFY(action("mnuDelete")->isEnabled());
  }

  // "^" separates the pieces of a query's record line, as in "New Query for ZEPA,ADMIN^1^1^", so a
  // name containing it would spill into the next piece. The refusal has to put the old name back
  // in both the query and the edit box.
  void namesWithACaretAreRefused() {
    open();
    QLineEdit* name = Child<QLineEdit>(*window_, "txtName");
    name->setFocus();
    QTest::keyClicks(name, "^X");
    // Return ends the edit, and the typed name is judged then.
    QTest::keyClick(name, Qt::Key_Return);
    QCOMPARE(dialogs().texts(), QStringList{"A query name may not contain \"^\"."});
    QCOMPARE(query().Name, QString("New Query for ZEPA,ADMIN"));
    QCOMPARE(name->text(), query().Name);
  }

  void switchingReportsClearsFieldsAndSelections() {
    setDefault("1");
    open();
    pickReport("TEAM PROFILE");
    QCOMPARE(query().ReportName, QString("TEAM PROFILE"));
    QVERIFY(query().Selections.empty());
    QStringList fields;
    // Joined in the order the query holds them, so the comparison also proves that no date or sort
    // field of the earlier report is left.
    for (const auto& f : query().Fields) fields << f->FieldName + "=" + f->Value;
    // The printer shown stays the one chosen.
    QCOMPARE(fields, (QStringList{"chkSummary=NO", "cboPrinter=ZEPA PRINTER"}));
    QVERIFY(!Child<QWidget>(*window_, "grpDateRange")->isVisibleTo(window_.get()));
    QVERIFY(!Child<QWidget>(*window_, "cboSort")->isVisibleTo(window_.get()));
    QVERIFY(query().Changed);
  }

  // Dates out of order are refused, and the status line says which rule failed.
  void anEndDateBeforeTheBeginDateIsRefused() {
    open();
    pickReport("TEAM PATIENT LISTING");
    auto* begin = Child<zepa::mainwin::DateEntryField>(*window_, "txtBeginDate");
    auto* end = Child<zepa::mainwin::DateEntryField>(*window_, "txtEndDate");
    const QDate yesterday = QDate::currentDate().addDays(-1);
    end->setDate(yesterday);
    // setDate and editingFinished together must give exactly one message, as the whole list is
    // compared below. The query keeps today's date although the box held yesterday's.
    emit end->editingFinished();
    QCOMPARE(FieldValue(query(), "txtEndDate"), Today());
    QCOMPARE(shell_->statusMessages,
             QStringList{"The end date cannot be before the begin date. (beep)"});
    // The end date goes back to today first, so that only the begin date, tomorrow, breaks the
    // order in the second case.
    end->setDate(QDate::currentDate());
    begin->setDate(QDate::currentDate().addDays(1));
    emit begin->editingFinished();
    QCOMPARE(FieldValue(query(), "txtBeginDate"), Today());
    QCOMPARE(shell_->statusMessages.last(),
             QString("The begin date cannot be after the end date. (beep)"));
    // The begin date moves first so that the range stays in order at each step. If today is the
    // 10th, begin goes to the 8th while end is the 10th, then end goes to the 9th. No
    // editingFinished is sent: dates in order reach the query through setDate alone.
    begin->setDate(yesterday.addDays(-1));
    end->setDate(yesterday);
    QCOMPARE(FieldValue(query(), "txtBeginDate"), zepa::session::DateToFM(yesterday.addDays(-1)));
    QCOMPARE(FieldValue(query(), "txtEndDate"), zepa::session::DateToFM(yesterday));
  }

  // Save As cancelled at the replace question leaves the query the form shows; a saved one
  // gives the caption its name.
  void saveAsCancelledKeepsTheQueryAndASavedOneNamesTheCaption() {
    setDefault("1");
    open();
    // Copies, because query() refers to the window's live query, which Save As works on.
    const QString ien = query().IEN, name = query().Name, owner = query().OwnerIEN;
    dialogs().answerInput(QString("MY RED TEAM LIST"));  // its own name, as a new query
    dialogs().answer(Button::Cancel);
    action("mnuSaveAs")->trigger();
    QCOMPARE(dialogs().texts(),
             QStringList{"Query with the same name found for user.\r\n\r\nOk to Replace?"});
    // Cancel has to leave number, name and owner as they were. A query left at "+1" would no
    // longer be tied to its record.
    QCOMPARE(query().IEN, ien);
    QCOMPARE(query().Name, name);
    QCOMPARE(query().OwnerIEN, owner);
    // Restoring reads the stored record again, so its success shows that the kept number still
    // leads there.
    action("mnuRestore")->trigger();
    QCOMPARE(Child<QLabel>(*window_, "pnlStatus")->text(), QString(" Query restored."));

    Child<QToolButton>(*window_, "btnNew")->click();
    QVERIFY(window_->windowTitle().endsWith("(Report: New Query for ZEPA,ADMIN)"));
    dialogs().answerInput(QString("ZZ CAPTION QUERY"));
    action("mnuSaveAs")->trigger();
    QVERIFY2(window_->windowTitle().endsWith("(Report: ZZ CAPTION QUERY)"),
             qPrintable(window_->windowTitle()));
  }

  void aKindOfRuleOneTakesOneSelection() {
    open();
    pickReport("TEAM PROFILE");
    // The handler runs while the click on cmdSelect below is still in progress, so it must be
    // registered first. Capturing by reference works because that click returns before this test
    // ends.
    dialogs().onDialog("TfrmSelections", [&](QDialog& d) {
      auto* team = Child<QRadioButton>(d, "radTeam");
      QVERIFY(team->isEnabled() && team->isChecked());
      // The style of the kind's button tells its state: bold when it can be used, red after a move
      // that is not yet validated, purple once validated.
      QVERIFY(team->styleSheet().contains("bold"));
      QVERIFY(!Child<QRadioButton>(d, "radDivision")->isEnabled());
      auto* source = Child<QListWidget>(d, "lstSource");
      auto* destination = Child<QListWidget>(d, "lstDestination");
      QCOMPARE(source->selectionMode(), QAbstractItemView::SingleSelection);
      QVERIFY(!Child<QPushButton>(d, "cmdIncludeAll")->isVisibleTo(&d));
      source->setCurrentRow(0);
      Child<QPushButton>(d, "cmdInclude")->click();
      QCOMPARE(destination->count(), 1);
      // A source row is current again, so the disabled button comes from the limit of one team and
      // not from a missing choice.
      source->setCurrentRow(0);
      QVERIFY(!Child<QPushButton>(d, "cmdInclude")->isEnabled());
      QVERIFY(team->styleSheet().contains("red"));
      Child<QPushButton>(d, "cmdValidate")->click();
      QCOMPARE(Child<QLabel>(d, "pnlStatus")->text(), QString(" Validation successful!"));
      QVERIFY(team->styleSheet().contains("purple"));
      // No answer is queued here: after a successful validation the window closes without asking.
      Child<QPushButton>(d, "cmdClose")->click();
    });
    Child<QPushButton>(*window_, "cmdSelect")->click();
    QCOMPARE(Names(query().Selections), QStringList{"BLUE TEAM"});
    QVERIFY(query().Changed);
  }

  void selectionsAreValidatedOrUndone() {
    setDefault("1");
    open();
    dialogs().onDialog("TfrmSelections", [&](QDialog& d) {
      // Divisions come first; teams are what this query is restricted to.
      QVERIFY(Child<QRadioButton>(d, "radDivision")->isChecked());
      Child<QRadioButton>(d, "radTeam")->click();
      auto* source = Child<QListWidget>(d, "lstSource");
      auto* destination = Child<QListWidget>(d, "lstDestination");
      QCOMPARE(d.windowTitle(), QString("Selection Specification (Query: MY RED TEAM LIST)"));
      QCOMPARE(Items(*destination), QStringList{"RED TEAM"});
      // Entries already chosen are not offered again.
      QCOMPARE(Items(*source),
               (QStringList{"BLUE TEAM", "CLOSED TEAM", "EMPTY TEAM", "GOLD TEAM"}));
      QVERIFY(!Child<QPushButton>(d, "cmdValidate")->isEnabled());
      // The four teams offered join RED TEAM, which makes five. Undo goes back to the state at
      // opening, one chosen and four offered.
      Child<QPushButton>(d, "cmdIncludeAll")->click();
      QCOMPARE(destination->count(), 5);
      QVERIFY(Child<QPushButton>(d, "cmdUndo")->isEnabled());
      Child<QPushButton>(d, "cmdUndo")->click();
      QCOMPARE(Items(*destination), QStringList{"RED TEAM"});
      QCOMPARE(source->count(), 4);
      QCOMPARE(Child<QLabel>(d, "pnlStatus")->text(), QString(" Reset Complete!"));
      source->setCurrentRow(0);
      Child<QPushButton>(d, "cmdInclude")->click();
      // Closing with changes asks; Yes validates them.
      dialogs().answer(Button::Yes);
      // The answer is queued inside the handler, just before the click that asks. Yes validates,
      // and as the server accepts the teams the window closes with the new selection.
      Child<QPushButton>(d, "cmdClose")->click();
    });
    Child<QPushButton>(*window_, "cmdSelect")->click();
    QCOMPARE(dialogs().messages.size(), 1);
    QVERIFY(dialogs().messages[0].text.startsWith("Changes must be validated"));
    // BLUE TEAM sorts before RED TEAM but stands after it, since an added entry goes to the end.
    QCOMPARE(Names(query().Selections), (QStringList{"RED TEAM", "BLUE TEAM"}));
    QVERIFY(query().Changed);
  }

  void entriesOfTheSameNameAreToldApartByNumber() {
    // A second role named as an existing one.
    TFMFiler filer;
    filer.setRPCBroker(&broker());
    // "+1," stands for a record still to be made. Update() files it, and NewIEN with the same
    // placeholder then gives its real number.
    filer.AddFDA("403.46", "+1,", ".01", "NURSE PRACTITIONER");
    QVERIFY(filer.Update());
    const QString twin = filer.NewIEN("+1,");
    QVERIFY(!twin.isEmpty());
    open();
    pickReport("POSITION ASSIGNMENT SUMMARY");
    dialogs().onDialog("TfrmSelections", [&](QDialog& d) {
      Child<QRadioButton>(d, "radRole")->click();
      auto* source = Child<QListWidget>(d, "lstSource");
      QCOMPARE(Items(*source).count("NURSE PRACTITIONER"), 2);
      // Takes the first of the two equal names; which role that is does not matter to the checks.
      source->setCurrentRow(int(Items(*source).indexOf("NURSE PRACTITIONER")));
      Child<QPushButton>(d, "cmdInclude")->click();
      // Loaded again, the source leaves out the chosen entry only.
      Child<QRadioButton>(d, "radTeam")->click();
      // Going to another kind and back loads the source again. Leaving out chosen entries by name
      // would give a count of 0 here; by number, the twin remains and the count is 1.
      Child<QRadioButton>(d, "radRole")->click();
      QCOMPARE(Items(*source).count("NURSE PRACTITIONER"), 1);
      QCOMPARE(Items(*Child<QListWidget>(d, "lstDestination")), QStringList{"NURSE PRACTITIONER"});
      Child<QPushButton>(d, "cmdValidate")->click();
      Child<QPushButton>(d, "cmdClose")->click();
    });
    Child<QPushButton>(*window_, "cmdSelect")->click();
    QCOMPARE(Names(query().Selections), QStringList{"NURSE PRACTITIONER"});
  }

  void refusedSelectionsDoNotCloseTheWindow() {
    setDefault("1");
    open();
    // A selection the server no longer knows makes the validation fail.
    const_cast<TScQryDef&>(query()).Selections.push_back(
        TScQrySelection::FromLine("GONE TEAM^TEAM^99"));
    // Set inside the handler and checked after it, because the dialog is gone by then.
    bool stayedOpen = false;
    dialogs().onDialog("TfrmSelections", [&](QDialog& d) {
      auto* source = Child<QListWidget>(d, "lstSource");
      source->setCurrentRow(0);
      Child<QPushButton>(d, "cmdInclude")->click();
      dialogs().answer(Button::Yes);
      // Registered while the selections dialog is still running, since the refused validation
      // opens the error report within the next click on cmdClose.
      dialogs().onDialog("TfrmErrorRpt",
                         [](QDialog& e) { Child<QPushButton>(e, "cmdClose")->click(); });
      Child<QPushButton>(d, "cmdClose")->click();
      stayedOpen = d.isVisible();
      // Yes would validate and be refused again. No drops the moves and lets the window close.
      dialogs().answer(Button::No);  // No undoes the moves
      Child<QPushButton>(d, "cmdClose")->click();
    });
    Child<QPushButton>(*window_, "cmdSelect")->click();
    QVERIFY(stayedOpen);
    // Undo goes back to what the window opened with, not to what the server accepts: BLUE TEAM is
    // gone, GONE TEAM is still there.
    QCOMPARE(Names(query().Selections), (QStringList{"RED TEAM", "GONE TEAM"}));
  }

  void theTemplatePickedIsTheOneOpened() {
    // ZEPA,CLERK keeps a public query named as ZEPA,ADMIN's public one.
    auto clerkBroker = fixture_->newBroker();
    fixture_->signOn(*clerkBroker, "ZEPA,CLERK", "500");
    TScUser clerk;
    QVERIFY(clerk.Load(*clerkBroker));
    TScQryDef mine;
    mine.InitNew(nullptr, clerk);
    mine.Name = "ALL TEAMS";
    // Set by hand because InitNew was given no definition to take the report from.
    mine.ReportIEN = "2";
    mine.Public = true;
    // The save puts the new record's number in mine.IEN, which the rest of the test uses to tell
    // the two ALL TEAMS apart.
    QVERIFY(mine.Save(*clerkBroker));

    open();
    Child<QToolButton>(*window_, "btnPub")->click();
    combo("cboTemplate")->hidePopup();
    TFMComboBox* list = combo("cboTemplate");
    QCOMPARE(list->count(), 2);
    QCOMPARE(list->itemText(0), list->itemText(1));
    // All: the user's own queries and every public one; personal: the user's own.
    Child<QToolButton>(*window_, "btnAll")->click();
    list->hidePopup();
    // Two own queries and two public ones make three, not four: ZEPA,ADMIN's ALL TEAMS is in both
    // groups and is listed once.
    QCOMPARE(list->count(), 3);
    QVERIFY(action("mnuAll")->isChecked() && !action("mnuPublic")->isChecked());
    Child<QToolButton>(*window_, "btnPer")->click();
    list->hidePopup();
    QCOMPARE(list->count(), 2);
    Child<QToolButton>(*window_, "btnPub")->click();
    list->hidePopup();
    // The texts are equal, so only the record behind an item tells whose it is. With two items
    // listed, the clerk's is item 1 when it is not item 0.
    const int clerks = zepa::datadict::ItemRecord(*list, 0)->IEN == mine.IEN ? 0 : 1;
    pick("cboTemplate", clerks);
    QCOMPARE(query().IEN, mine.IEN);
    QCOMPARE(query().OwnerName, QString("ZEPA,CLERK"));
    QCOMPARE(combo("cboReport")->currentText(), QString("POSITION ASSIGNMENT SUMMARY"));
    // A query of another user can be opened and made the default, but not deleted.
    QCOMPARE(Child<QGroupBox>(*window_, "grpIdentification")->title(), QString("Read Only"));
    QVERIFY(!action("mnuDelete")->isEnabled() && action("mnuSetDefault")->isEnabled());
  }

  void aTemplateThatFailsToLoadLeavesTheQueryAsItWas() {
    setDefault("1");
    open();
    // ALL TEAMS [2] goes while the window lists it.
    TScQryDef other;
    QVERIFY(other.Load(broker(), "2"));
    // Deleted through a query object of the test's own, so the window is not told and its list
    // still offers ALL TEAMS.
    QVERIFY(other.Delete(broker()));
    TFMComboBox* list = combo("cboTemplate");
    pick("cboTemplate", list->findText("ALL TEAMS"));
    // A failed load must not leave a half-filled query: number, selections, fields and the list's
    // shown text all go back to query 1.
    QCOMPARE(query().IEN, QString("1"));
    QCOMPARE(Names(query().Selections), QStringList{"RED TEAM"});
    QCOMPARE(FieldValue(query(), "cboPrinter"), QString("ZEPA PRINTER"));
    QCOMPARE(list->currentText(), QString("MY RED TEAM LIST"));
    QCOMPARE(Child<QLabel>(*window_, "pnlStatus")->text(), QString(" Unable to load query!"));
  }

  void deletingTheLastTemplateStartsANewQuery() {
    setDefault("1");
    open();
    dialogs().answer(Button::Ok);
    action("mnuDelete")->trigger();
    QCOMPARE(dialogs().messages.last().text,
             QString("Ok to delete the \"MY RED TEAM LIST\" query template?"));
    // Deleting query 1 opens the next one left and clears the default, which was the deleted
    // query.
    QCOMPARE(query().IEN, QString("2"));  // the first template left
    QCOMPARE(Child<QLabel>(*window_, "pnlDefault")->text(), QString("Default: "));
    dialogs().answer(Button::Ok);
    action("popDelete")->trigger();
    // With no template left the window falls back to an unsaved query, so the user still has
    // something to work on.
    QCOMPARE(query().IEN, QString("+1"));
    QCOMPARE(query().ReportName, QString("TEAM PATIENT LISTING"));
    QCOMPARE(combo("cboTemplate")->count(), 0);
    QCOMPARE(Child<QLabel>(*window_, "pnlStatus")->text(), QString(" Query deleted."));
  }

  void setDefaultShowsTheNewDefault() {
    open();
    pick("cboTemplate", combo("cboTemplate")->findText("ALL TEAMS"));
    Child<QToolButton>(*window_, "btnDefault")->click();
    QCOMPARE(Child<QLabel>(*window_, "pnlDefault")->text(), QString("Default: ALL TEAMS"));
    // The window's own user object has to follow the change, not just the label.
    QCOMPARE(window_->User().DefaultQueryIEN(), QString("2"));
    QCOMPARE(Child<QLabel>(*window_, "pnlStatus")->text(), QString(" Default query set."));
  }

  // Follows one report from the print dialog through the server's task to the files on the device,
  // and compares the names printed with a list built separately from the assignment records.
  void printingQueuesATaskThatPrintsThePatientsOfTheCriteria() {
    setDefault("1");
    open();
    dialogs().onDialog("TfrmRptPrint", [](QDialog& d) {
      QCOMPARE(Child<QComboBox>(d, "cboPtr")->currentText(), QString("ZEPA PRINTER"));
      QCOMPARE(Child<zepa::mainwin::DateEntryField>(d, "txtRunDate")->date(), QDate::currentDate());
      Child<QPushButton>(d, "cmdOK")->click();
    });
    action("mnuPrint")->trigger();
    QCOMPARE(dialogs().messages.size(), 1);
    const QString text = dialogs().messages[0].text;
    QVERIFY2(text.startsWith("Print Task Number: "), qPrintable(text));
    // The rest of the message after the prefix is the task number, and the output files are named
    // by it: task 12 would print to 12.txt and 12.pdf. Text that is no number gives 0 from toInt
    // and fails the check.
    const QString task = text.mid(QString("Print Task Number: ").size());
    QVERIFY(task.toInt() > 0);

    // The patients now on RED TEAM, from the team assignments themselves.
    TFMLister assignments;
    assignments.setRPCBroker(&broker());
    assignments.FileNumber = "404.42";
    assignments.FieldNumbers = {".01", ".03", ".09"};
    assignments.FetchList();
    QStringList expected;
    for (int i = 0; i < assignments.RecordList.Count(); ++i) {
      const TFMRecordObj& r = *assignments.RecordList.Record(i);
      // An assignment counts while its field .09 is empty; one with a value there is left out, as
      // are those of other teams.
      if (r.FieldByNumber(".03")->ExternalValue == "RED TEAM" &&
          r.FieldByNumber(".09")->ExternalValue.isEmpty())
        expected << r.FieldByNumber(".01")->ExternalValue;
    }
    // The query sorts by PATIENT NAME, so the expected names are put in the same order before the
    // lists are compared.
    expected.sort();
    QCOMPARE(expected.size(), 5);

    const QString folder = prints_.path() + "/ZEPA PRINTER/";
    // The server prints in a task of its own after the dialog has closed, so the file is waited
    // for, up to ten seconds.
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(folder + task + ".txt"), 10000);
    QFile report(folder + task + ".txt");
    QVERIFY(report.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromLatin1(report.readAll()).split("\r\n");
    QVERIFY(lines[0].startsWith("TEAM PATIENT LISTING"));
    QVERIFY(lines.contains("Teams: RED TEAM"));
    // The patients stand between the heading and the count line: a heading at index 6 gives first
    // = 7, and five patients put last at 12. A missing heading gives -1 + 1 = 0 and a missing
    // count line gives -1, and the check below refuses both.
    const int first = int(lines.indexOf("TEAM: RED TEAM")) + 1;
    const int last = int(lines.indexOf("  Patients on RED TEAM: 5"));
    QVERIFY(first > 0 && last > first);
    QStringList printed;
    // The name takes up the first 24 columns of a line; cutting there and trimming drops the
    // padding and the other columns.
    for (int i = first; i < last; ++i) printed << lines[i].left(24).trimmed();
    QCOMPARE(printed, expected);
    QVERIFY(lines.contains("Patients: 5"));

    QFile pdf(folder + task + ".pdf");
    QVERIFY(pdf.open(QIODevice::ReadOnly));
    const QByteArray bytes = pdf.readAll();
    QVERIFY(bytes.startsWith("%PDF-"));
    // Searches the raw bytes of the file, which works only as long as the names stand in it as
    // plain Latin-1 text and not in a compressed stream.
    for (const QString& name : expected)
      QVERIFY2(bytes.contains(name.toLatin1()), qPrintable(name));
  }
};

QTEST_MAIN(TestTemplate)
#include "template_test.moc"
