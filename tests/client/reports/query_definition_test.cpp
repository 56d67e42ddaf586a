// The report and query classes against zepa-server: the sectioned formats and the numbering of
// the query text, saving a new query, lines that would end their section, and the refusals of
// validation and printing shown in the error report.
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

#include "client/reports/error_report.h"
#include "client/reports/query_definition.h"
#include "client/reports/report_definition.h"
#include "client/session/fm_dates.h"
#include "client/session/sc_user.h"
#include "tests/support/qt/server_fixture.h"

using zepa::test::ServerFixture;

class TestQueryDefinition : public QObject {
  Q_OBJECT
  std::unique_ptr<ServerFixture> fixture_;
  TRPCBroker& broker() { return fixture_->broker(); }

  // The error report's message lines, and the report closed.
  void expectErrorReport(QStringList& lines) {
    // Must be registered before the call that opens the report, because the handler runs while
    // that call is still busy. The list is captured by reference and has to outlive it.
    fixture_->dialogs().onDialog("TfrmErrorRpt", [&lines](QDialog& d) {
      lines = d.findChild<QPlainTextEdit*>("memErrors")->toPlainText().split('\n');
      d.findChild<QPushButton*>("cmdClose")->click();
    });
  }

 private slots:
  void initTestCase() {
    InstallErrorReport();
    fixture_ = std::make_unique<ServerFixture>();
    fixture_->signOn();
  }
  void cleanup() { QCOMPARE(fixture_->problems(), QString()); }
  void cleanupTestCase() { fixture_.reset(); }

  void definitionSectionsAreReadToTheirEndOrTheLastLine() {
    TScRptDef def;
    QVERIFY(def.Load(broker(), "1"));
    QCOMPARE(def.Name, QString("TEAM PATIENT LISTING"));
    QCOMPARE(def.Sorts, (QStringList{"PATIENT NAME", "DATE ASSIGNED"}));
    QCOMPARE(def.FindField("txtBeginDate")->DefaultValue, QString("TODAY"));
    QVERIFY(def.FindField("txtBeginDate")->Flag1);
    QCOMPARE(def.FindFile("TEAM")->Rule, 0);  // optional: all teams without one
    // A failed Load also empties the definition, so nothing of the listing loaded before may
    // remain.
    QVERIFY(!def.Load(broker(), "99"));
    QCOMPARE(def.Name, QString());

    // "[Fields]" last and without "$$END": every field still counts.
    def.ReadFrom(
        {"R", "[Sorts]", "A", "$$END", "[Fields]", "chkSummary^YES^NO^NO", "cboPrinter^^^P1"});
    QCOMPARE(def.Fields.size(), size_t(2));
    // The default is the fourth piece between carets: cboPrinter^^^P1 gives P1 only if the empty
    // pieces are counted too.
    QCOMPARE(def.FindField("cboPrinter")->DefaultValue, QString("P1"));
    QVERIFY(!def.FindField("chkSummary")->Flag2);
  }

  void queryTextIsNumberedWithoutGaps() {
    TScUser user;
    QVERIFY(user.Load(broker()));
    TScQryDef q;
    // Without a definition there are no default fields, so the text below holds just the one field
    // set here.
    q.InitNew(nullptr, user);
    QCOMPARE(q.IEN, QString("+1"));
    QCOMPARE(q.Name, QString("New Query for ZEPA,ADMIN"));
    q.Description = {"first", "second"};
    q.SetField("cboSort", "");
    QCOMPARE(q.QueryText(), (QStringList{"New Query for ZEPA,ADMIN^1^1^", "+1^ZEPA,ADMIN^PRIVATE^",
                                         "[Description]", "first", "second", "$$END", "[Fields]",
                                         "cboSort^", "$$END", "[Selections]", "$$END"}));
    // The text has eleven lines, keyed from 1: two heading lines, [Description] as 3, its text as
    // 4 and 5, and so its $$END as 6. An empty section still takes its two lines, 10 and 11.
    q.BuildQueryText(broker(), 2);
    const TMult& list = broker().Param()[2].Mult();
    QCOMPARE(list.Count(), 11);
    QCOMPARE(list.Item("6"), QString("$$END"));
    QCOMPARE(list.Item("10"), QString("[Selections]"));
    // The text was only built, not sent; left in place, the parameters would stay on the shared
    // broker for later calls.
    broker().Param().Clear();
  }

