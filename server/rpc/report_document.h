// A computed report and its printed form: the title, the criteria it was run with, the column
// headings, the rows in groups, and the totals; laid out in pages of fixed-width lines as a
// line printer gets them.
#pragma once

#include <string>
#include <vector>

namespace zepa::rpc {

struct ReportColumn {
  std::string heading;
  size_t width;
};

struct ReportGroup {
  std::string heading;  // empty: the rows stand without one
  std::vector<std::vector<std::string>> rows;
  std::string total;  // the group's total line, empty for none
};

struct ReportDocument {
  std::string title;
  std::string printed;  // "12/21/2026 17:45"
  std::vector<std::string> criteria;
  std::vector<ReportColumn> columns;
  std::vector<ReportGroup> groups;
  std::vector<std::string> totals;
};

inline constexpr size_t kPageLines = 60;
inline constexpr size_t kLineWidth = 80;

// The report in pages; each page starts with the page header (title, printed date and page
// number, column headings), the criteria follow on the first page, the totals on the last.
// Characters below 32 in the document's texts are dropped.
std::vector<std::vector<std::string>> PrintedPages(const ReportDocument& doc);

// The pages as one text: lines ended by CR LF, pages separated by a form feed.
std::string PrintedText(const std::vector<std::vector<std::string>>& pages);

}  // namespace zepa::rpc
