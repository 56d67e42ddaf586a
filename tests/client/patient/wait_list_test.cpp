// The waiting list window: its controls, the comment rules, and what each button answers.
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include "client/patient/wait_list.h"
#include "client/ui/dialogs.h"
#include "tests/support/qt/dialog_fixture.h"

using zepa::patient::TfrmWaitList;

namespace {

// A missing control stops the run with its name, where a null pointer would crash without saying
// which one.
template <class T>
T* Child(const QObject& parent, const char* name) {
  T* w = parent.findChild<T*>(QString::fromLatin1(name));
  if (!w) qFatal("no %s", name);
  return w;
}

// Focus may arrive only after the window system has answered, so this waits for it.
void Focus(QWidget* w) {
  w->setFocus(Qt::OtherFocusReason);
  QTRY_VERIFY(w->hasFocus());
}

const QString kRefused = QStringLiteral("Must be between 3-60 characters");

}  // namespace

// Each test gets a fresh fixture and window. Those that need the window open pass their steps to
// Run and then check the code the window closed with.
class TestWaitList : public QObject {
  Q_OBJECT
  std::unique_ptr<zepa::test::DialogFixture> fixture_;
  // Declared after the fixture so that it is destroyed first, the order cleanup() keeps too.
  std::unique_ptr<TfrmWaitList> window_;

  zepa::test::ScriptedDialogs& dialogs() { return fixture_->dialogs(); }
  QLineEdit* comment() { return Child<QLineEdit>(*window_, "FMEdit1"); }
  QPushButton* button(const char* name) { return Child<QPushButton>(*window_, name); }

  // Shows the window modally through the dialog seam; `act` runs while it is open.
  int Run(std::function<void()> act) {
    // Queued before Exec, which blocks until the window closes. For that reason the steps given to
    // Run end by closing it.
    dialogs().onDialog("TfrmWaitList", [act](QDialog&) { act(); });
    return zepa::ui::Exec(*window_);
  }

 private slots:
  void init() {
    fixture_ = std::make_unique<zepa::test::DialogFixture>();
    window_ = std::make_unique<TfrmWaitList>();
  }
  // The window goes first, while the fixture still exists, and the fixture's problems are read
  // before it is reset.
  void cleanup() {
    window_.reset();
    QVERIFY2(fixture_->problems().isEmpty(), qPrintable(fixture_->problems()));
    fixture_.reset();
  }

  void controlsAsSpecified() {
    QCOMPARE(window_->windowTitle(), QString("Waiting List"));
    QCOMPARE(Child<QLabel>(*window_, "Label1")->text(),
             QString("SAVE to enter patient on Wait List. You may enter a comment (optional)"));
    QCOMPARE(Child<QLabel>(*window_, "Label2")->text(),
             QString("CLOSE the form to avoid placing the patient on the Wait List."));
    QCOMPARE(Child<QLabel>(*window_, "lblComment")->text(), QString("Wait List Comment:"));
    QCOMPARE(comment()->maxLength(), 60);
    QCOMPARE(button("cmdStaffOk")->text(), QString("Sa&ve"));
    QCOMPARE(button("cmdStaffOk")->toolTip(), QString("Save staff assignment"));
    QCOMPARE(button("cmdStaffCancel")->text(), QString("Ca&ncel"));
    QCOMPARE(button("cmdStaffCancel")->toolTip(), QString("Cancel staff entry"));
    QVERIFY(!button("cmdStaffCancel")->isEnabled());
    QCOMPARE(button("cmdClose")->text(), QString("&Close"));
    // The notice's lines end with CR; the label breaks them.
    window_->SetNotice("Currently assigned to team: 10\r       Maximum set for team: 10");
    QCOMPARE(Child<QLabel>(*window_, "lblNotice")->text(),
             QString("Currently assigned to team: 10\n       Maximum set for team: 10"));
  }

  // The comment is optional, so empty passes; otherwise 3 and 60 are the accepted ends and 2 falls
  // just short. No row exceeds 60 because the field's maxLength stops typing there.
  void leavingTheComment_data() {
    QTest::addColumn<int>("length");
    QTest::addColumn<bool>("refused");
    QTest::newRow("empty") << 0 << false;
    QTest::newRow("2 characters") << 2 << true;
    QTest::newRow("3 characters") << 3 << false;
    QTest::newRow("60 characters") << 60 << false;
  }
  void leavingTheComment() {
    QFETCH(int, length);
    QFETCH(bool, refused);
    const QString typed(length, QLatin1Char('w'));
    const int result = Run([&] {
      Focus(comment());
      QTest::keyClicks(comment(), typed);
      // Only the focus moves; pressing Help would open its topic as well.
      button("cmdHelp")->setFocus(Qt::OtherFocusReason);  // leaves the comment
      QCoreApplication::processEvents();
      QCOMPARE(dialogs().texts(), refused ? QStringList{kRefused} : QStringList());
      if (refused) {
        QCOMPARE(dialogs().messages[0].kind, zepa::ui::MsgKind::Warning);
        // After the warning the focus returns to the comment, perhaps not at once, hence the
        // retry.
        QTRY_VERIFY(comment()->hasFocus());
      } else {
        QVERIFY(button("cmdHelp")->hasFocus());
      }
      // A refused comment is left as typed for the user to correct.
      QCOMPARE(comment()->text(), typed);
      button("cmdClose")->click();
    });
    // Close answers Abort even while a comment that was refused still stands in the field.
    QCOMPARE(result, int(TfrmWaitList::Abort));
  }

