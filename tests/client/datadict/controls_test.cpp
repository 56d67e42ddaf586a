// The data-aware controls on a test form against zepa-server: filling from the server, editing,
// leaving (the commit steps and their warnings), filing, reading back, and the problem list.
#include <QListWidget>
#include <QRadioButton>
#include <QtTest>

#include "client/datadict/gui/data_problem_list.h"
#include "client/datadict/gui/display_error.h"
#include "client/ui/typed_text_guard.h"
#include "tests/client/datadict/dd_server.h"
#include "tests/client/datadict/team_form.h"
#include "tests/support/qt/type_text.h"

using namespace zepa::test;

// Drives the data-aware controls of a test form with simulated keys and clicks and compares the
// result with what the server holds. initTestCase starts one server and adds the records that
// teams point to; init then adds a fresh team and opens a form on it, and cleanup destroys the
// form and renames the team. In a test, Enter or Retype changes a control, Leave moves the focus
// away so that the value is checked and registered with flrTeam, and Update or the Save button
// files it. Held reads the stored value back, while Shown lists the messages that appeared.
class TestDataControls : public QObject {
  Q_OBJECT
  std::unique_ptr<DataDictServer> server_;
  // Declared after server_ so that it is destroyed first; the form is built on the server's
  // broker.
  std::unique_ptr<TeamTestForm> form_;
  // Record numbers on the server. All but team_ are set once in initTestCase; team_ changes with
  // each test.
  QString purpose_, mental_, medicine_, surgery_, printer1_, printer2_, institution_, team_;

