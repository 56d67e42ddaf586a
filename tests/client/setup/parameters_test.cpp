// The site parameter window from "ZEPA Parameters" against zepa-server: the fixture's site
// entry [1] names the mail group ZEPA REASSIGNMENTS [1].
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

#include "client/broker/broker.h"
#include "client/datadict/ddr_params.h"
#include "client/datadict/gets.h"
#include "client/datadict/gui/fm_combo_box_lookup.h"
#include "client/mainwin/main/main_window.h"
#include "client/setup/ftee_command.h"
#include "client/setup/parameters_window.h"
#include "tests/client/setup/team_window.h"
#include "tests/support/qt/main_part.h"

using namespace zepa;
using setup::Tfrmparameters;
using test::FocusOn;

class ParametersTest : public QObject {
  Q_OBJECT
  std::unique_ptr<test::TeamSite> site_;

  test::ScriptedDialogs& dialogs() { return site_->dialogs(); }

  // "ZEPA Parameters", with `act` run on the window and then OK; `more` queues what the
  // window shows in turn.
  void Run(std::function<void(Tfrmparameters&)> act, std::function<void()> more = {}) {
    dialogs().onDialog("Tfrmparameters", [act](QDialog& d) {
      auto& w = static_cast<Tfrmparameters&>(d);
      act(w);
      if (w.isVisible()) w.cmdsave->click();
    });
    if (more) more();
    QVERIFY(test::MainPart<QAction>(site_->main(), "ZEPAParameters1")->isEnabled());
    test::MainPart<QAction>(site_->main(), "ZEPAParameters1")->trigger();
  }
  QString MailGroup() {
    TFMGets gets;
    gets.setRPCBroker(&site_->other());
    gets.FileNumber = "404.91";
    gets.FieldNumbers = {"804"};
    gets.GetsFlags = gfInternal;
    gets.SetIENS("1");
    gets.GetData();
    const TFMFieldObj* value = gets.FieldObj("804");
    return value ? value->InternalValue : QString();
  }

  // A new mail group filed by the other session; its entry number.
  QString AddMailGroup(const QString& name) {
    TRPCBroker& other = site_->other();
    other.Param().Clear();
    other.Param()[0].setKind(TParamType::literal);
    other.Param()[0].setValue("ADD");
    other.Param()[1].setValue(".X");
    datadict::ListParam(other.Param()[1]).SetBare("1", "3.8^.01^+1,^" + name);
    other.setRemoteProcedure("DDR FILER");
    other.Call();
    return other.Results().value(1).section('^', 1);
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

  // OK without entering the box files nothing and says nothing.
  void okUntouchedFilesNothing() {
    QString shown;
    Run([&shown](Tfrmparameters& w) {
      shown = w.FMlkupmailgrp->currentText();
      QVERIFY(w.cmdCANCEL->hasFocus() || !w.isActiveWindow());
    });
    QCOMPARE(shown, QString("ZEPA REASSIGNMENTS"));
    QVERIFY(dialogs().messages.isEmpty());
    QCOMPARE(MailGroup(), QString("1"));
  }

  // Passing through the box empties it for a search; left without a choice it shows the stored
  // mail group again, and OK sends nothing.
  void passingThroughTheBoxKeepsTheMailGroup() {
    Run([](Tfrmparameters& w) {
      FocusOn(w.FMlkupmailgrp);
      QCOMPARE(w.FMlkupmailgrp->currentText(), QString());
      FocusOn(w.cmdCANCEL);
      QCOMPARE(w.FMlkupmailgrp->currentText(), QString("ZEPA REASSIGNMENTS"));
    });
    QVERIFY(dialogs().messages.isEmpty());
    QCOMPARE(MailGroup(), QString("1"));
  }

  // Choosing another mail group files it.
  void choosingAnotherMailGroupFilesIt() {
    const QString leaders = AddMailGroup("PRIMARY CARE LEADERS");
    QVERIFY(!leaders.isEmpty());
    Run([](Tfrmparameters& w) {
      FocusOn(w.FMlkupmailgrp);
      w.FMlkupmailgrp->setEditText("PRIMARY");
      FocusOn(w.cmdsave);
      QCOMPARE(w.FMlkupmailgrp->currentText(), QString("PRIMARY CARE LEADERS"));
    });
    QCOMPARE(dialogs().texts(), QStringList{"Parameter updated!"});
    QCOMPARE(MailGroup(), leaders);
  }

  // A refused filing shows why and keeps the window open for another choice.
  void aRefusedFilingKeepsTheWindow() {
    const QString leaders = AddMailGroup("PRIMARY CARE LEADERS");
    bool stayed = false;
    Run(
        [&](Tfrmparameters& w) {
          FocusOn(w.FMlkupmailgrp);
          w.FMlkupmailgrp->setEditText("PRIMARY");
          FocusOn(w.cmdsave);
          // Another user removes the chosen group before OK.
          QVERIFY(site_->OtherFiles("3.8", leaders + ",", ".01", "@"));
          w.cmdsave->click();
          stayed = w.isVisible();
          w.cmdCANCEL->click();
        },
        [&] { dialogs().onDialog("TFrmDisplayError", [](QDialog& d) { d.accept(); }); });
    QVERIFY(stayed);
    QVERIFY(!dialogs().texts().contains("Parameter updated!"));
    QCOMPARE(MailGroup(), QString("1"));
  }

  // A site without an entry in the parameter file gets an error and no window.
  void aSiteWithoutItsEntryOpensNothing() {
    QVERIFY(site_->OtherFiles("404.91", "1,", ".01", "@"));
    test::MainPart<QAction>(site_->main(), "ZEPAParameters1")->trigger();
    QCOMPARE(dialogs().texts(), QStringList{"The site has no entry in the parameter file."});
    QVERIFY(!dialogs().dialogs.contains("Tfrmparameters"));
  }
};

QTEST_MAIN(ParametersTest)
#include "parameters_test.moc"