  void saveAnswersOkWithTheComment() {
    const int result = Run([&] {
      QCOMPARE(window_->minimumSize(), window_->maximumSize());  // a fixed frame
      QTest::keyClicks(comment(), "Prefers mornings");
      button("cmdStaffOk")->click();
    });
    QCOMPARE(result, int(TfrmWaitList::Ok));
    QCOMPARE(window_->Comment(), QString("Prefers mornings"));
    window_->ClearComment();
    QVERIFY(window_->Comment().isEmpty());
  }

  // Save pressed by its key leaves no field: the comment is checked there too.
  void saveRefusesAShortComment() {
    // click() presses the button without moving the focus, so the check made on leaving the
    // comment does not run and Save has to make its own.
    const int result = Run([&] {
      QTest::keyClicks(comment(), "ab");
      button("cmdStaffOk")->click();
      QCOMPARE(dialogs().texts(), QStringList{kRefused});
      QVERIFY(window_->isVisible());
      button("cmdClose")->click();
    });
    QCOMPARE(result, int(TfrmWaitList::Abort));
  }

  // Clicking Save leaves the comment for the button: one warning, not one for each.
  void clickingSaveWarnsOnceAboutAShortComment() {
    const int result = Run([&] {
      // Focus follows a mouse press only as it would for a user, so the window must be active and
      // the comment focused first.
      window_->activateWindow();
      QTRY_VERIFY(window_->isActiveWindow());
      Focus(comment());
      QTest::keyClicks(comment(), "ab");
      // Unlike click(), a mouse press takes the focus to the button. Leaving the comment and
      // saving could then each warn, and the single text expected below rules that out.
      QTest::mouseClick(button("cmdStaffOk"), Qt::LeftButton);
      QCoreApplication::processEvents();
      QCOMPARE(dialogs().texts(), QStringList{kRefused});
      QVERIFY(window_->isVisible());
      button("cmdClose")->click();
    });
    QCOMPARE(result, int(TfrmWaitList::Abort));
  }

  // A valid comment is the telling row: Save would accept it, but Close still answers Abort.
  void closeNeverSaves_data() {
    QTest::addColumn<QString>("typed");
    QTest::newRow("no comment") << "";
    QTest::newRow("a good comment") << "Prefers mornings";
  }
  void closeNeverSaves() {
    QFETCH(QString, typed);
    const int result = Run([&] {
      QTest::keyClicks(comment(), typed);
      button("cmdClose")->click();
    });
    QCOMPARE(result, int(TfrmWaitList::Abort));
  }

  // Escape and the Cancel button both empty the comment and leave the window open. The first
  // Escape is pressed in an empty comment, to show that the key alone enables the button.
  void cancelEmptiesTheComment() {
    Run([&] {
      Focus(comment());
      QTest::keyClick(comment(), Qt::Key_Escape);
      QVERIFY(window_->isVisible());                   // the Cancel key never closes the window
      QVERIFY(button("cmdStaffCancel")->isEnabled());  // any key in the comment enables it
      QTest::keyClicks(comment(), "Prefers mornings");
      button("cmdStaffCancel")->click();
      QVERIFY(comment()->text().isEmpty());
      QTest::keyClicks(comment(), "Prefers evenings");
      QTest::keyClick(comment(), Qt::Key_Escape);
      QVERIFY(comment()->text().isEmpty());
      QVERIFY(window_->isVisible());
      window_->close();
    });
    // Closing the window by its frame answers the same as the Close button.
    QCOMPARE(window_->result(), int(TfrmWaitList::Abort));
  }

  void helpOpensItsTopic() {
    button("cmdHelp")->click();
    QCOMPARE(dialogs().helps.size(), 1);
    // The second member of a recorded help request is its topic number.
    QCOMPARE(dialogs().helps[0].second, 41200);
  }

  // The instance is a child of the owner on the stack, so it is deleted when this test ends.
  void onePerProcess() {
    QWidget owner;
    TfrmWaitList::CreateInstance(&owner);
    TfrmWaitList* one = TfrmWaitList::Instance();
    QCOMPARE(one->parent(), &owner);
    QCOMPARE(TfrmWaitList::Instance(), one);
  }
};

QTEST_MAIN(TestWaitList)
#include "wait_list_test.moc"
