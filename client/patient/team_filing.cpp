/*
 * Files one team assignment in a fixed order: check the dates, have active positions reviewed and
 * discharged, tell the server, file the fields, tell the server again. Save drives this on one
 * outcome that starts as Saved; a step that fails hands it to Stop and returns at once, so the
 * later steps do not run. Pending begins as a copy of the record's changes and loses the discharge
 * date or everything on the way, so it holds what is still to be filed.
 */
#include "client/patient/team_filing.h"

#include "client/broker/broker.h"
#include "client/datadict/filer.h"
#include "client/session/fm_dates.h"
#include "client/session/keep_pending.h"
#include "client/session/list_calls.h"
#include "client/session/server_calls.h"
#include "common/dd_numbers.h"

// The filing rules link no widgets: a link that brings Qt Widgets in stops the build here.
#ifdef QT_WIDGETS_LIB
#error "the team filing rules link Qt Widgets"
#endif

namespace zepa::patient {
namespace {

namespace team_asgn = dd_numbers::team_assignment;
using Result = TTeamFilingOutcome::Result;
using Kind = TTeamFilingOutcome::Kind;

const QString kNotUpdated = QStringLiteral("Record was not updated!");

// The outcome comes in by value, so what Save has already set in it, such as a Pending without its
// discharge date, travels on with the message.
TTeamFilingOutcome Stop(TTeamFilingOutcome outcome, Result result, Kind kind,
                        const QString& message, bool withHelp) {
  outcome.Ended = result;
  outcome.MessageKind = kind;
  outcome.Message = message;
  outcome.WithHelp = withHelp;
  return outcome;
}

}  // namespace

// The one parameter is the code, a caret and the bare entry number: code "AT" with entry
// "1234,56," sends "AT^1234", because section() keeps what stands before the first comma.
void MailAssignmentNotice(TRPCBroker& broker, const char* code, const QString& entry) {
  broker.Param().Clear();
  broker.Param()[0].setValue(QString::fromLatin1(code) + QLatin1Char('^') +
                             entry.section(QLatin1Char(','), 0, 0).left(20));
  broker.Param()[0].setKind(TParamType::literal);
  broker.setRemoteProcedure(QStringLiteral("SC PAT ASGN MAILMAN"));
  broker.Call();
}

// The filer is cleared first, so that fields left queued by an earlier refusal are not sent along
// with these.
bool FileEntry(TFMFiler& filer, const QString& file, const QString& iens,
               const QMap<QString, QString>& fields) {
  filer.Clear();
  for (auto it = fields.begin(); it != fields.end(); ++it)
    filer.AddFDA(file, iens, it.key(), it.value());
  return session::UpdateKeepingChanges(filer);
}

// An existing assignment sends its changes and the edit stamp; a new one must also name its
// patient, its team and the user who entered it.
QMap<QString, QString> TTeamFiling::FieldsOf(const TTeamFilingRecord& record) {
  QMap<QString, QString> fields = record.Changes;
  if (!record.NewRecord) {
    fields[team_asgn::kDateLastEdited] = record.Now;
    fields[team_asgn::kUserWhoLastEdited] = record.UserIEN;
    return fields;
  }
  fields[team_asgn::kPatient] = record.PatientIEN;
  fields[team_asgn::kTeam] = record.TeamIEN;
  fields[team_asgn::kUserWhoEntered] = record.UserIEN;
  // A new assignment is filed with its primary-care and restriction values even when untouched.
  if (!fields.contains(team_asgn::kTeamAssignmentType))
    fields[team_asgn::kTeamAssignmentType] =
        record.PrimaryCare.isEmpty() ? QStringLiteral("99") : record.PrimaryCare;
  if (!fields.contains(team_asgn::kRestrictConsults))
    fields[team_asgn::kRestrictConsults] = record.Restrict;
  return fields;
}

bool TTeamFiling::DischargePositions(const TTeamFilingRecord& record) {
  const QStringList answer = session::CallWithList(
      QStringLiteral("SCMC DIS TEAM POS"), {{QStringLiteral("DFN"), record.PatientIEN},
                                            {QStringLiteral("TMASGN"), record.TeamAssignIEN},
                                            {QStringLiteral("DATE"), record.DischargeDate}});
  // Only a first line of exactly "0" counts as a failure.
  return answer.value(0) != QLatin1String("0");
}

TTeamFilingOutcome TTeamFiling::Save(const TTeamFilingRecord& record,
                                     const ReviewPositions& review) {
  TTeamFilingOutcome outcome;
  outcome.Pending = record.Changes;
  if (record.AssignedDate.isEmpty())
    return Stop(outcome, Result::NoAssignedDate, Kind::Warning,
                QStringLiteral("Date assigned to team is required"), false);
  // Stays empty for a new assignment, which therefore skips the review and the discharge below.
  QStringList active;
  if (!record.NewRecord)
    session::ActivePositionAssignments(broker_, record.TeamIEN, record.PatientIEN, QString(),
                                       QString(), active);
  // Whenever the assignment has a discharge date, positions still active (added since it was
  // given, say) are reviewed and discharged with it.
  const bool discharging = !record.DischargeFieldBlank && !record.DischargeDate.isEmpty();
  // A discharge date before the date assigned would end the assignment before it began.
  if (discharging && record.DischargeDate.toDouble() < record.AssignedDate.toDouble())
    return Stop(outcome, Result::DischargeBeforeAssigned, Kind::Information,
                QStringLiteral("Discharge date cannot be earlier than ") +
                    session::FMDateToText(record.AssignedDate),
                false);
  if (discharging && !active.isEmpty() && !review(active)) {
    // Without this, a later save of the pending changes would send the declined discharge date
    // again.
    outcome.Pending.remove(team_asgn::kDateDischarged);
    return Stop(outcome, Result::DischargeDeclined, Kind::Warning, kNotUpdated, true);
  }
  if (record.Changes.isEmpty()) return outcome;

  // The positions go before the assignment, so that a failed discharge stops the save while the
  // assignment is still untouched. A new assignment has no entry number yet and so gets no "BT"
  // notice.
  if (!record.NewRecord) {
    if (discharging && !active.isEmpty()) {
      if (!DischargePositions(record)) {
        // Nothing of this save was filed; the other changes stay pending.
        outcome.Pending.remove(team_asgn::kDateDischarged);
        return Stop(outcome, Result::PositionsNotDischarged, Kind::Warning,
                    QStringLiteral("Unable to discharge some or all position assignments!\r"
                                   "Team discharge abandoned.\rPlease discharge positions "
                                   "individually"),
                    true);
      }
      // Noted before the filing, because the discharge stands even when the filing is then
      // refused.
      outcome.PositionsDischarged = true;
    }
    MailAssignmentNotice(broker_, "BT", record.TeamAssignIEN);
  }
  outcome.Filed = FieldsOf(record);
  const QString iens =
      record.NewRecord ? QStringLiteral("+1,") : record.TeamAssignIEN + QLatin1Char(',');
  bool filed = FileEntry(filer_, team_asgn::kFile, iens, outcome.Filed);
  outcome.FilerErrors = !filed && !filer_.Errors().empty();
  // A filing that yields no entry number counts as not filed. FilerErrors was worked out before
  // this, so it stays false in that case.
  if (filed && record.NewRecord) {
    outcome.NewIEN = filer_.NewIEN(QStringLiteral("+1,")).left(20);
    filed = !outcome.NewIEN.isEmpty();
  }
  if (!filed) {
    // The assignment stays as it was (new or existing) with its changes pending.
    if (outcome.PositionsDischarged)
      outcome.PositionsNote = QStringLiteral(
          "The active position assignments were discharged, but the team assignment was not.");
    return Stop(outcome, Result::NotFiled, Kind::Warning, kNotUpdated, true);
  }
  MailAssignmentNotice(broker_, "AT", record.NewRecord ? outcome.NewIEN : record.TeamAssignIEN);
  outcome.Pending.clear();
  filer_.Clear();
  return outcome;
}

}  // namespace zepa::patient
