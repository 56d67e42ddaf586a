// The position assignments with the primary-care role whose time in force is not wholly
// covered by the patient's primary-care team assignments, kept as
// ^SCPT(404.43,"ANOPC",patient,position assignment) = "". On a sound site these are few, so the
// list of patients with the role but no primary-care team walks them instead of every position
// assignment. The filer recomputes a patient's entries whenever one of the patient's team or
// position assignments changes; a database made before the index gets it built once at start.
#pragma once

#include <map>
#include <string>

#include "server/dd/record_view.h"
#include "server/store/database.h"
#include "server/store/globals.h"

namespace zepa::dd {

inline constexpr const char* kPrimaryCareGaps = "ANOPC";

// ^SCPT(404.43,"ANOPC").
store::GlobalRef PrimaryCareGapsRoot(const Dictionary& dd);

// What a team (404.42) or position (404.43) assignment weighs in the index: whether it is
// there, whether it is a primary-care team assignment or holds the primary-care role, and its
// patient. Nothing for an entry of another file.
struct AssignmentPart {
  bool exists = false;
  bool primary_care = false;
  std::string patient;
};
AssignmentPart PartOf(const RecordView& record);

// Sets the patient's entries of the index from the patient's assignments as they are stored.
void KeepPrimaryCareGaps(store::Globals& globals, const Dictionary& dd, const std::string& patient,
                         const FmDate& today);

// The patients whose entries the changes of one filing may move, recomputed once it is
// written. Most filings cannot move any: an assignment that is neither a primary-care team nor
// the role weighs nothing, and a team that only arrives (or a role that only goes) can close
// gaps but open none, which matters only to a patient who has entries.
class PrimaryCareGapChanges {
 public:
  // An entry of 404.42 or 404.43 as it was before the filing and as it is after.
  void Note(const FileDef& file, const AssignmentPart& was, const AssignmentPart& is);
  void Keep(store::Globals& globals, const Dictionary& dd, const FmDate& today) const;

 private:
  void Add(const std::string& patient, bool may_gain);
  std::map<std::string, bool> patients_;  // true: may gain entries; false: may only lose them
};

// Sets the entries of every patient with a team assignment, a few thousand patients to a
// transaction.
void BuildPrimaryCareGaps(store::Connection& connection, const Dictionary& dd);

}  // namespace zepa::dd
