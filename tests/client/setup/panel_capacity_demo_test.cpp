// The panel capacity window on the demo site: every team and position read in a handful of
// remote calls, counted as the broker sends them.
#include <QMdiArea>
#include <QTreeWidget>
#include <QtTest>

#include "client/broker/broker.h"
#include "client/datadict/gui/install_datadict_ui.h"
#include "client/mainwin/main/main_window.h"
#include "client/setup/panel_capacity.h"
#include "client/setup/panel_capacity_command.h"
#include "tests/support/qt/main_part.h"
#include "tests/support/qt/server_fixture.h"

// Signs a main window on to a server started with the demo data, opens the panel capacity window
// from its action and counts the calls the broker sends meanwhile. At most six calls may fill the
// whole tree, so a read for each team or position would fail here.
class TestPanelCapacityDemo : public QObject {
  Q_OBJECT

 private slots:
  void opensInAFewCalls() {
    zepa::test::ServerFixture fixture({"--seed", "demo"});
    InstallDataDictWidgets();
    zepa::mainwin::TfrmMain main;
    main.CommandLine = {"S=127.0.0.1", "P=" + QString::number(fixture.server().port())};
    zepa::setup::InstallPanelCapacity(main);
    main.show();
    main.Broker().setPresetCodes(fixture.access("HARPER,DANA") + ";" +
                                 fixture.verify("HARPER,DANA"));
    main.Broker().LogIn().Division = "500";
    zepa::test::MainPart<QAction>(main, "Logon1")->trigger();
    QVERIFY(main.Broker().Connected());
    // Unchecked before the window opens, so the tree is not narrowed to active teams and the
    // totals below cover the inactive ones too.
    zepa::test::MainPart<QAction>(main, "ActiveOnly1")->setChecked(false);

    // Connected only after sign-on, so the list holds just what opening the window sends; a
    // failure prints the procedure names.
    QStringList calls;
    connect(&main.Broker(), &TRPCBroker::callSent, &main,
            [&calls](const QString& procedure) { calls << procedure; });
    main.findChild<QAction*>("PanelCapacity1")->trigger();
    auto* w = main.FindChildWindow<zepa::setup::TfrmPanelCapacity>();
    QVERIFY(w);
    QVERIFY2(calls.size() <= 6, qPrintable(calls.join(", ")));

    const QTreeWidget& tree = *w->tvwCapacity;
    int positions = 0;
    for (int i = 0; i < tree.topLevelItemCount(); ++i)
      positions += tree.topLevelItem(i)->childCount();
    QCOMPARE(tree.topLevelItemCount(), 19);
    QCOMPARE(positions, 74);
    QCOMPARE(fixture.problems(), QString());
  }
};

QTEST_MAIN(TestPanelCapacityDemo)
#include "panel_capacity_demo_test.moc"
