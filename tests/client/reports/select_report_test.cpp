// The main window's "Select &Report...": the template window opens in the work area, started up
// with the signed-on user's queries, and closing it asks about unsaved changes.
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QToolButton>
#include <QtTest>

#include "client/broker/broker.h"
#include "client/datadict/gui/install_datadict_ui.h"
#include "client/mainwin/main/main_window.h"
#include "client/reports/select_report_command.h"
#include "client/reports/template.h"
#include "tests/support/qt/main_part.h"
#include "tests/support/qt/server_fixture.h"

using zepa::mainwin::TfrmMain;
using zepa::reports::TfrmTemplate;

// The one test drives a real main window against a fixture server: sign-on, the report action,
// then closing the template window, first cancelled and then carried out. Each step relies on the
// state left by the one before it, and each dialog answer has to be queued before the click that
// asks for it.
class TestSelectReport : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { InstallDataDictWidgets(); }

  void selectReportOpensTheTemplateWindow() {
    zepa::test::ServerFixture fixture;
    auto main = std::make_unique<TfrmMain>();
    main->CommandLine = {"S=127.0.0.1", "P=" + QString::number(fixture.server().port())};
    zepa::reports::InstallSelectReport(*main);
    main->show();
    // The codes go in as access and verify joined by ";" before Logon1 is triggered, because the
    // very next check already expects a connected broker.
    main->Broker().setPresetCodes(fixture.access("ZEPA,ADMIN") + ";" +
                                  fixture.verify("ZEPA,ADMIN"));
    zepa::test::MainPart<QAction>(*main, "Logon1")->trigger();
    QVERIFY(main->Broker().Connected());
    QVERIFY(zepa::test::MainPart<QAction>(*main, "SelectReport1")->isEnabled());
    QCOMPARE(zepa::test::MainPart<QAction>(*main, "SelectReport1")->shortcut(),
             QKeySequence("Ctrl+R"));
    zepa::test::MainPart<QAction>(*main, "SelectReport1")->trigger();

    const QList<QMdiSubWindow*> windows =
        zepa::test::MainPart<QMdiArea>(*main, "mdiArea")->subWindowList();
    QCOMPARE(windows.size(), 1);
    auto* form = qobject_cast<TfrmTemplate*>(windows[0]->widget());
    QVERIFY(form);
    QVERIFY(form->isEnabled());
    QCOMPARE(form->windowTitle(),
             QString("Query Template Utility  (Report: New Query for ZEPA,ADMIN)"));
    QCOMPARE(form->font(), main->font());

    // A changed query is not dropped without asking; Cancel keeps the window.
    form->findChild<QToolButton*>("btnNew")->click();
    // Query() is read-only to callers, so the flag is forced here in place of a real edit. It is
    // set after btnNew, which starts another query.
    const_cast<TScQryDef&>(form->Query()).Changed = true;
    fixture.dialogs().answer(zepa::ui::Button::Cancel);
    form->findChild<QToolButton*>("btnClose")->click();
    QCOMPARE(fixture.dialogs().texts(),
             QStringList{"Current template has been modified.\r\n\r\nDo you want to save the "
                         "changes?"});
    QCOMPARE(zepa::test::MainPart<QMdiArea>(*main, "mdiArea")->subWindowList().size(), 1);
    fixture.dialogs().answer(zepa::ui::Button::No);
    form->findChild<QToolButton*>("btnClose")->click();
    // The subwindow may leave the list only when the event loop runs again, so this waits instead
    // of checking once.
    QTRY_VERIFY(zepa::test::MainPart<QMdiArea>(*main, "mdiArea")->subWindowList().isEmpty());
    // The window goes while the fixture and its server still live, so problems() also covers what
    // closing it raised.
    main.reset();
    QCOMPARE(fixture.problems(), QString());
  }
};

QTEST_MAIN(TestSelectReport)
#include "select_report_test.moc"
