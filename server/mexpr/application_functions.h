// The $$ functions that the client's screens call, and what each is expected to answer. They
// read the application's files and are registered with FunctionRegistry::Add by the data
// dictionary, which knows those files; the evaluator itself knows none of them. Y in a screen is
// the entry being screened and DT today. Every one answers "1" for yes and "0" for no.
#pragma once

#include <string_view>

namespace zepa::mexpr::app {

// $$ACTHISTB^SCAPMCU1(history file, entry): the entry is active today by its status history
// in `history file`: its latest history entry dated on or before DT has status 1 (ACTIVE). No
// history means not active. Team pickers: "IF $$ACTHISTB^SCAPMCU1(404.58,Y)" (teams of 404.51,
// history 404.58); 404.59 serves positions the same way. 2 arguments.
inline constexpr std::string_view kActiveByHistory = "ACTHISTB^SCAPMCU1";

// $$ACTTP^SCMCTPU(position): the position (404.57) is active today by its history in 404.59.
// Screens test "+$$ACTTP^SCMCTPU(Y)=1". 1 argument.
inline constexpr std::string_view kActivePosition = "ACTTP^SCMCTPU";

// $$RSNDICS^SCAPMCU1(use): the status reason Y (file 403.44) may be given for `use`: "ZM1"
// team status, "ZM3" position status, "ZM5" staff assignment, "ZM6" preceptor link. 1 argument.
inline constexpr std::string_view kReasonForUse = "RSNDICS^SCAPMCU1";

// $$OKPREC^SCMCLK(position, candidate, date): the candidate position may be chosen as the
// preceptor of `position` on `date`: it is another position, active on that date, marked as
// able to act as a preceptor (404.57 field .12), and not itself precepted then. 3 arguments.
inline constexpr std::string_view kPreceptorCandidate = "OKPREC^SCMCLK";

// $$OKPREC1^SCMCLK(position, date): the position's preceptor arrangement allows a staff
// assignment on `date`: a position that needs a preceptor has an active preceptor link
// (404.53) then, or needs none. Assign Staff appends ",$$OKPREC1^SCMCLK(Y,DT)=1". 2 arguments.
inline constexpr std::string_view kPreceptorLinkValid = "OKPREC1^SCMCLK";

// $$OKPREC4^SCMCLK(position): the position can be given a staff member without a preceptor
// being assigned with it, since the main window's Assign Staff command assigns staff only.
// 1 argument.
inline constexpr std::string_view kStaffAssignable = "OKPREC4^SCMCLK";

// $$OKPREC5^SCMCLK(position): the position may take a patient assignment today as far as its
// preceptor is concerned (a position that needs a preceptor has an active one). Screens test
// "+$$OKPREC5^SCMCLK(Y)=1". 1 argument.
inline constexpr std::string_view kPatientAssignable = "OKPREC5^SCMCLK";

// $$OKACPTTM^SCMCTMU2(patient, team, date, active only): the patient (DFN) may be assigned to
// the team: no assignment of the patient to that team is active on `date` (omitted: today),
// and, when `active only` is "1", the team is active by its history (404.58). The assignment
// lookup sends "IF $$OKACPTTM^SCMCTMU2(<DFN>,Y,,<flag>)" with the date omitted. 4 arguments,
// the third may be omitted.
inline constexpr std::string_view kTeamAcceptsPatient = "OKACPTTM^SCMCTMU2";

}  // namespace zepa::mexpr::app
