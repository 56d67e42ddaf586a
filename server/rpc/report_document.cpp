/*
 * Lays a report document out as pages of plain text lines. PrintedPages first strips control
 * characters from a copy, then feeds headings, rows and totals to a Pager, which opens a page with
 * title and column headings whenever the next lines do not fit. PrintedText joins finished pages
 * into one string for a printer.
 */
#include "server/rpc/report_document.h"

namespace zepa::rpc {
namespace {

// Cuts or pads to exactly `width` bytes, so that columns line up.
std::string Fit(const std::string& text, size_t width) {
  std::string out = text.substr(0, width);
  out.resize(width, ' ');
  return out;
}

std::string Trimmed(std::string line) {
  while (!line.empty() && line.back() == ' ') line.pop_back();
  return line;
}

std::string Row(const std::vector<ReportColumn>& columns, const std::vector<std::string>& cells) {
  std::string line;
  // Missing cells print as blanks and cells beyond the last column are ignored.
  for (size_t i = 0; i < columns.size(); ++i)
    line += Fit(i < cells.size() ? cells[i] : "", columns[i].width) +
            (i + 1 < columns.size() ? " " : "");
  return Trimmed(line);
}

// Control characters (a form feed, an escape sequence) would drive the printer: they are dropped.
std::string Printable(std::string text) {
  // Without the cast, bytes from 128 up would be negative where char is signed, and accented
  // letters would be dropped.
  std::erase_if(text, [](char c) { return static_cast<unsigned char>(c) < 32; });
  return text;
}

// Cleaning comes before layout, since removing characters from a padded line would shift its
// columns.
ReportDocument Printable(ReportDocument doc) {
  doc.title = Printable(std::move(doc.title));
  doc.printed = Printable(std::move(doc.printed));
  for (std::string& c : doc.criteria) c = Printable(std::move(c));
  for (ReportColumn& c : doc.columns) c.heading = Printable(std::move(c.heading));
  for (ReportGroup& g : doc.groups) {
    g.heading = Printable(std::move(g.heading));
    g.total = Printable(std::move(g.total));
    for (auto& row : g.rows)
      for (std::string& cell : row) cell = Printable(std::move(cell));
  }
  for (std::string& t : doc.totals) t = Printable(std::move(t));
  return doc;
}

class Pager {
 public:
  explicit Pager(const ReportDocument& doc) : doc_(doc) {}

  // Starts a new page when fewer than `keep` lines are left on this one.
  void Add(std::string line, size_t keep = 1) {
    // If a page held 60 lines, 58 used and a `keep` of 3 would make 61 and start a new one.
    if (pages_.empty() || pages_.back().size() + keep > kPageLines) NewPage();
    pages_.back().push_back(Trimmed(std::move(line)));
  }
  std::vector<std::vector<std::string>> Pages() {
    if (pages_.empty()) NewPage();
    return std::move(pages_);
  }

 private:
  void NewPage() {
    pages_.emplace_back();
    std::string right = "Printed: " + doc_.printed + "   Page " + std::to_string(pages_.size());
    std::string title = doc_.title;
    // Sizes are unsigned, so a plain subtraction would wrap round to a huge width.
    size_t room = kLineWidth > right.size() ? kLineWidth - right.size() : 0;
    auto& page = pages_.back();
    page.push_back(Trimmed(Fit(title, room) + right));
    page.push_back(std::string(kLineWidth, '='));
    if (pages_.size() == 1) {
      for (const std::string& c : doc_.criteria) page.push_back(c);
      page.push_back("");
    }
    std::vector<std::string> headings;
    size_t width = 0;
    for (const ReportColumn& c : doc_.columns) {
      headings.push_back(c.heading);
      // Columns of 24 and 4 add up to 30 with their gaps; the rule drops the last gap and is 29
      // long.
      width += c.width + 1;
    }
    page.push_back(Row(doc_.columns, headings));
    page.push_back(std::string(width > 0 ? width - 1 : 0, '-'));
  }

  const ReportDocument& doc_;
  std::vector<std::vector<std::string>> pages_;
};

}  // namespace

std::vector<std::vector<std::string>> PrintedPages(const ReportDocument& document) {
  const ReportDocument doc = Printable(document);
  Pager pager(doc);
  for (const ReportGroup& g : doc.groups) {
    // Keeps a heading off the foot of a page, away from its first lines.
    if (!g.heading.empty()) pager.Add(g.heading, 3);
    for (const auto& row : g.rows) pager.Add(Row(doc.columns, row));
    if (!g.total.empty()) pager.Add("  " + g.total);
    pager.Add("");
  }
  if (doc.groups.empty()) pager.Add("No entries match the criteria.");
  // The first total asks for room for the whole block, so totals that fit on one page stay
  // together.
  for (size_t i = 0; i < doc.totals.size(); ++i)
    pager.Add(doc.totals[i], i == 0 ? doc.totals.size() : 1);
  return pager.Pages();
}

std::string PrintedText(const std::vector<std::vector<std::string>>& pages) {
  std::string out;
  for (size_t p = 0; p < pages.size(); ++p) {
    // Form feeds go between pages only, so no blank sheet follows the last.
    if (p > 0) out += "\f";
    for (const std::string& line : pages[p]) out += line + "\r\n";
  }
  return out;
}

}  // namespace zepa::rpc