  void newQueriesAreSavedReloadedAndKeepEveryDescriptionLine() {
    TScUser user;
    QVERIFY(user.Load(broker()));
    TScRptDef def;
    QVERIFY(def.Load(broker(), "1"));
    TScQryDef q;
    q.InitNew(&def, user);
    QCOMPARE(q.FindField("txtBeginDate")->Value, QString("TODAY"));  // substituted by the window
    q.Name = "SAVED FROM TEST";
    // A line equal to a section end would cut the description short when read back.
    q.Description = {"before", "$$END", "[Fields]", "after"};
    q.Selections.push_back(TScQrySelection::FromLine("RED TEAM^TEAM^1"));
    QVERIFY(q.Save(broker()));
    QVERIFY(q.IEN != "+1" && !q.IEN.isEmpty());
    QCOMPARE(q.DateSaved,
             zepa::session::FMDateToText(zepa::session::DateToFM(QDate::currentDate())));
    QCOMPARE(q.OwnerName, QString("ZEPA,ADMIN"));
    QCOMPARE(q.ReportName, QString("TEAM PATIENT LISTING"));
    QCOMPARE(q.Description, (QStringList{"before", " $$END", " [Fields]", "after"}));
    QCOMPARE(q.Selections.size(), size_t(1));
    QCOMPARE(q.Selections[0]->Line(), QString("RED TEAM^TEAM^1"));
    QCOMPARE(user.CheckQueryName(broker(), "SAVED FROM TEST"), q.IEN);
    QVERIFY(q.Delete(broker()));
    QVERIFY(!q.Load(broker(), q.IEN));
  }

  // When the query cannot be read back after its save (another user deleted it at once), what
  // was saved is still the query, not marked as changed.
  void aFailedReadBackAfterSaveLeavesTheQueryUnchanged() {
    TScUser user;
    QVERIFY(user.Load(broker()));
    TScRptDef def;
    QVERIFY(def.Load(broker(), "1"));
    TScQryDef q;
    q.InitNew(&def, user);
    q.Name = "GONE AT ONCE";
    q.Changed = true;
    std::unique_ptr<TRPCBroker> other = fixture_->newBroker();
    fixture_->signOn(*other);
    bool deleted = false;
    QObject::connect(&broker(), &TRPCBroker::callSent, &broker(), [&](const QString& procedure) {
      if (procedure != "SCRP QUERY GETRECORD" || deleted) return;
      TScQryDef gone;
      gone.IEN = q.IEN;
      deleted = gone.Delete(*other);
    });
    const bool saved = q.Save(broker());
    QObject::disconnect(&broker(), &TRPCBroker::callSent, &broker(), nullptr);
    QVERIFY(saved && deleted);
    QCOMPARE(q.Name, QString("GONE AT ONCE"));
    QVERIFY(!q.Changed);
  }

  void refusalsAreShownInTheErrorReport() {
    TScUser user;
    QVERIFY(user.Load(broker()));
    TScRptDef profile;
    QVERIFY(profile.Load(broker(), "3"));  // TEAM PROFILE: one team only
    TScQryDef q;
    q.InitNew(&profile, user);
    q.Selections.push_back(TScQrySelection::FromLine("RED TEAM^TEAM^1"));
    q.Selections.push_back(TScQrySelection::FromLine("BLUE TEAM^TEAM^2"));
    QStringList lines;
    expectErrorReport(lines);
    QVERIFY(!q.Validate(broker(), "SELECTIONS"));
    QCOMPARE(lines, QStringList{"Only one TEAM may be selected."});

    // With one team left the full validation passes, so the refusal that follows comes from
    // printing alone.
    q.Selections.pop_back();
    QVERIFY(q.Validate(broker(), "FULL"));
    expectErrorReport(lines);
    // A refused print returns "0" instead of a task number; the reason appears only in the error
    // report.
    QCOMPARE(q.Print(broker(), "ZEPA SCREEN", "3240105", "10:00"), QString("0"));
    QCOMPARE(lines, QStringList{"There is no printer ZEPA SCREEN."});
  }
};

QTEST_MAIN(TestQueryDefinition)
#include "query_definition_test.moc"
