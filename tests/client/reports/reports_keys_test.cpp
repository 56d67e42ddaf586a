// The report windows by keyboard alone and through assistive technology: the template window
// opened from the main window with its focus in it, its selections and print dialogs, every
// control named and no letter doubled.
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QMdiArea>
#include <QPushButton>
#include <QtTest>

#include "client/mainwin/main/main_window.h"
#include "client/reports/select_report_command.h"
#include "client/reports/template.h"
#include "tests/support/qt/main_part.h"
#include "tests/support/qt/signed_on_site.h"
#include "tests/support/qt/window_walk.h"

using namespace zepa;
using reports::TfrmTemplate;
using test::Child;

class ReportsKeysTest : public QObject {
  Q_OBJECT
  std::unique_ptr<test::SignedOnSite> site_;

 private slots:
  void init() { site_ = std::make_unique<test::SignedOnSite>(reports::InstallSelectReport); }
  void cleanup() {
    const QString problems = site_->fixture().problems();
    site_.reset();
    QVERIFY2(problems.isEmpty(), qPrintable(problems));
  }

  void theReportWindowsWalked() {
    test::MainPart<QAction>(site_->main(), "SelectReport1")->trigger();
    QPointer<TfrmTemplate> w = site_->main().FindChildWindow<TfrmTemplate>();
    QVERIFY(w);
    QTRY_VERIFY(w->isAncestorOf(QApplication::focusWidget()));
    QVERIFY2(test::WalkProblems(*w).isEmpty(), qPrintable(test::WalkProblems(*w)));

    auto* reportBox = Child<QComboBox>(*w, "cboReport");
    const int team = reportBox->findText("TEAM PROFILE");
    QVERIFY(team >= 0);
    reportBox->setCurrentIndex(team);
    emit reportBox->activated(team);
    QString selections = "not shown";
    site_->dialogs().onDialog("TfrmSelections", [&selections](QDialog& d) {
      selections = test::WalkProblems(d);
      d.reject();
    });
    Child<QPushButton>(*w, "cmdSelect")->click();
    QVERIFY2(selections.isEmpty(), qPrintable(selections));

    QString print = "not shown";
    site_->dialogs().onDialog("TfrmRptPrint", [&print](QDialog& d) {
      print = test::WalkProblems(d);
      d.reject();
    });
    w->findChild<QAction*>("mnuPrint")->trigger();
    QVERIFY2(print.isEmpty(), qPrintable(print));
  }

  // The main window itself: its tool bar's buttons and its menus.
  void theMainWindowWalked() {
    QVERIFY2(test::WalkProblems(site_->main()).isEmpty(),
             qPrintable(test::WalkProblems(site_->main())));
  }
};

QTEST_MAIN(ReportsKeysTest)
#include "reports_keys_test.moc"
