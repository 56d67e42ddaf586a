// The procedure tables, one per namespace.
#pragma once

#include <span>
#include <vector>

#include "server/rpc/dispatcher.h"

namespace zepa::rpc {

std::span<const Procedure> XusProcedures();   // sign-on
std::span<const Procedure> XuesProcedures();  // single sign-on through a proxy
std::span<const Procedure> XwbProcedures();   // broker: contexts, keep-alive
std::span<const Procedure> ScProcedures();    // the application's helpers
std::span<const Procedure> ScmcProcedures();  // version check, position lists, waiting list
std::span<const Procedure> SctmProcedures();  // team auto-links
std::span<const Procedure> FteeProcedures();  // direct primary care FTEE of a team's providers
std::span<const Procedure> ScutProcedures();  // the user's record
std::span<const Procedure> ScrpProcedures();  // report queries
std::span<const Procedure> DgProcedures();    // patient-record checks
std::span<const Procedure> DdrProcedures();
// One patient's assignments: discharging positions, the primary-care role, mail notices,
// clinic enrollment.
std::span<const Procedure> PatientAssignmentProcedures();  // the data-dictionary procedures
// The bulk patient lists of both namespaces: builders, block reads, selection jobs.
std::span<const Procedure> PatientListProcedures();
// The bulk windows' filings: many patients assigned or reassigned by one call.
std::span<const Procedure> BulkFilingProcedures();

// Every table above: what the server serves.
std::vector<std::span<const Procedure>> ServedProcedures();

}  // namespace zepa::rpc
