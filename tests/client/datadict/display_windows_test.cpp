// The error and help windows: what they show, and the error window's Help button showing every
// help entry the component has read.
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

#include "client/datadict/field_help.h"
#include "client/datadict/gui/install_datadict_ui.h"
#include "client/datadict/lister.h"
#include "tests/support/qt/dialog_fixture.h"

// The handlers are registered before the call that opens the windows, because they are what clicks
// or accepts the windows shut.
class TestDisplayWindows : public QObject {
  Q_OBJECT
  std::unique_ptr<zepa::test::DialogFixture> fixture_;
  zepa::test::ScriptedDialogs& script() { return fixture_->dialogs(); }

 private slots:
  void initTestCase() { InstallDataDictWidgets(); }
  void init() { fixture_ = std::make_unique<zepa::test::DialogFixture>(); }
  void cleanup() {
    // This has to come before the reset, which destroys the fixture that holds the problems.
    QCOMPARE(fixture_->problems(), QString());
    fixture_.reset();
  }

  void errorWindowAndItsHelp() {
    TFMLister lister;
    // The last piece of the help header counts its text lines, here 1. In the error section "RED"
    // is a parameter of the error and not message text: the window shows the two lines after it.
    lister.ReadResultSections(QString("[BEGIN_diHELP]|404.51^.01^?^1|Team name|[END_diHELP]|"
                                      "[BEGIN_diERRORS]|701^2^404.51^12,^.01^1|RED|The value|"
                                      "is not valid.|[END_diERRORS]")
                                  .split('|'));
    // A second read adds to the help already held, so both entries must appear later; this one has
    // two lines.
    lister.ReadResultSections(
        QString("[BEGIN_diHELP]|404.51^.02^?^2|Phone|4 to 20|[END_diHELP]").split('|'));
    QStringList help;
    script().onDialog("TFrmDisplayError", [&](QDialog& d) {
      QCOMPARE(d.windowTitle(), "Error # 701 Report");
      QCOMPARE(d.findChild<QPlainTextEdit*>("memError")->toPlainText(), "The value\nis not valid.");
      QVERIFY(d.findChild<QPlainTextEdit*>("memError")->isReadOnly());
      QCOMPARE(d.findChild<QLabel*>("lblFile")->text(), "404.51");
      QCOMPARE(d.findChild<QLabel*>("lblField")->text(), ".01");
      QCOMPARE(d.findChild<QLabel*>("lblIENS")->text(), "12,");
      auto* helpButton = d.findChild<QPushButton*>("btnHelp");
      QVERIFY(helpButton->isVisible());
      helpButton->click();
      QVERIFY(d.isVisible());  // the error window stays open
      d.findChild<QPushButton*>("btnOK")->click();
    });
    // One click on Help opens a window for each of the two entries, so two handlers are needed.
    // They append to the list in the order shown, which the final comparison checks.
    for (int i = 0; i < 2; ++i)
      script().onDialog("TFrmDisplayHelp", [&](QDialog& d) {
        QCOMPARE(d.windowTitle(), "Help Display");
        QVERIFY(!d.findChild<QPushButton*>("bbtnPrint")->isVisible());
        help << d.findChild<QPlainTextEdit*>("memHelp")->toPlainText();
        d.findChild<QPushButton*>("bbtnClose")->click();
      });
    lister.ShowErrors();
    QCOMPARE(help, (QStringList{"Team name", "Phone\n4 to 20"}));
  }

  void helpButtonHiddenWithoutHelp() {
    TFMLister lister;
    lister.ReadResultSections(QString("[BEGIN_diERRORS]|601^1|No such file.").split('|'));
    script().onDialog("TFrmDisplayError", [&](QDialog& d) {
      QVERIFY(!d.findChild<QPushButton*>("btnHelp")->isVisible());
      d.accept();
    });
    lister.ShowErrors();
  }

  void fieldHelpInPanelOrWindow() {
    TFMHelp help;
    auto entry = std::make_shared<TFMHelpObj>();
    entry->HelpLines = QStringList{"First", "Second"};
    help.CurrentHelp = entry;
    // With no panel set, the help opens in a window with all its lines.
    script().onDialog("TFrmDisplayHelp", [&](QDialog& d) {
      QCOMPARE(d.findChild<QPlainTextEdit*>("memHelp")->toPlainText(), "First\nSecond");
      d.accept();
    });
    help.DisplayHelp();
    QLabel panel;
    help.DisplayPanel = &panel;
    // Now that a panel is set, the text goes there and no further dialog is scripted. The panel
    // takes just the first line, "First" and not "Second".
    help.DisplayHelp();
    QCOMPARE(panel.text(), "First");
    // Clearing first makes sure the next check can't pass on text left over from DisplayHelp.
    help.ClearPanel();
    help.ShowInPanel(entry.get());
    QCOMPARE(panel.text(), "First");
    // A help object without lines must be accepted and leave the panel blank.
    TFMHelpObj empty;
    help.ClearPanel();
    help.ShowInPanel(&empty);
    QCOMPARE(panel.text(), "");
  }
};

QTEST_MAIN(TestDisplayWindows)
#include "display_windows_test.moc"
