/*
 * Gathers the fourteen procedure tables into one list; each span only views its table, so the
 * tables must outlive the list and no procedure is copied.
 */
#include "server/rpc/procedures.h"

namespace zepa::rpc {

std::vector<std::span<const Procedure>> ServedProcedures() {
  return {XusProcedures(),
          XuesProcedures(),
          XwbProcedures(),
          ScProcedures(),
          ScmcProcedures(),
          SctmProcedures(),
          FteeProcedures(),
          ScutProcedures(),
          ScrpProcedures(),
          DgProcedures(),
          DdrProcedures(),
          PatientListProcedures(),
          PatientAssignmentProcedures(),
          BulkFilingProcedures()};
}

}  // namespace zepa::rpc
