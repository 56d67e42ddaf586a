// The setup windows by keyboard alone and through assistive technology: the focus when a window
// opens, a child window's own Alt+letters before the main window's menus, the window's command
// keys before a field's own, Escape, Tab out of memos, named controls and help pages.
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QtTest>

#include "client/mainwin/main/main_window.h"
#include "client/setup/autolink_window.h"
#include "client/setup/ftee_command.h"
#include "client/setup/ftee_window.h"
#include "client/setup/panel_capacity.h"
#include "client/setup/panel_capacity_command.h"
#include "client/ui/help.h"
#include "client/ui/help_key.h"
#include "tests/client/setup/position_window.h"
#include "tests/support/qt/main_part.h"
#include "tests/support/qt/window_walk.h"

using namespace zepa;
using setup::TfrmAssigned;
using setup::TfrmTeamProfile;
using test::Child;
using test::FocusOn;
using test::ShowPage;
using ui::Button;

namespace {

bool HasFocusIn(const QWidget& window) {
  return QApplication::focusWidget() && window.isAncestorOf(QApplication::focusWidget());
}

}  // namespace

class SetupKeysTest : public QObject {
  Q_OBJECT
  std::unique_ptr<test::PositionSite> site_;

  test::ScriptedDialogs& dialogs() { return site_->dialogs(); }

 private slots:
  void init() {
    site_ = std::make_unique<test::PositionSite>();
    test::MainPart<QAction>(site_->main(), "ActiveOnly1")->setChecked(false);
  }
  void cleanup() {
    const QString problems = site_->fixture().problems();
    site_.reset();
    QVERIFY2(problems.isEmpty(), qPrintable(problems));
  }

  // The team window takes the focus when it opens, on a team and on a new one, and so does the
  // position window of a team without positions.
  void windowsOpenWithTheFocusInThem() {
    QPointer<TfrmTeamProfile> w = site_->TeamSite::Open("RED TEAM");
    QVERIFY(w);
    QTRY_VERIFY(HasFocusIn(*w));
    w->close();
    QTRY_VERIFY(!w);
    QPointer<TfrmTeamProfile> fresh = site_->OpenNew("ZZ KEYS TEAM");
    QVERIFY(fresh);
    QTRY_COMPARE(QApplication::focusWidget(), Child<QWidget>(*fresh, "txtPhone"));
    dialogs().answer(Button::No);
    fresh->close();
    QTRY_VERIFY(!fresh);
    QPointer<TfrmAssigned> p = site_->Open("EMPTY TEAM");
    QVERIFY(p);
    QTRY_VERIFY(HasFocusIn(*p));
  }

