// The site parameter window from "ZEPA Parameters" against zepa-server: the fixture's site
// entry [1] names the mail group ZEPA REASSIGNMENTS [1].
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

#include "client/broker/broker.h"
#include "client/core/main/main_window.h"
#include "client/datadict/ddr_params.h"
#include "client/datadict/gets.h"
#include "client/datadict/gui/fm_combo_box_lookup.h"
#include "client/setup/ftee_command.h"
#include "client/setup/parameters_window.h"
#include "tests/client/setup/team_window.h"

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
    QVERIFY(site_->main().ZEPAParameters1->isEnabled());
    site_->main().ZEPAParameters1->trigger();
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

  // Passing through the box empties it, so OK asks to delete the mail group; the server refuses
  // to delete a required value and the refusal is shown.
  void passingThroughTheBoxCannotDeleteTheMailGroup() {
    QString refusal;
    Run(
        [](Tfrmparameters& w) {
          FocusOn(w.FMlkupmailgrp);
          QCOMPARE(w.FMlkupmailgrp->currentText(), QString());
          FocusOn(w.cmdsave);
        },
        [&] {
          dialogs().onDialog("TFrmDisplayError", [&refusal](QDialog& d) {
            if (auto* text = d.findChild<QPlainTextEdit*>()) refusal = text->toPlainText();
            d.accept();
          });
        });
    QVERIFY2(refusal.contains("required"), qPrintable(refusal));
    QVERIFY(!dialogs().texts().contains("Parameter updated!"));
    QCOMPARE(MailGroup(), QString("1"));
  }

  // Choosing another mail group files it.
  void choosingAnotherMailGroupFilesIt() {
    TRPCBroker& other = site_->other();
    other.Param().Clear();
    other.Param()[0].setKind(TParamType::literal);
    other.Param()[0].setValue("ADD");
    other.Param()[1].setValue(".X");
    datadict::ListParam(other.Param()[1]).SetBare("1", "3.8^.01^+1,^PRIMARY CARE LEADERS");
    other.setRemoteProcedure("DDR FILER");
    other.Call();
    const QString leaders = other.Results().value(1).section('^', 1);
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

  // A site without an entry in the parameter file gets an error and no window.
  void aSiteWithoutItsEntryOpensNothing() {
    QVERIFY(site_->OtherFiles("404.91", "1,", ".01", "@"));
    site_->main().ZEPAParameters1->trigger();
    QCOMPARE(dialogs().texts(), QStringList{"The site has no entry in the parameter file."});
    QVERIFY(!dialogs().dialogs.contains("Tfrmparameters"));
  }
};

QTEST_MAIN(ParametersTest)
#include "parameters_test.moc"
