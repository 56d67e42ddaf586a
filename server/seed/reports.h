// The report definitions every site starts with, in this order (entry numbers in brackets):
// TEAM PATIENT LISTING [1], POSITION ASSIGNMENT SUMMARY [2], TEAM PROFILE [3], PATIENTS
// WITHOUT A PRIMARY CARE TEAM [4], PRACTITIONER PATIENT LISTING [5]; each with its criteria
// fields (and their defaults), sorts and selection kinds.
#pragma once

#include <string>
#include <vector>

#include "server/rpc/report_records.h"
#include "server/seed/site.h"

namespace zepa::seed {

// Files the definitions and returns their entry numbers in the order above.
std::vector<std::string> ReportDefinitions(Site& s);

// A query of `owner` for `report` (access "1" private, "2" public) with its criteria fields and
// selections; returns its number.
std::string ReportQuery(Site& s, const std::string& name, const std::string& owner,
                        const std::string& access, const std::string& report,
                        const std::string& saved, const rpc::Query& parts);

}  // namespace zepa::seed
