// The filing rules of a team assignment without its window, against the fixture server: the
// checks that stop a save with their texts, the fields a new assignment and an edit file with
// the mail notices around them, and the discharge paths of the active positions.
#include <QtTest>

#include "client/broker/broker.h"
#include "client/datadict/filer.h"
#include "client/mainwin/main/main_window.h"
#include "client/patient/team_filing.h"
#include "client/session/fm_dates.h"
#include "tests/client/patient/patient_site.h"

using namespace zepa;
using patient::TTeamFiling;
using patient::TTeamFilingOutcome;
using patient::TTeamFilingRecord;
using Result = TTeamFilingOutcome::Result;
using Fields = QMap<QString, QString>;

namespace {

const QString kNow = QStringLiteral("3260104.1200");
const QString kNotUpdated = QStringLiteral("Record was not updated!");

QString FM(const QDate& date) {
  return session::DateToFM(date);
}

}  // namespace

class TeamFilingTest : public QObject {
  Q_OBJECT
  std::unique_ptr<test::PatientSite> site_;
  std::unique_ptr<TFMFiler> filer_;
  // The active position lines each review was shown, and what the reviews answer.
  QList<QStringList> reviewed_;
  bool goOn_ = true;

  TTeamFilingOutcome Save(const TTeamFilingRecord& record) {
    return TTeamFiling(site_->main().Broker(), *filer_).Save(record, [this](const QStringList& a) {
      reviewed_ << a;
      return goOn_;
    });
  }

  // A new assignment of the patient to EMPTY TEAM [4], dated today.
  static TTeamFilingRecord NewAssignment(const QString& dfn) {
    TTeamFilingRecord r;
    r.NewRecord = true;
    r.PatientIEN = dfn;
    r.TeamIEN = "4";
    r.UserIEN = "1";
    r.Now = kNow;
    r.AssignedDate = FM(QDate::currentDate());
    r.Restrict = "0";
    r.Changes = {{".02", r.AssignedDate}, {".12", kNow}};
    return r;
  }

  // ADAMS's assignment to RED TEAM as read, with RED PHYSICIAN active on it.
  TTeamFilingRecord Adams() {
    TTeamFilingRecord r;
    r.PatientIEN = "1";
    r.TeamIEN = "1";
    r.UserIEN = "1";
    r.Now = kNow;
    for (const QString& line : site_->TeamAssignments("1"))
      if (line.section('^', 1, 1) == "RED TEAM") {
        r.TeamAssignIEN = line.section('^', 2, 2);
        r.AssignedDate = line.section('^', 3, 3);
      }
    r.PrimaryCare = "1";
    r.Restrict = "0";
    return r;
  }

  // ADAMS's record with a discharge date entered, `days` from today.
  TTeamFilingRecord AdamsDischarged(int days) {
    TTeamFilingRecord r = Adams();
    r.DischargeDate = FM(QDate::currentDate().addDays(days));
    r.DischargeFieldBlank = false;
    r.Changes = {{".09", r.DischargeDate}};
    return r;
  }

  QString Assignment(const QString& ien) { return site_->Node("^SCPT(404.42," + ien + ",0)"); }

 private slots:
  void init() {
    site_ = std::make_unique<test::PatientSite>();
    filer_ = std::make_unique<TFMFiler>();
    filer_->setRPCBroker(&site_->main().Broker());
    reviewed_.clear();
    goOn_ = true;
  }
  void cleanup() {
    filer_.reset();
    const QString problems = site_->fixture().problems();
    site_.reset();
    QVERIFY2(problems.isEmpty(), qPrintable(problems));
  }