  void Enter(QWidget* w) {
    w->setFocus(Qt::OtherFocusReason);
    QTRY_VERIFY(w->hasFocus());
  }
  // Leaves the focused control for the Save button, as a mouse press on it would; a refused
  // value takes the focus back.
  void Leave() {
    form_->btnSave->setFocus(Qt::OtherFocusReason);
    // Runs the events that leaving has queued, so the caller sees the outcome and not a state
    // halfway.
    QCoreApplication::processEvents();
  }
  QStringList Shown() const { return server_->dialogs().texts(); }
  // Asks the server, not the control, for the internal value. For a field that points to another
  // record this is the record number, so ".03" gives purpose_ and not "PRIMARY CARE"; a deleted
  // value gives an empty string.
  QString Held(const char* field) {
    return server_->Read("404.51", team_, QString::fromLatin1(field)).InternalValue;
  }
  // A check box or radio button takes clicks on its indicator and text only.
  void ClickButton(QAbstractButton* b) {
    Enter(b);
    // Six pixels from the left edge, at half height, hits the indicator; the middle of a wide
    // control could lie beyond its text.
    QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(6, b->height() / 2));
  }
  // Replaces the whole content. With an empty text the control is just left blank, which is how
  // the tests try to remove a value. Nothing is committed until Leave.
  void Retype(QWidget* w, const QString& text) {
    Enter(w);
    if (auto* combo = qobject_cast<QComboBox*>(w)) {
      combo->clearEditText();
    } else {
      QTest::keyClick(w, Qt::Key_A, Qt::ControlModifier);
      QTest::keyClick(w, Qt::Key_Delete);
    }
    if (!text.isEmpty()) QTest::keyClicks(w, text);
  }

  // Creates the record each test edits and keeps its number in team_. The tests compare against
  // these values, so a change here has to be carried into them.
  void AddTeam() {
    team_ = server_->Add("404.51",
                         {{".01", "FORM TEAM"},
                          {".02", "555-1234"},
                          {".03", purpose_},
                          {".04", printer1_},
                          {".05", "1"},
                          {".06", medicine_},
                          {".07", institution_},
                          {".08", "100"},
                          {".1", "0"},
                          {".11", "1"}},
                         {{"50", {"First line", "Second line"}}});
  }

 private slots:
  void initTestCase() {
    // Raised gives back the text of an error raised inside the function, and an empty text means
    // that the setup succeeded.
    const QString failed = Raised([&] {
      server_ = std::make_unique<DataDictServer>();
      purpose_ = server_->Add("403.47", {{".01", "PRIMARY CARE"}});
      mental_ = server_->Add("403.47", {{".01", "MENTAL HEALTH"}});
      // Its number is not kept, as no team uses it. It shares "ME" with MENTAL HEALTH, so a typed
      // purpose is unambiguous only from the third letter on.
      server_->Add("403.47", {{".01", "MEDICAL RESEARCH"}});
      medicine_ = server_->Add("49", {{".01", "MEDICINE"}});
      surgery_ = server_->Add("49", {{".01", "SURGERY"}});
      printer1_ = server_->Add("3.5", {{".01", "CLINIC PRINTER"}});
      printer2_ = server_->Add("3.5", {{".01", "WARD PRINTER"}});
      institution_ = server_->Add("4", {{".01", "ZEPA MEDICAL CENTER"}});
    });
    QVERIFY2(failed.isEmpty(), qPrintable(failed));
  }

  void init() {
    QVERIFY(server_);
    const QString failed = Raised([&] { AddTeam(); });
    QVERIFY2(failed.isEmpty(), qPrintable(failed));
    // Forgets earlier messages, so that Shown() holds only those of the test itself.
    server_->ForgetShown();
    form_ = std::make_unique<TeamTestForm>(server_->broker());
    form_->Open(team_);
    QVERIFY(form_->getTeam->Errors().empty());
    form_->show();
    // A widget reports hasFocus() only in the active window, so without this step Enter would wait
    // in vain.
    QApplication::setActiveWindow(form_.get());
    QVERIFY(QTest::qWaitForWindowActive(form_.get()));
  }

  void cleanup() {
    // The form goes first, before the team it shows is renamed.
    form_.reset();
    if (!server_) return;
    QCOMPARE(server_->problems(), QString());
    // One team holds a name: the next test's team takes FORM TEAM again.
    TFMFiler retire;
    retire.setRPCBroker(&server_->broker());
    // The record number in the new name keeps retired teams distinct from each other. The filer
    // addresses a record by its number with a comma after it.
    retire.AddFDA("404.51", team_ + ",", ".01", "RETIRED TEAM " + team_);
    QVERIFY(retire.Update());
  }

  void fillsEveryControlFromTheServer() {
    TeamTestForm& f = *form_;
    QCOMPARE(f.txtName->text(), "FORM TEAM");
    QCOMPARE(f.txtName->IENS(), team_ + ",");
    QCOMPARE(f.txtName->FilledInternal, "FORM TEAM");
    QCOMPARE(f.txtPhone->text(), "555-1234");
    QCOMPARE(f.cboPurpose->currentText(), "PRIMARY CARE");
    QCOMPARE(f.cboPurpose->SelectedIEN(), purpose_);
    QCOMPARE(f.cboPrinter->currentText(), "CLINIC PRINTER");
    QCOMPARE(f.chkPrimaryCare->checkState(), Qt::Checked);
    QCOMPARE(f.lstService->SelectedRecord()->IEN, medicine_);
    QCOMPARE(f.lblMaxPatients->text(), "100");
    QVERIFY(!f.rbClosed->isChecked());
    // The index is not the stored value: the team holds "1" in .11, which is the first button,
    // while the second button stands for "NO" and is stored as "0".
    QCOMPARE(f.rgpAutoAssign->itemIndex(), 0);
    QCOMPARE(f.memDescription->toPlainText(), "First line\nSecond line");
    // Filling the controls must not count as editing, or every opened form would have changes to
    // file.
    QVERIFY(f.flrTeam->NoChanges());

    // The field help read with the record shows in the panel while the control has the focus.
    Enter(f.txtName);
    QCOMPARE(f.pnlHelp->text(), "Enter the name of the team, 3 to 30 characters.");
    Leave();
    QCOMPARE(f.pnlHelp->text(), "");
  }

  void editLeaveFileAndReadBack() {
    TeamTestForm& f = *form_;
    Retype(f.txtName, "TEAL TEAM");
    Leave();
    QCOMPARE(f.txtName->InternalValue, "TEAL TEAM");
    // "@" asks for the value to be deleted, so .02 is read back empty after filing.
    Retype(f.txtPhone, "@");
    Leave();
    ClickButton(f.chkPrimaryCare);
    Leave();
    QCOMPARE(f.chkPrimaryCare->InternalValue, "0");
    Enter(f.lstService);
    QListWidgetItem* surgery = f.lstService->findItems("SURGERY", Qt::MatchExactly).value(0);
    QVERIFY(surgery);
    QTest::mouseClick(f.lstService->viewport(), Qt::LeftButton, {},
                      f.lstService->visualItemRect(surgery).center());
    Leave();
    Enter(f.cboPrinter);
    f.cboPrinter->setCurrentIndex(f.cboPrinter->findText("WARD PRINTER"));
    Leave();
    ClickButton(f.rbClosed);
    Leave();
    ClickButton(f.rgpAutoAssign->button(1));
    Leave();
    QCOMPARE(f.rgpAutoAssign->ExternalValue, "NO");
    Enter(f.memDescription);
    // The cursor goes to the end and Return opens a new line, so the text is added as a third line
    // and the first two stay.
    f.memDescription->moveCursor(QTextCursor::End);
    QTest::keyClick(f.memDescription, Qt::Key_Return);
    QTest::keyClicks(f.memDescription, "Third line");
    Leave();
    Retype(f.cboPurpose, "MENT");
    // Return completes the partial text. "MENT" fits MENTAL HEALTH but not MEDICAL RESEARCH.
    QTest::keyClick(f.cboPurpose, Qt::Key_Return);
    QCOMPARE(f.cboPurpose->currentText(), "MENTAL HEALTH");
    Leave();
    // A label cannot be typed in or left, so no commit step runs for it. The test sets the shown
    // text and the internal value itself and registers the change by hand.
    f.lblMaxPatients->setText("250");
    f.lblMaxPatients->InternalValue = "250";
    f.flrTeam->RegisterChange(f.lblMaxPatients);
    // Ten controls were changed: name, phone, primary care, service, printer, closed, auto-assign,
    // description, purpose and the maximum of patients.
    QCOMPARE(f.flrTeam->ChangedControls().size(), 10);

    QTest::mouseClick(f.btnSave, Qt::LeftButton);
    QVERIFY(f.saved);
    QVERIFY(f.flrTeam->Errors().empty());
    QVERIFY(f.flrTeam->NoChanges());
    QCOMPARE(f.flrTeam->FilingMode(), "EditEntry");

    QCOMPARE(Held(".01"), "TEAL TEAM");
    QCOMPARE(Held(".02"), "");
    QCOMPARE(Held(".03"), mental_);
    QCOMPARE(Held(".04"), printer2_);
    QCOMPARE(Held(".05"), "0");
    QCOMPARE(Held(".06"), surgery_);
    QCOMPARE(Held(".08"), "250");
    QCOMPARE(Held(".1"), "1");
    QCOMPARE(Held(".11"), "0");
    QCOMPARE(server_->Read("404.51", team_, "50").WPText,
             (QStringList{"First line", "Second line", "Third line"}));
  }

  // Typographic characters reach the server and come back; one the server cannot store is
  // taken out where it is typed, with a warning, and the rest is filed.
  void typedTextTravelsInTheServersCharacterSet() {
    TeamTestForm& f = *form_;
    const QString smile = QString::fromUtf8("\u263a");
    Retype(f.txtName, "");
    // The character the server cannot store sits between the euro sign and a space. Only it is
    // dropped, which leaves the euro sign, a space, the dash and "TEAM".
    TypeText(f.txtName,
             QString::fromUtf8("BLUE \u20ac") + smile + QString::fromUtf8(" \u2013 TEAM"));
    Leave();
    Enter(f.memDescription);
    f.memDescription->moveCursor(QTextCursor::End);
    QTest::keyClick(f.memDescription, Qt::Key_Return);
    TypeText(f.memDescription, QString::fromUtf8("\u201cThird\u201d") + smile);
    Leave();
    // One warning for each of the two controls, both naming the same character.
    QCOMPARE(Shown(), QStringList({zepa::ui::UnstorableWarning({smile}),
                                   zepa::ui::UnstorableWarning({smile})}));
    QTest::mouseClick(f.btnSave, Qt::LeftButton);
    QVERIFY(f.saved);
    QCOMPARE(Held(".01"), QString::fromUtf8("BLUE \u20ac \u2013 TEAM"));
    QCOMPARE(server_->Read("404.51", team_, "50").WPText,
             (QStringList{"First line", "Second line", QString::fromUtf8("\u201cThird\u201d")}));
  }

  void commitStepWarnings() {
    TeamTestForm& f = *form_;
    // One refused edit: act makes it, warning is the single message expected on leaving, and check
    // looks at the control afterwards. The cases run on the same form, so each must put back
    // whatever it switched.
    struct Case {
      const char* name;
      std::function<void()> act;
      QString warning;
      std::function<void()> check;
    };
    const std::vector<Case> cases = {
        {"required edit with a display name", [&] { Retype(f.txtName, ""); },
         "A value for Team Name is required",
         [&] {
           QCOMPARE(f.txtName->text(), "FORM TEAM");
           QTRY_VERIFY(f.txtName->hasFocus());
         }},
        {"required edit without a display name",
         [&] {
           // The phone is optional by default, so it is made required for this case alone; check
           // switches it off again before the later cases run.
           f.txtPhone->FMRequired = true;
           Retype(f.txtPhone, "@");
         },
         "A value is required",
         [&] {
           f.txtPhone->FMRequired = false;
           QCOMPARE(f.txtPhone->text(), "555-1234");
         }},
        {"required memo emptied", [&] { Retype(f.memDescription, ""); }, "Text is Required",
         [&] { QCOMPARE(f.memDescription->toPlainText(), "First line\nSecond line"); }},
        {"combo box text that is no item", [&] { Retype(f.cboPrinter, "NO SUCH PRINTER"); },
         "Selection for Printer is invalid",
         [&] {
           QCOMPARE(f.cboPrinter->currentText(), "CLINIC PRINTER");
           QTRY_VERIFY(f.cboPrinter->hasFocus());
         }},
        {"required combo box emptied",
         [&] {
           // An empty combo box is an error only when it is required;
           // clearedOptionalComboDeletesItsValue shows the same edit being accepted.
           f.cboPrinter->FMRequired = true;
           Retype(f.cboPrinter, "");
         },
         "A selection for Printer is required",
         [&] {
           f.cboPrinter->FMRequired = false;
           QCOMPARE(f.cboPrinter->currentText(), "CLINIC PRINTER");
         }},
    };
    for (const Case& c : cases) {
      // Without this the messages would pile up and the comparison with exactly one warning would
      // fail from the second case on.
      server_->ForgetShown();
      c.act();
      Leave();
      QVERIFY2(Shown() == QStringList{c.warning}, c.name);
      const auto& shown = server_->dialogs().messages.first();
      QCOMPARE(shown.kind, zepa::ui::MsgKind::Warning);
      QCOMPARE(shown.buttons, zepa::ui::Buttons(zepa::ui::Button::Cancel));
      c.check();
    }
    // A refused edit falls back to the old value, so none of them may be left as a change to file.
    QVERIFY(f.flrTeam->ChangedControls().isEmpty());
  }

  void serverRefusalShowsTheErrorAndReverts() {
    TeamTestForm& f = *form_;
    QString caption, text;
    // Set before the edit because the window opens while the control is being left. The function
    // reads the caption and text while the window exists, then presses OK so that the test can go
    // on.
    server_->dialogs().onDialog("TFrmDisplayError", [&](QDialog& d) {
      caption = d.windowTitle();
      text = d.findChild<QPlainTextEdit*>("memError")->toPlainText();
      d.findChild<QPushButton*>("btnOK")->click();
    });
    // One character is below the minimum of three that the field help states, so the refusal comes
    // from the server's check.
    Retype(f.txtName, "X");
    Leave();
    QVERIFY(caption.startsWith("Error # "));
    QVERIFY(caption.endsWith(" Report"));
    QVERIFY(!text.isEmpty());
    QCOMPARE(f.txtName->text(), "FORM TEAM");
    // The error window took the activation; the form gives the focus back to the edit.
    QCOMPARE(f.focusWidget(), f.txtName);
    QVERIFY(f.flrTeam->ChangedControls().isEmpty());
  }

  void withoutValidationOnExitNothingIsReported() {
    TeamTestForm& f = *form_;
    // Empty options switch off the check on leaving. The typed text then is neither sent nor
    // registered, and InternalValue keeps the value read from the server.
    f.txtPhone->FMCtrlOptions = {};
    Retype(f.txtPhone, "X");  // too short, but never sent
    Leave();
    QVERIFY(Shown().isEmpty());
    QVERIFY(f.flrTeam->NoChanges());
    QCOMPARE(f.txtPhone->InternalValue, "555-1234");
    QVERIFY(f.flrTeam->Update());  // nothing to file
    QCOMPARE(Held(".02"), "555-1234");
  }

  void clearedOptionalComboDeletesItsValue() {
    TeamTestForm& f = *form_;
    Retype(f.cboPrinter, "");
    Leave();
    QVERIFY(Shown().isEmpty());
    QCOMPARE(f.cboPrinter->InternalValue, "");
    QVERIFY(f.flrTeam->Update());
    QCOMPARE(Held(".04"), "");
  }

  // What the server refuses, Update reports as a failure, with the server's errors; nothing
  // is filed.
  void refusedFilingReturnsFalse() {
    TeamTestForm& f = *form_;
    // Text in a field that holds a number, removal of the service, and a purpose whose record does
    // not exist.
    const struct {
      const char* field;
      const char* value;
      const char* error;
    } cases[] = {{".08", "ten", "701"}, {".06", "@", "712"}, {".03", "99999", "701"}};
    for (const auto& c : cases) {
      const QString before = Held(c.field);
      // Hands the value straight to the filer, past the controls, so no check on leaving can stop
      // it before the server does.
      f.flrTeam->AddFDA("404.51", team_ + ",", c.field, c.value);
      QVERIFY2(!f.flrTeam->Update(), c.field);
      QVERIFY(!f.flrTeam->Errors().empty());
      QCOMPARE(f.flrTeam->Errors().front()->ErrorNumber, QString::fromLatin1(c.error));
      QCOMPARE(Held(c.field), before);
    }
  }

  void problemListAndDoubleClickFocus() {
    TeamTestForm& f = *form_;
    // Turns the form to a new record, for which "+1" stands in until the server gives it a number.
    // The required controls are now without values.
    f.getTeam->PrepareNew("+1");
    QCOMPARE(f.txtName->IENS(), "+1,");
    f.flrTeam->FilerOptions = foProcessProblemList;
    // True means that something required is missing. With foProcessProblemList set, the call also
    // opens the list window.
    QVERIFY(f.flrTeam->CheckRequired());
    auto* window = f.findChild<TfrmDataProblemList*>();
    QVERIFY(window);
    QVERIFY(window->isVisible());
    QCOMPARE(window->windowTitle(), "Data Problem List");
    auto* list = window->findChild<QListWidget*>("ProblemListBox");
    QCOMPARE(list->count(), 2);
    QCOMPARE(list->item(0)->text(), "Team Name");
    // A control without a display name is listed with this text. Here it is the description, as
    // hiding it below shows.
    QCOMPARE(list->item(1)->text(), "<<<none defined>>");

    emit list->itemDoubleClicked(list->item(0));
    QTRY_VERIFY(f.txtName->hasFocus());

    // A hidden control cannot take the focus, so the double click gives a message instead.
    f.memDescription->hide();
    emit list->itemDoubleClicked(list->item(1));
    QCOMPARE(Shown(), QStringList{"Cannot set focus to this field"});
    window->findChild<QPushButton*>("BitBtn1")->click();
    QCOMPARE(Shown().last(), "Double click on item in box to correct data problem");

    // Text set from code passes through no commit step, so the name's internal value has to be set
    // along with it.
    f.txtName->setText("GREEN TEAM");
    f.txtName->InternalValue = "GREEN TEAM";
    f.memDescription->setPlainText("Text");
    // Once nothing is missing the result is false and the same call hides the window that the
    // first check opened.
    QVERIFY(!f.flrTeam->CheckRequired());
    QVERIFY(!window->isVisible());
  }
};

// Widgets need a full QApplication, which this macro creates.
QTEST_MAIN(TestDataControls)
#include "controls_test.moc"
