// The position assignments with the primary-care role whose time in force is not wholly
// covered by the patient's primary-care team assignments, kept as
// ^SCPT(404.43,"ANOPC",patient,position assignment) = "". On a sound site these are few, so the
// list of patients with the role but no primary-care team walks them instead of every position
// assignment. The filer recomputes a patient's entries whenever one of the patient's team or
// position assignments changes; a database made before the index gets it built once at start.
#pragma once

#include <string>

#include "server/dd/record_view.h"
#include "server/store/database.h"
#include "server/store/globals.h"

namespace zepa::dd {

inline constexpr const char* kPrimaryCareGaps = "ANOPC";

// ^SCPT(404.43,"ANOPC").
store::GlobalRef PrimaryCareGapsRoot(const Dictionary& dd);

// The patient a team (404.42) or position (404.43) assignment belongs to; "" for an entry of
// another file, or one that names no patient.
std::string AssignedPatient(const RecordView& record);

// Sets the patient's entries of the index from the patient's assignments as they are stored.
void KeepPrimaryCareGaps(store::Globals& globals, const Dictionary& dd, const std::string& patient,
                         const FmDate& today);

// Sets the entries of every patient with a team assignment, a few thousand patients to a
// transaction.
void BuildPrimaryCareGaps(store::Connection& connection, const Dictionary& dd);

}  // namespace zepa::dd