  // A missing date assigned and a discharge before it stop the save with their texts; a
  // discharge date whose field is blank is none. Nothing is filed or told to the server.
  void checksStopASaveBeforeAnythingIsFiled() {
    struct Case {
      const char* name;
      QString assigned, discharge;
      bool blank;
      Result result;
      TTeamFilingOutcome::Kind kind;
      QString message;
    };
    using enum TTeamFilingOutcome::Kind;
    const Case cases[] = {
        {"no date assigned", "", "", true, Result::NoAssignedDate, Warning,
         "Date assigned to team is required"},
        {"discharged before", "3240102", "3240101", false, Result::DischargeBeforeAssigned,
         Information, "Discharge date cannot be earlier than 01/02/2024"},
        {"blank discharge field", "3240102", "3240101", true, Result::Saved, Warning, ""},
    };
    for (const Case& c : cases) {
      TTeamFilingRecord r = NewAssignment("6");
      r.AssignedDate = c.assigned;
      r.DischargeDate = c.discharge;
      r.DischargeFieldBlank = c.blank;
      if (c.result == Result::Saved) r.Changes.clear();
      const TTeamFilingOutcome out = Save(r);
      QCOMPARE(int(out.Ended), int(c.result));
      QCOMPARE(out.Message, c.message);
      if (!c.message.isEmpty()) QCOMPARE(int(out.MessageKind), int(c.kind));
      QVERIFY2(!out.WithHelp, c.name);
      QVERIFY2(out.Filed.isEmpty(), c.name);
      QCOMPARE(out.Pending, r.Changes);
    }
    QVERIFY(site_->TeamAssignments("6").isEmpty());
    QVERIFY(site_->MailNotices("6").isEmpty());
    QVERIFY(reviewed_.isEmpty());
  }

  // A new assignment files its patient, team and entering user, and the primary-care and
  // restriction values it was read with when they were not changed; then "AT" is told.
  void aNewAssignmentFilesItsPatientTeamAndUntouchedValues() {
    const struct {
      QString dfn, primaryCare, filedPrimaryCare;
    } cases[] = {{"6", "", "99"}, {"5", "1", "1"}};
    for (const auto& c : cases) {
      TTeamFilingRecord r = NewAssignment(c.dfn);
      r.PrimaryCare = c.primaryCare;
      const TTeamFilingOutcome out = Save(r);
      QVERIFY2(out.IsSaved(), qPrintable(out.Message));
      const Fields expected{{".01", c.dfn}, {".02", r.AssignedDate},
                            {".03", "4"},   {".08", c.filedPrimaryCare},
                            {".1", "0"},    {".11", "1"},
                            {".12", kNow}};
      QCOMPARE(out.Filed, expected);
      QVERIFY(!out.NewIEN.isEmpty());
      QVERIFY(out.Pending.isEmpty());
      const QString node = Assignment(out.NewIEN);
      QCOMPARE(node.section('^', 0, 2), c.dfn + "^" + r.AssignedDate + "^4");
      QCOMPARE(node.section('^', 7, 7), c.filedPrimaryCare);
      QCOMPARE(site_->MailNotices(c.dfn), QStringList{"AT^" + out.NewIEN});
    }
  }

  // An edit files only what changed, stamped with the user and time; "BT" and "AT" go around it.
  void anEditFilesItsChangesWithTheEditingUserAndTime() {
    TTeamFilingRecord r = Adams();
    r.Changes = {{".1", "1"}};
    const QStringList mailed = site_->MailNotices("1");
    const TTeamFilingOutcome out = Save(r);
    QVERIFY2(out.IsSaved(), qPrintable(out.Message));
    QCOMPARE(out.Filed, (Fields{{".1", "1"}, {".13", "1"}, {".14", kNow}}));
    QVERIFY(out.NewIEN.isEmpty());
    QCOMPARE(Assignment(r.TeamAssignIEN).section('^', 9, 9), "1");
    QCOMPARE(site_->MailNotices("1"),
             mailed + (QStringList{"BT^" + r.TeamAssignIEN, "AT^" + r.TeamAssignIEN}));
    QVERIFY(reviewed_.isEmpty());
  }

