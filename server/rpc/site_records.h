// Records this server keeps beside the files of the dictionary, because no client reads them
// through it: the parts of a patient's record that the patient checks use and the patients'
// clinic appointments; and the waiting lists, which clients read as file 404.99 but only
// these functions write.
//
//   ^DPT(dfn,"ZEPA")                     sensitivity ^ means-test date ^ means-test category
//   ^DPT(dfn,"ZEPA","ACCESS",n)          date.time ^ user: who opened a sensitive record
//   ^DPT(dfn,"ZEPA","APPT",date.time)    clinic ^ status
//   ^SC(clinic,"ZEPA","APPT",date.time,dfn)   the same appointment, by clinic
//   ^SCWL(n,0)                           patient ^ team ^ position ^ date entered ^ user ^
//                                        comment ^ disposition ^ its date ^ its user, one
//                                        waiting-list entry (open while it has no disposition)
//   ^SCWL("B",dfn,n)                     the entries of a patient
//
// Sensitivity: "" or 0 none, 1 an employee's record (warned), 2 a sensitive record (the user
// confirms and the opening is recorded), 3 a restricted record (refused).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "server/store/globals.h"

namespace zepa::rpc {

struct PatientExtras {
  std::string sensitivity;
  std::string means_test_date;
  std::string means_test_category;
};

PatientExtras ReadPatientExtras(store::Globals& g, const std::string& dfn);
void WritePatientExtras(store::Globals& g, const std::string& dfn, const PatientExtras& e);
void RecordSensitiveAccess(store::Globals& g, const std::string& dfn, const std::string& when,
                           const std::string& user);
// The assignment mail notices sent for the patient: ^DPT(dfn,"ZEPA","MAIL",n) = kind ^ entry ^
// time ^ user, numbered in the order they came.
void RecordMailNotice(store::Globals& g, const std::string& dfn, const std::string& line);
// Removes the mail notices sent before the day `cutoff` (internal date), committing every few
// hundred patients; the number removed.
int64_t PruneMailNotices(store::Connection& c, long cutoff);

struct Appointment {
  std::string dfn, clinic, when, status;
};
void AddAppointment(store::Globals& g, const Appointment& a);

struct WaitListEntry {
  std::string ien, dfn, team, position, entered, user, comment;
  std::string disposition{}, closed{}, closed_by{};  // empty while the patient waits
};
// Files the entry and returns its number.
std::string AddToWaitList(store::Globals& g, WaitListEntry e);
// The entry of that number, if there is one.
std::optional<WaitListEntry> WaitListEntryOf(store::Globals& g, const std::string& ien);
// Closes an open entry: its disposition code, when and by whom.
void CloseWaitListEntry(store::Globals& g, const WaitListEntry& e, const std::string& disposition,
                        const std::string& when, const std::string& user);
// The open entries of a patient.
std::vector<WaitListEntry> WaitListOf(store::Globals& g, const std::string& dfn);

}  // namespace zepa::rpc
