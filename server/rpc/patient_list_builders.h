// The candidate lists of the bulk patient windows: who can be assigned from a clinic, a stop
// code, appointments, a team, a position or the primary-care patients without a primary-care
// team, and who can be reassigned from a team or a position. A builder reads its list parameter
// by subscript and returns one line per patient, in name order (then by patient number):
//
//   DFN ^ patient name ^ second key ^ date ^ (empty) ^ dates shown beside the name
//
// The second key is what the reassignment filer needs beside the patient: the team assignment
// (404.42) of team lists, the position assignment (404.43) of position lists, the clinic
// enrollment of clinic lists and the clinic of appointment lists. The date is that of the same
// record (assigned, enrolled, or the appointment's date and time) and is shown as mm/dd/yyyy in
// piece 6, followed by " to " and the end date when the record has one.
//
// Dates are internal dates; "9999999" stands for an open end. A discharge (or unassignment)
// takes effect on its date: the patient is no longer assigned on that day. A patient who
// qualifies through several records is listed once, with the earliest of them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "server/rpc/app_call.h"
#include "server/rpc/entry_list.h"

namespace zepa::rpc {

using PatientLines = EntryList;

// What a built line holds: the whole line the list shows, or, for a filing of every candidate,
// only "DFN ^ patient name" (the name keeps the filing in the order the list shows).
enum class LineForm { Shown, Filing };

struct ListBuilder {
  std::string_view procedure;
  std::string_view kind;  // the job kind its lists are read back with
  PatientLines (*build)(AppCall& call, const dd::Request& list, LineForm form);
};

// The builder of a procedure, or null.
const ListBuilder* FindListBuilder(std::string_view procedure);

}  // namespace zepa::rpc