  // A discharge shows the active positions; once the user goes on they are discharged with
  // the assignment on its date.
  void aDischargeReviewsAndDischargesTheActivePositions() {
    const TTeamFilingRecord r = AdamsDischarged(30);
    const TTeamFilingOutcome out = Save(r);
    QVERIFY2(out.IsSaved(), qPrintable(out.Message));
    QVERIFY(out.PositionsDischarged);
    QCOMPARE(reviewed_.size(), 1);
    QCOMPARE(reviewed_[0].size(), 1);
    QCOMPARE(reviewed_[0][0].section('^', 1, 1), "RED PHYSICIAN");
    const QString position = reviewed_[0][0].section('^', 0, 0);
    QCOMPARE(site_->Node("^SCPT(404.43," + position + ",0)").section('^', 3, 3), r.DischargeDate);
    QCOMPARE(Assignment(r.TeamAssignIEN).section('^', 8, 8), r.DischargeDate);
  }

  // The discharge stops, with nothing filed or told, when the user declines the review or the
  // server does not discharge a position (one that begins after the discharge date); the
  // discharge date is dropped and the other changes stay pending.
  void aDischargeThatDoesNotGoThroughDropsTheDischargeDate() {
    const struct {
      const char* name;
      bool goOn;
      bool laterPosition;
      Result result;
      QString message;
    } cases[] = {
        {"declined", false, false, Result::DischargeDeclined, kNotUpdated},
        {"not discharged", true, true, Result::PositionsNotDischarged,
         "Unable to discharge some or all position assignments!\rTeam discharge abandoned.\r"
         "Please discharge positions individually"},
    };
    for (const auto& c : cases) {
      TTeamFilingRecord r = AdamsDischarged(-1);
      r.Changes[".1"] = "1";
      if (c.laterPosition) {
        // Another user gives her RED NURSE from today on.
        TFMFiler other;
        other.setRPCBroker(&site_->other());
        for (auto [field, value] : {std::pair{".01", r.TeamAssignIEN},
                                    {".02", QString("2")},
                                    {".03", FM(QDate::currentDate())},
                                    {".05", QString("0")}})
          other.AddFDA("404.43", "+1,", field, value);
        QVERIFY(other.Update());
      }
      goOn_ = c.goOn;
      const QString before = Assignment(r.TeamAssignIEN);
      const QStringList mailed = site_->MailNotices("1");
      const TTeamFilingOutcome out = Save(r);
      QCOMPARE(int(out.Ended), int(c.result));
      QCOMPARE(out.Message, c.message);
      QVERIFY2(out.WithHelp && out.DischargeDropped(), c.name);
      QCOMPARE(out.Pending, (Fields{{".1", "1"}}));
      QVERIFY2(out.Filed.isEmpty() && !out.PositionsDischarged, c.name);
      QCOMPARE(Assignment(r.TeamAssignIEN), before);
      QCOMPARE(site_->MailNotices("1"), mailed);
    }
  }

  // A filing the server refuses after the positions were discharged keeps every change pending
  // and says that the positions went; only "BT" was told.
  void aRefusedFilingKeepsItsChangesAndTellsOfTheDischargedPositions() {
    TTeamFilingRecord r = AdamsDischarged(30);
    r.Changes[".08"] = "7";  // not a code of the field
    const QString before = Assignment(r.TeamAssignIEN);
    const QStringList mailed = site_->MailNotices("1");
    const TTeamFilingOutcome out = Save(r);
    QCOMPARE(int(out.Ended), int(Result::NotFiled));
    QCOMPARE(out.Message, kNotUpdated);
    QVERIFY(out.WithHelp && out.FilerErrors && out.PositionsDischarged);
    QCOMPARE(out.PositionsNote,
             "The active position assignments were discharged, but the team assignment was not.");
    QCOMPARE(out.Pending, r.Changes);
    QVERIFY(!out.DischargeDropped());
    QCOMPARE(Assignment(r.TeamAssignIEN), before);
    QCOMPARE(site_->MailNotices("1"), mailed + QStringList{"BT^" + r.TeamAssignIEN});
  }
};

QTEST_MAIN(TeamFilingTest)
#include "team_filing_test.moc"
