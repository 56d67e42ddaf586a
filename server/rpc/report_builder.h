// Computes a report from the data: the query's criteria (dates, summary, sort, team
// assignment), its selections and the definition's report. One builder per report definition,
// found by the definition's name.
#pragma once

#include <stdexcept>
#include <string>

#include "server/dd/context.h"
#include "server/rpc/report_document.h"
#include "server/rpc/report_records.h"

namespace zepa::rpc {

// A report this server cannot compute; its text says why.
class ReportError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// True when a builder exists for the definition of that name.
bool CanBuild(const std::string& report_name);

// `printed` is the run's date and time as shown; dates left empty in the query mean today.
ReportDocument BuildReport(dd::DdContext& ctx, const ReportDefinition& def, const Query& q,
                           const std::string& printed);

}  // namespace zepa::rpc
