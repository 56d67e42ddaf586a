// The direct primary care FTEE window: its display and value rules on lines handed to it, and
// the main window's "Direct PC FTEE" against zepa-server. On the fixture, RED TEAM's primary
// care positions held today are RED PHYSICIAN (GREEN,ALICE, FTEE 1) and RED RESIDENT (GRAY,LEO,
// FTEE .5); EMPTY TEAM has none.
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>

#include "client/broker/broker.h"
#include "client/mainwin/helpers/server_helpers.h"
#include "client/mainwin/main/main_window.h"
#include "client/setup/ftee_command.h"
#include "client/setup/ftee_window.h"
#include "tests/client/setup/team_window.h"
#include "tests/support/qt/main_part.h"

using namespace zepa;
using setup::TfrmPCFtee;

namespace {

QStringList BuildList(TRPCBroker& broker, const QString& team) {
  broker.Param().Clear();
  broker.Param()[0].setKind(TParamType::literal);
  broker.Param()[0].setValue(team);
  broker.setRemoteProcedure("SC FTEE BUILD LIST");
  broker.Call();
  return broker.Results();
}

QStringList Values(const TfrmPCFtee& w) {
  QStringList out;
  for (int row = 0; row < w.DataRows(); ++row) out << w.RowValue(row);
  return out;
}

}  // namespace

class FteeTest : public QObject {
  Q_OBJECT
  std::unique_ptr<test::TeamSite> site_;

  test::ScriptedDialogs& dialogs() { return site_->dialogs(); }

