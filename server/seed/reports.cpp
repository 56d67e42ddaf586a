/*
 * Files the standard report definitions and, on request, a saved query for one of them. Both
 * follow the same path: Site::Add makes the entry and gives its number, Site::Text files the
 * description under that number, and an rpc writer stores the remaining parts straight through the
 * site's globals. The number must therefore exist before the other two steps.
 */
#include "server/seed/reports.h"

#include "common/dd_numbers.h"
#include "server/dd/dictionary.h"

namespace zepa::seed {

std::vector<std::string> ReportDefinitions(Site& s) {
  using rpc::ReportField;
  using rpc::ReportFile;
  // Fields that several definitions share word for word; a definition that needs another default
  // spells out its own, as the "cboSort" entries with PATIENT NAME do.
  const ReportField begin{"txtBeginDate", "YES", "YES", "TODAY"};
  const ReportField end{"txtEndDate", "YES", "YES", "TODAY"};
  const ReportField summary{"chkSummary", "NO", "NO", "NO"};
  const ReportField printer{"cboPrinter", "NO", "NO", ""};
  const ReportField sort{"cboSort", "YES", "NO", ""};
  // The order decides the entry numbers, since each Add takes the next one. A new definition
  // belongs at the end; put in the middle, it would move the numbers of those after it.
  const std::vector<rpc::ReportDefinition> definitions = {
      {.name = "TEAM PATIENT LISTING",
       .description = {"Patients assigned to each team in the date range, with their",
                       "positions; one team, several, or the teams of a division."},
       .sorts = {"PATIENT NAME", "DATE ASSIGNED"},
       .fields = {begin, end, summary, printer, {"cboSort", "YES", "NO", "PATIENT NAME"}},
       .files = {{"DIVISION", "", "0"}, {"TEAM", "", "0"}}},
      {.name = "POSITION ASSIGNMENT SUMMARY",
       .description = {"Patients and open places of each position of the teams chosen."},
       .sorts = {"POSITION NAME"},
       .fields = {begin, end, printer, sort},
       .files = {{"DIVISION", "", "0"}, {"TEAM", "", "0"}, {"ROLE", "", "0"}}},
      {.name = "TEAM PROFILE",
       .description = {"One team's positions, staff and limits."},
       .fields = {summary, printer},
       .files = {{"TEAM", "", "1"}}},
      {.name = "PATIENTS WITHOUT A PRIMARY CARE TEAM",
       .description = {"Patients enrolled in or seen at the clinics chosen who have no",
                       "primary care team: on no team at all, or on other teams only."},
       .sorts = {"PATIENT NAME", "DATE"},
       .fields = {{"radAssigned", "YES", "NO", "Unassigned"},
                  begin,
                  end,
                  printer,
                  {"cboSort", "YES", "NO", "PATIENT NAME"}},
       .files = {{"DIVISION", "", "0"}, {"CLINIC", "", "0"}}},
      {.name = "PRACTITIONER PATIENT LISTING",
       .description = {"The patients of each practitioner chosen, by position."},
       .sorts = {"PATIENT NAME", "DATE ASSIGNED"},
       .fields = {begin, end, summary, printer, {"cboSort", "YES", "NO", "PATIENT NAME"}},
       .files = {{"PRACTITIONER", "", "2"}, {"ROLE", "", "0"}, {"USERCLASS", "", "0"}}},
  };
  std::vector<std::string> iens;
  // Taken by value, because the list is const and each copy has its entry number filled in before
  // its parts are written.
  for (rpc::ReportDefinition def : definitions) {
    def.ien = s.Add(dd_numbers::report_definition::kFile,
                    {{dd_numbers::report_definition::kName, def.name},
                     {dd_numbers::report_definition::kActive, "1"}});
    s.Text(dd_numbers::report_definition::kFile, def.ien,
           dd_numbers::report_definition::kDescription, def.description);
    // Receives the whole definition with `ien` already set; name, active flag and description are
    // filed above.
    rpc::WriteDefinitionParts(s.globals(), dd::StandardDictionary(), def);
    iens.push_back(def.ien);
  }
  return iens;
}

// The caller's strings are stored as they come, with no lookup here, so `owner` and `report` must
// already be in the form the file holds.
std::string ReportQuery(Site& s, const std::string& name, const std::string& owner,
                        const std::string& access, const std::string& report,
                        const std::string& saved, const rpc::Query& parts) {
  Fields fields = {{dd_numbers::query_template::kName, name},
                   {dd_numbers::query_template::kOwner, owner},
                   {dd_numbers::query_template::kAccess, access},
                   {dd_numbers::query_template::kReport, report}};
  // A query without a saved date simply lacks the field.
  if (!saved.empty()) fields.push_back({dd_numbers::query_template::kDateLastSaved, saved});
  std::string ien = s.Add(dd_numbers::query_template::kFile, fields);
  s.Text(dd_numbers::query_template::kFile, ien, dd_numbers::query_template::kDescription,
         parts.description);
  // Unlike the definitions, the query's number travels as its own argument, since `parts` is const
  // and is left unchanged.
  rpc::WriteQueryParts(s.globals(), dd::StandardDictionary(), ien, parts);
  return ien;
}

}  // namespace zepa::seed