  // Alt+letters of a child window reach its own buttons and menus, not the main window's menus;
  // a letter the window does not use still opens the main window's menu. The team window that
  // the position window disabled does not come in front of it.
  void altLettersReachTheChildWindowFirst() {
    QPointer<TfrmTeamProfile> w = site_->TeamSite::Open("RED TEAM");
    QVERIFY(w);
    auto* name = Child<QWidget>(*w, "txtTeamName");
    FocusOn(name);
    QTest::keyClick(name, Qt::Key_P, Qt::AltModifier);
    QTRY_VERIFY(site_->main().FindChildWindow<TfrmAssigned>());
    QVERIFY(!test::MainPart<QMenu>(site_->main(), "mnuPatient")->isVisible());
    auto* positions = site_->main().FindChildWindow<TfrmAssigned>();
    QTRY_VERIFY(HasFocusIn(*positions));

    test::MainPart<QMdiArea>(site_->main(), "mdiArea")
        ->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(w->parentWidget()));
    QCOMPARE(test::MainPart<QMdiArea>(site_->main(), "mdiArea")->activeSubWindow()->widget(),
             positions);

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F, Qt::AltModifier);
    auto* file = Child<QMenu>(*positions, "mnuFile");
    QTRY_VERIFY(file->isVisible());
    QVERIFY(!test::MainPart<QMenu>(site_->main(), "mnuFile")->isVisible());
    file->close();
    site_->main().activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&site_->main()));
    FocusOn(Child<QWidget>(*positions, "lstPositions"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_W, Qt::AltModifier);
    QTRY_VERIFY(test::MainPart<QMenu>(site_->main(), "mnuWindow")->isVisible());
    test::MainPart<QMenu>(site_->main(), "mnuWindow")->close();
  }

  // Ctrl+U and Ctrl+D in a text field step the team and leave the field's text as it was;
  // Ctrl+Z undoes the window's changes.
  void commandKeysWinOverTheFieldsKeys() {
    QPointer<TfrmTeamProfile> w = site_->TeamSite::Open("BLUE TEAM");
    QVERIFY(w);
    auto* phone = Child<QLineEdit>(*w, "txtPhone");
    const QString before = phone->text();
    FocusOn(phone);
    QTest::keyClick(phone, Qt::Key_U, Qt::ControlModifier);
    QTRY_COMPARE(Child<QLineEdit>(*w, "txtTeamName")->text(), QString("CLOSED TEAM"));
    QVERIFY(!Child<QPushButton>(*w, "cmdSave")->isEnabled());
    FocusOn(phone);
    QTest::keyClick(phone, Qt::Key_D, Qt::ControlModifier);
    QTRY_COMPARE(Child<QLineEdit>(*w, "txtTeamName")->text(), QString("BLUE TEAM"));
    QCOMPARE(phone->text(), before);

    // Ctrl+Z in a field with nothing of its own to undo undoes the window's changes.
    FocusOn(phone);
    QTest::keyClicks(phone, "9");
    auto* name = Child<QLineEdit>(*w, "txtTeamName");
    FocusOn(name);
    QTRY_VERIFY(Child<QPushButton>(*w, "cmdUndo")->isEnabled());
    QTest::keyClick(name, Qt::Key_Z, Qt::ControlModifier);
    QTRY_COMPARE(phone->text(), before);
    QVERIFY(!Child<QPushButton>(*w, "cmdSave")->isEnabled());
  }

  // Escape closes the window, asking first about unsaved changes; Tab leaves the Description.
  void escapeClosesAndTabLeavesTheMemo() {
    QPointer<TfrmTeamProfile> w = site_->TeamSite::Open("RED TEAM");
    QVERIFY(w);
    auto* memo = Child<QPlainTextEdit>(*w, "txtDescription");
    FocusOn(memo);
    QTest::keyClick(memo, Qt::Key_Tab);
    QTRY_VERIFY(!memo->hasFocus());
    QVERIFY(!memo->toPlainText().contains('\t'));

    auto* phone = Child<QLineEdit>(*w, "txtPhone");
    FocusOn(phone);
    QTest::keyClicks(phone, "7");
    dialogs().answer(Button::Abort);
    QTest::keyClick(phone, Qt::Key_Escape);
    QCOMPARE(dialogs().texts().size(), 1);
    QVERIFY(w);
    QCOMPARE(QApplication::focusWidget(), phone);
    QTest::keyClick(phone, Qt::Key_Z, Qt::ControlModifier);
    QTRY_VERIFY(!Child<QPushButton>(*w, "cmdSave")->isEnabled());
    FocusOn(phone);
    QTest::keyClick(phone, Qt::Key_Escape);
    QTRY_VERIFY(!w);
  }

  // F1 opens the shown page's topic in the team and position windows.
  void f1OpensThePagesTopic() {
    QPointer<TfrmTeamProfile> w = site_->TeamSite::Open("RED TEAM");
    QVERIFY(w);
    ShowPage(*w, "tabHistory");
    FocusOn(Child<QWidget>(*w, "lstStatus"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F1);
    QPointer<TfrmAssigned> p = site_->Open("BLUE TEAM");
    QVERIFY(p);
    FocusOn(Child<QWidget>(*p, "lstPositions"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F1);
    QList<int> opened;
    for (const auto& help : dialogs().helps) opened << help.second;
    QCOMPARE(opened, (QList<int>{TfrmTeamProfile::kHelpHistory, TfrmAssigned::kHelpGeneral}));
  }

  // The team window's pages answer their own Alt+letters, from a field of another page.
  void teamPagesAnswerTheirLetters() {
    QPointer<TfrmTeamProfile> w = site_->TeamSite::Open("RED TEAM");
    QVERIFY(w);
    auto* tabs = Child<QTabWidget>(*w, "tabTeam");
    const struct {
      Qt::Key key;
      const char* page;
    } cases[] = {{Qt::Key_T, "tabSettings"}, {Qt::Key_Y, "tabHistory"}, {Qt::Key_G, "tabGeneral"}};
    for (const auto& c : cases) {
      FocusOn(tabs->currentWidget()->nextInFocusChain());
      QTest::keyClick(QApplication::focusWidget(), c.key, Qt::AltModifier);
      QTRY_COMPARE(tabs->currentWidget()->objectName(), QString(c.page));
    }
  }

  // Every page of the team and position windows: each control the Tab key reaches has a name,
  // and no letter is doubled but the ones their captions share, with Undo enabled by an edit.
  void theWindowsWalkedByAssistiveTechnology() {
    QPointer<TfrmTeamProfile> w = site_->TeamSite::Open("RED TEAM");
    QVERIFY(w);
    auto* phone = Child<QLineEdit>(*w, "txtPhone");
    FocusOn(phone);
    QTest::keyClicks(phone, "9");
    FocusOn(Child<QWidget>(*w, "txtTeamName"));
    QTRY_VERIFY(Child<QPushButton>(*w, "cmdUndo")->isEnabled());
    for (const char* page : {"tabGeneral", "tabSettings", "tabHistory"}) {
      ShowPage(*w, page);
      QVERIFY2(test::WalkProblems(*w, {"Alt+A"}).isEmpty(),
               qPrintable(test::WalkProblems(*w, {"Alt+A"})));
    }
    Child<QPushButton>(*w, "cmdUndo")->click();
    QPointer<TfrmAssigned> p = site_->Open("RED TEAM");
    QVERIFY(p);
    auto* tabs = Child<QTabWidget>(*p, "tabPositions");
    for (int i = 0; i < tabs->count(); ++i) {
      tabs->setCurrentIndex(i);
      QVERIFY2(test::WalkProblems(*p).isEmpty(), qPrintable(test::WalkProblems(*p)));
    }
  }

  // The staff and preceptor windows, the auto-links, FTEE, panel capacity and parameters windows.
  void theOtherSetupWindowsWalked() {
    QPointer<TfrmAssigned> p = site_->Open("RED TEAM");
    QVERIFY(p);
    site_->Choose(*p, "RED PHYSICIAN");
    for (int mode : {0, 1}) {
      QPointer<setup::TfrmStaff> staff = site_->OpenStaff(*p, mode);
      QVERIFY(staff);
      QTRY_VERIFY(HasFocusIn(*staff));
      QVERIFY2(test::WalkProblems(*staff).isEmpty(), qPrintable(test::WalkProblems(*staff)));
      staff->close();
      QTRY_VERIFY(!staff);
    }
    p->close();
    QTRY_VERIFY(!p);

    QPointer<TfrmTeamProfile> team = site_->TeamSite::Open("RED TEAM");
    QVERIFY(team);
    Child<QPushButton>(*team, "cmdAutoLinks")->click();
    auto* links = site_->main().FindChildWindow<setup::TfrmAutolinks>();
    QVERIFY(links);
    QTRY_VERIFY(HasFocusIn(*links));
    QVERIFY2(test::WalkProblems(*links).isEmpty(), qPrintable(test::WalkProblems(*links)));
    links->close();
    team->close();
    QTRY_VERIFY(!team);

    setup::InstallFteeAndParameters(site_->main());
    setup::InstallPanelCapacity(site_->main());
    dialogs().onDialog("TfrmLookUp", [](QDialog& d) {
      d.findChild<QListWidget*>("lstPick")->setCurrentRow(0);
      d.findChild<QPushButton*>("OKBtn")->click();
    });
    test::MainPart<QAction>(site_->main(), "DirectPCFTEE1")->trigger();
    auto* ftee = site_->main().findChild<setup::TfrmPCFtee*>();
    QVERIFY(ftee);
    QTRY_VERIFY(HasFocusIn(*ftee));
    QVERIFY2(test::WalkProblems(*ftee).isEmpty(), qPrintable(test::WalkProblems(*ftee)));

    site_->main().findChild<QAction*>("PanelCapacity1")->trigger();
    auto* capacity = site_->main().FindChildWindow<setup::TfrmPanelCapacity>();
    QVERIFY(capacity);
    QTRY_VERIFY(HasFocusIn(*capacity));
    QVERIFY2(test::WalkProblems(*capacity).isEmpty(), qPrintable(test::WalkProblems(*capacity)));

    QString picker = "not shown";
    dialogs().onDialog("TfrmLookUp", [&picker](QDialog& d) {
      picker = test::WalkProblems(d);
      d.reject();
    });
    test::MainPart<QAction>(site_->main(), "Teamsetup1")->trigger();
    QVERIFY2(picker.isEmpty(), qPrintable(picker));

    // F1 in the modal parameters window presses its Help button.
    QString parameters = "not shown";
    dialogs().onDialog("Tfrmparameters", [&parameters](QDialog& d) {
      parameters = test::WalkProblems(d);
      d.activateWindow();
      if (QTest::qWaitForWindowActive(&d)) QTest::keyClick(&d, Qt::Key_F1);
      d.reject();
    });
    test::MainPart<QAction>(site_->main(), "ZEPAParameters1")->trigger();
    QVERIFY2(parameters.isEmpty(), qPrintable(parameters));
    QCOMPARE(dialogs().helps.value(0).second, 160000);
  }

  // The staff lookup by keys: Enter in the text searches, Down and Enter in the list choose.
  void theStaffLookupByKeys() {
    QPointer<TfrmAssigned> p = site_->Open("RED TEAM");
    QVERIFY(p);
    site_->Choose(*p, "RED VACANT");
    QPointer<setup::TfrmStaff> staff = site_->OpenStaff(*p, 0);
    QVERIFY(staff);
    bool chosen = false;
    dialogs().onDialog("TfrmStaffLookUp", [&chosen](QDialog& d) {
      d.activateWindow();
      QVERIFY(QTest::qWaitForWindowActive(&d));
      auto* text = Child<QLineEdit>(d, "txtLookup");
      QTest::keyClicks(text, "GRE");
      QTest::keyClick(text, Qt::Key_Return);
      auto* list = Child<QListWidget>(d, "LookupList");
      QVERIFY(list->count() > 0);
      FocusOn(list);
      QTest::keyClick(list, Qt::Key_Return);
      chosen = d.result() == QDialog::Accepted;
      if (d.isVisible()) d.reject();
    });
    Child<QPushButton>(*staff, "cmdAssign")->click();
    QVERIFY(chosen);
  }

  // The position history's reasons: entered by keys they drop down; on the closed list Up and
  // Down step through them and the focus stays, a choice from the dropped list moves on to Ok.
  void thePositionReasonsByKeys() {
    QPointer<TfrmAssigned> p = site_->Open("RED TEAM");
    QVERIFY(p);
    site_->Choose(*p, "RED VACANT");
    Child<QTabWidget>(*p, "tabPositions")->setCurrentWidget(Child<QWidget>(*p, "tabHistory"));
    Child<QPushButton>(*p, "cmdStatusAdd")->click();
    auto* reasons = Child<QComboBox>(*p, "cboReasons");
    reasons->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(reasons->view()->isVisible());
    reasons->hidePopup();
    QTRY_VERIFY(!reasons->view()->isVisible());
    site_->main().activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&site_->main()));
    reasons->setFocus(Qt::MouseFocusReason);
    QTRY_VERIFY(reasons->hasFocus());
    QTest::keyClick(reasons, Qt::Key_Down);
    QTest::keyClick(reasons, Qt::Key_Down);
    QCOMPARE(reasons->currentIndex(), 1);
    QVERIFY(reasons->hasFocus());
    QVERIFY(Child<QPushButton>(*p, "cmdStatusOk")->isEnabled());
    reasons->showPopup();
    emit reasons->activated(1);
    QTRY_VERIFY(Child<QPushButton>(*p, "cmdStatusOk")->hasFocus());
    Child<QPushButton>(*p, "cmdStatusCancel")->click();
  }
};

QTEST_MAIN(SetupKeysTest)
#include "setup_keys_test.moc"