  // "Direct PC FTEE" with `team` picked; the window it opened, or nullptr.
  TfrmPCFtee* Open(const QString& team) {
    dialogs().onDialog("TfrmLookUp", [team](QDialog& d) {
      auto* list = d.findChild<QListWidget*>("lstPick");
      for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->text().trimmed() == team) list->setCurrentRow(i);
      d.findChild<QPushButton*>("OKBtn")->click();
    });
    test::MainPart<QAction>(site_->main(), "DirectPCFTEE1")->trigger();
    return site_->main().findChild<TfrmPCFtee*>();
  }
  // The FTEE of each row of the team as the server lists it.
  QStringList ServerValues(const QString& team) {
    QStringList out;
    for (const QString& line : BuildList(site_->other(), team).mid(1))
      out << line.section('^', 1, 1) + "=" + line.section('^', 3, 3);
    return out;
  }

 private slots:
  void init() {
    site_ = std::make_unique<test::TeamSite>();
    setup::InstallFteeAndParameters(site_->main());
  }
  void cleanup() {
    const QString problems = site_->fixture().problems();
    site_.reset();
    QVERIFY2(problems.isEmpty(), qPrintable(problems));
  }

  void showsTheValuesAndTheirTotal() {
    const QString longName(121, 'X');
    TfrmPCFtee w(site_->main().Broker(),
                 {"0", "11^RED PHYSICIAN^GREEN,ALICE^1", "12^RED RESIDENT^GRAY,LEO^.5",
                  "13^RED VACANT^BLACK,IRIS^", "14^" + longName + "^WHITE,NINA^0"});
    QCOMPARE(w.DataRows(), 4);
    QCOMPARE(Values(w), (QStringList{"1.0", "0.5", "", "0"}));
    QCOMPARE(w.TotalText(), QString("1.50"));
    QCOMPARE(w.ValueListEditor1->item(4, 0)->text(), QString("Total"));
    QVERIFY(!(w.ValueListEditor1->item(4, 1)->flags() & Qt::ItemIsEditable));
    // Short names are padded so the providers line up; a name over 120 characters is not.
    const QString key = w.ValueListEditor1->item(0, 0)->text();
    QVERIFY(key.startsWith("RED PHYSICIAN  ") && key.endsWith(" GREEN,ALICE"));
    QCOMPARE(w.ValueListEditor1->item(3, 0)->text(), longName + " WHITE,NINA");
    QVERIFY(!w.cmdCancel->isEnabled());
  }

  void valueRules_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("total");
    QTest::addColumn<QString>("warning");
    QTest::newRow("a fraction") << ".25"
                                << ".25"
                                << "1.25"
                                << "";
    QTest::newRow("blank before the point") << " .50"
                                            << ".50"
                                            << "1.50"
                                            << "";
    QTest::newRow("blank among the digits") << "0. 5"
                                            << "0.05"
                                            << "1.05"
                                            << "";
    QTest::newRow("emptied") << ""
                             << ""
                             << "1.00"
                             << "";
    // One is the largest value taken, written with or without places.
    QTest::newRow("one") << "1"
                         << "1"
                         << "2.00"
                         << "";
    QTest::newRow("one with places") << "1.00"
                                     << "1.00"
                                     << "2.00"
                                     << "";
    QTest::newRow("just above one") << "1.01"
                                    << "0.5"
                                    << "1.50"
                                    << "Cannot be greater than 1";
    // Refused values keep the row's previous value.
    QTest::newRow("above one") << "1.50"
                               << "0.5"
                               << "1.50"
                               << "Cannot be greater than 1";
    QTest::newRow("three decimals") << ".255"
                                    << "0.5"
                                    << "1.50"
                                    << "Only two decimal places allowed";
    QTest::newRow("no digit") << "."
                              << "0.5"
                              << "1.50"
                              << "Enter a number from 0 to 1, with at most two decimal places.";
  }
  void valueRules() {
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(QString, total);
    QFETCH(QString, warning);
    TfrmPCFtee w(site_->main().Broker(),
                 {"0", "11^RED PHYSICIAN^GREEN,ALICE^1", "12^RED RESIDENT^GRAY,LEO^.5"});
    w.ValidateRow(1, typed);
    QCOMPARE(w.RowValue(1), shown);
    QCOMPARE(w.TotalText(), total);
    QCOMPARE(dialogs().texts(), warning.isEmpty() ? QStringList() : QStringList{warning});
    QVERIFY(w.cmdCancel->isEnabled());
  }

  // Typed values go through the rules; Cancel restores what the server sent; Save files every
  // row and the server holds the values afterwards.
  void editCancelAndSave() {
    QPointer<TfrmPCFtee> w = Open("RED TEAM");
    QVERIFY(w);
    QVERIFY(w->isVisible() && !w->isModal());
    QVERIFY(site_->main().ChildWindowsOpen());
    QCOMPARE(w->HeaderSection(1), QString("RED TEAM"));
    QCOMPARE(Values(*w), (QStringList{"1.0", "0.5"}));
    QCOMPARE(w->TotalText(), QString("1.50"));

    w->ValueListEditor1->editItem(w->ValueListEditor1->item(1, 1));
    auto* editor = w->ValueListEditor1->findChild<QLineEdit*>("valueEditor");
    QVERIFY(editor);
    test::FocusOn(editor);
    editor->selectAll();
    QTest::keyClicks(editor, "x.2a5");  // only digits and the point can be typed
    QCOMPARE(editor->text(), QString(".25"));
    QTest::keyClick(editor, Qt::Key_Return);
    QTRY_COMPARE(w->RowValue(1), QString(".25"));  // the editor commits once the key is handled
    QCOMPARE(w->TotalText(), QString("1.25"));
    w->ValidateRow(0, "");
    QCOMPARE(w->TotalText(), QString("0.25"));
    w->cmdCancel->click();
    QCOMPARE(Values(*w), (QStringList{"1.0", "0.5"}));
    QCOMPARE(w->TotalText(), QString("1.50"));

    w->ValidateRow(0, ".75");
    w->cmdSave->click();
    QTRY_VERIFY(!w);
    QVERIFY(dialogs().messages.isEmpty());
    QCOMPARE(ServerValues("1"), (QStringList{"RED PHYSICIAN=.75", "RED RESIDENT=.5"}));
  }

  // A refused save is reported and files nothing; the window stays with the values.
  void aRefusedSaveKeepsTheWindow() {
    QPointer<TfrmPCFtee> w = Open("RED TEAM");
    QVERIFY(w);
    w->ValidateRow(0, ".25");
    // Another user removes the resident's assignment before the save.
    const QString assignment = w->FteeLines[2].section('^', 0, 0);
    QVERIFY(mainwin::DeleteEntry(site_->other(), "^SCTM(404.52,", assignment));
    QVERIFY(!w->SaveClick());
    QVERIFY(w);
    QCOMPARE(dialogs().texts(), QStringList{"Row 2 names no staff assignment."});
    QCOMPARE(Values(*w), (QStringList{".25", "0.5"}));
    QCOMPARE(ServerValues("1"), QStringList{"RED PHYSICIAN=1"});
    w->close();
  }

  void aTeamWithoutPrimaryCarePositionsOpensNothing() {
    QVERIFY(!Open("EMPTY TEAM"));
    QCOMPARE(dialogs().texts(), QStringList{"No Primary Care Positions for this team"});
    // One position: one row and the total.
    QPointer<TfrmPCFtee> w = Open("BLUE TEAM");
    QVERIFY(w);
    QCOMPARE(Values(*w), QStringList{"1.0"});
    QCOMPARE(w->TotalText(), QString("1.00"));
    w->close();
    QTRY_VERIFY(!w);
    QVERIFY(!site_->main().ChildWindowsOpen());
  }

  // Logging off closes the window with the others: nothing is left talking to a closed session.
  void loggingOffClosesTheWindow() {
    QPointer<TfrmPCFtee> w = Open("RED TEAM");
    QVERIFY(w);
    dialogs().answer(ui::Button::Yes);
    test::MainPart<QAction>(site_->main(), "Logoff1")->trigger();
    QTRY_VERIFY(!w);
    QVERIFY(!site_->main().Broker().Connected());
  }
};

QTEST_MAIN(FteeTest)
#include "ftee_test.moc"
