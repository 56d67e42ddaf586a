// The patient windows by keyboard alone and through assistive technology: the focus when each
// opens, named controls, no doubled letters, and the overview's team list worked by keys.
#include <QAction>
#include <QApplication>
#include <QListWidget>
#include <QMdiArea>
#include <QPushButton>
#include <QTabWidget>
#include <QtTest>

#include "client/mainwin/main/main_window.h"
#include "client/patient/mlt_assign.h"
#include "client/patient/mlt_assign_command.h"
#include "client/patient/mt_reasgn.h"
#include "client/patient/mt_reasgn_command.h"
#include "client/patient/patient_asgn.h"
#include "client/patient/tabbed_list_box.h"
#include "client/patient/team_assign.h"
#include "client/patient/waiting_list_window.h"
#include "tests/client/patient/patient_site.h"
#include "tests/support/qt/main_part.h"
#include "tests/support/qt/window_walk.h"

using namespace zepa;
using patient::TfrmMltAssign;
using patient::TfrmMTReAsgn;
using patient::TfrmTeamAssign;
using patient::TPatientAsgn;
using test::FocusOn;
using test::Form;

namespace {

// True only when a child of the window holds the keyboard focus. It is false when nothing in the
// application has the focus, and also when the window itself has it, since isAncestorOf does not
// count a widget as its own ancestor.
bool HasFocusIn(const QWidget& window) {
  return QApplication::focusWidget() && window.isAncestorOf(QApplication::focusWidget());
}

}  // namespace

// Each test gets a fresh PatientSite from init(), so windows left open at the end of one test do
// not reach the next.
class PatientKeysTest : public QObject {
  Q_OBJECT
  std::unique_ptr<test::PatientSite> site_;

  test::ScriptedDialogs& dialogs() { return site_->dialogs(); }

 private slots:
  void init() {
    // The true installs the waiting list window as well, whose menu item theWaitingListWalked
    // triggers.
    site_ = std::make_unique<test::PatientSite>(true);
    patient::InstallMultipleAssignment(site_->main());
    patient::InstallMultipleReassignment(site_->main());
  }
  void cleanup() {
    // The problems are read before the reset because the fixture goes with the site. The check
    // comes last because a failing QVERIFY2 returns at once and would otherwise leave the site
    // standing.
    const QString problems = site_->fixture().problems();
    site_.reset();
    QVERIFY2(problems.isEmpty(), qPrintable(problems));
  }

  // The lookup, the overview and both pages of the assignment editor.
  void theAssignmentWindowsWalked() {
    // Starts non-empty so that the check below also fails if the lookup never opens; a walk
    // without problems leaves it empty.
    QString lookup = "not shown";
    dialogs().onDialog("TfrmPatLookup", [&lookup](QDialog& d) {
      lookup = test::WalkProblems(d);
      d.reject();
    });
    test::MainPart<QAction>(site_->main(), "PatientAssign")->trigger();
    QVERIFY2(lookup.isEmpty(), qPrintable(lookup));
    // The rejected lookup must leave no overview behind, or the search for one after OpenOverview
    // could find the wrong window.
    QTRY_VERIFY(!site_->main().FindChildWindow<TPatientAsgn>());

    QPointer<TPatientAsgn> w = site_->OpenOverview("ADA", "ADAMS");
    QVERIFY(w);
    QTRY_VERIFY(HasFocusIn(*w));
    // "&Assignments" and "&Assign Team" are given both with A.
    QVERIFY2(test::WalkProblems(*w, {"Alt+A"}).isEmpty(),
             qPrintable(test::WalkProblems(*w, {"Alt+A"})));
    Form(w).lstTeams->setCurrentRow(0);
    Form(w).cmdEditTeam->click();
    QPointer<TfrmTeamAssign> e = w->Editor();
    QVERIFY(e);
    QTRY_VERIFY(HasFocusIn(*e));
    // A tab page's controls are hidden until the page is current, so the editor is walked once on
    // each page.
    for (int page : {0, 1}) {
      Form(e).tabInfo->setCurrentIndex(page);
      QVERIFY2(test::WalkProblems(*e).isEmpty(), qPrintable(test::WalkProblems(*e)));
    }
  }

  // The team list of the overview is worked by keys: Down chooses a line, Enter edits it.
  void theOverviewsTeamListByKeys() {
    QPointer<TPatientAsgn> w = site_->OpenOverview("ADA", "ADAMS");
    QVERIFY(w);
    FocusOn(Form(w).lstTeams);
    // With no current line, Down lands on row 0. Had row 0 been current already, Down would go on
    // to row 1 and the comparison would fail.
    Form(w).lstTeams->setCurrentRow(-1);
    QTest::keyClick(Form(w).lstTeams, Qt::Key_Down);
    QTRY_COMPARE(Form(w).lstTeams->currentRow(), 0);
    QVERIFY(Form(w).cmdEditTeam->isEnabled());
    QTest::keyClick(Form(w).lstTeams, Qt::Key_Return);
    QTRY_VERIFY(w->Editor());
  }

  // The multiple assignment and reassignment windows, by team and by position.
  void theBulkWindowsWalked() {
    // Only prepares the answer, so it has to come before the trigger that opens the team lookup.
    site_->ChooseTeam("RED TEAM");
    test::MainPart<QAction>(site_->main(), "TeamAssignment1")->trigger();
    QPointer<TfrmMltAssign> m = site_->main().FindChildWindow<TfrmMltAssign>();
    QVERIFY(m);
    QTRY_VERIFY(HasFocusIn(*m));
    QVERIFY2(test::WalkProblems(*m).isEmpty(), qPrintable(test::WalkProblems(*m)));
    // The parent widget is the frame that holds the window in the main window, so closing it
    // closes both. The pointer clears itself once the window is deleted, which may come later than
    // the close, hence the wait.
    m->parentWidget()->close();
    QTRY_VERIFY(!m);

    // Both items open the same window class. The first window must be gone before the second item
    // is triggered, because the search goes by class and could return the old one.
    for (QAction* item : {test::MainPart<QAction>(site_->main(), "TeamReAssignment1"),
                          test::MainPart<QAction>(site_->main(), "PositionReassignment1")}) {
      item->trigger();
      QPointer<TfrmMTReAsgn> r = site_->main().FindChildWindow<TfrmMTReAsgn>();
      QVERIFY(r);
      QTRY_VERIFY(HasFocusIn(*r));
      QVERIFY2(test::WalkProblems(*r).isEmpty(), qPrintable(test::WalkProblems(*r)));
      r->parentWidget()->close();
      QTRY_VERIFY(!r);
    }
  }

  // The waiting list window.
  void theWaitingListWalked() {
    site_->main().findChild<QAction*>("WaitingList1")->trigger();
    QPointer<patient::TfrmWaitingList> w =
        site_->main().FindChildWindow<patient::TfrmWaitingList>();
    QVERIFY(w);
    QTRY_VERIFY(HasFocusIn(*w));
    QVERIFY2(test::WalkProblems(*w).isEmpty(), qPrintable(test::WalkProblems(*w)));
  }
};

QTEST_MAIN(PatientKeysTest)
#include "patient_keys_test.moc"
