// TTeamFiling: the rules by which a patient's team assignment is filed, without a window. It
// takes what the user entered and what was read (a TTeamFilingRecord), checks the dates, has the
// active positions reviewed and discharged with the assignment, maps the changes onto the fields
// of the team assignment, files them with the server's mail notices around the filing, and
// answers what happened (a TTeamFilingOutcome) for the window to show.
#pragma once

#include <QMap>
#include <QString>
#include <QStringList>

#include <functional>

class TFMFiler;
class TRPCBroker;

namespace zepa::patient {

// What the team assignment's save starts from.
struct TTeamFilingRecord {
  bool NewRecord = false;
  QString PatientIEN, TeamIEN;
  QString TeamAssignIEN;  // empty for a new assignment
  QString UserIEN;        // the signed-on user, who files
  QString Now;            // the internal date and time the filing is stamped with
  // The internal dates as entered (empty when none); the discharge date counts only while its
  // field is not blank.
  QString AssignedDate, DischargeDate;
  bool DischargeFieldBlank = true;
  // The primary-care (.08) and consult restriction (.1) values a new assignment is given when
  // they were not changed.
  QString PrimaryCare, Restrict;
  // The fields changed, by field number, with their internal values.
  QMap<QString, QString> Changes;
};

// What the save came to, for the window to show and to set its controls by.
struct TTeamFilingOutcome {
  enum class Result {
    Saved,                    // filed, or nothing was pending
    NoAssignedDate,           // the date assigned is missing
    DischargeBeforeAssigned,  // the discharge date is earlier than the date assigned
    DischargeDeclined,        // the review of the active positions was not accepted
    PositionsNotDischarged,   // the server did not discharge the active positions
    NotFiled,                 // the server refused the filing
  };
  enum class Kind { Warning, Information };

  Result Ended = Result::Saved;
  // The message to show: its kind, its text and whether it offers help ("" when none).
  Kind MessageKind = Kind::Warning;
  QString Message;
  bool WithHelp = false;
  // Shown after `Message` when the positions were discharged and the assignment was not filed.
  QString PositionsNote;
  // The filer holds the server's errors, shown before `Message`.
  bool FilerErrors = false;
  // The active positions were discharged with this save: the position list is out of date.
  bool PositionsDischarged = false;
  // The changes pending after the save: all of them when nothing was filed (without the
  // discharge date when it was dropped), none once filed.
  QMap<QString, QString> Pending;
  // The fields sent to the server, and the entry a new assignment was given.
  QMap<QString, QString> Filed;
  QString NewIEN;

  bool IsSaved() const { return Ended == Result::Saved; }
  // The discharge date was taken back: its field is to be cleared.
  bool DischargeDropped() const {
    return Ended == Result::DischargeDeclined || Ended == Result::PositionsNotDischarged;
  }
};

// "SC PAT ASGN MAILMAN": tells the server of a change to the team assignment ("T") or position
// assignment ("P") `entry`, before ("B") and after ("A") it, so that it can mail the change; the
// code is the two letters, "BT" say.
void MailAssignmentNotice(TRPCBroker& broker, const char* code, const QString& entry);

// Files the fields of one entry of `file`; true when filed. On a refusal they stay queued on the
// filer, with the server's errors.
bool FileEntry(TFMFiler& filer, const QString& file, const QString& iens,
               const QMap<QString, QString>& fields);

class TTeamFiling {
 public:
  // Asked with the patient's active position assignments (their "SC ACTIVE POSITION
  // ASSIGNMENTS" lines) before they are discharged with the assignment; true goes on.
  using ReviewPositions = std::function<bool(const QStringList& active)>;

  // The filing goes through `filer` (cleared after a filing), the active positions' read and the
  // mail notices through `broker`, their discharge through the shell's broker as every list call.
  TTeamFiling(TRPCBroker& broker, TFMFiler& filer) : broker_(broker), filer_(filer) {}

  TTeamFilingOutcome Save(const TTeamFilingRecord& record, const ReviewPositions& review);

 private:
  // The fields of the team assignment the record files.
  static QMap<QString, QString> FieldsOf(const TTeamFilingRecord& record);
  bool DischargePositions(const TTeamFilingRecord& record);

  TRPCBroker& broker_;
  TFMFiler& filer_;
};

}  // namespace zepa::patient
