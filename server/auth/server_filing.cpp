/*
 * Queues field values in memory, hands them to the data-dictionary filer in one call, and turns
 * the filer's text answer into either a map of new entry numbers or an exception. Set and Text
 * only append to values_, in call order; nothing is filed until File runs. When the answer does
 * not start with "[Data]", Problems parses its error block and the result travels inside
 * FilingRefused, where Has and Reasons read it.
 */
#include "server/auth/server_filing.h"

#include <cstdlib>
#include <stdexcept>

#include "common/piece.h"
#include "server/dd/ddr.h"

namespace zepa::auth {
namespace {

// The errors of a filer answer: after each error's header line (number ^ text lines ^ file ^
// IENS ^ field ^ parameter lines) come its parameters, then its text.
std::vector<FilingRefused::Problem> Problems(const dd::Lines& answer) {
  std::vector<FilingRefused::Problem> problems;
  size_t i = 0;
  while (i < answer.size() && answer[i] != "[BEGIN_diERRORS]") ++i;
  // The last text line sits at i + params + text_lines: a header at 5 with 2 parameters and 1 text
  // line ends at 8, and the next header is at 9. Without a begin marker i is already past the end,
  // so the list stays empty.
  for (++i; i < answer.size() && answer[i] != "[END_diERRORS]"; ++i) {
    size_t text_lines = std::strtoul(Piece(answer[i], "^", 2).c_str(), nullptr, 10);
    size_t params = std::strtoul(Piece(answer[i], "^", 6).c_str(), nullptr, 10);
    size_t last = i + params + text_lines;
    problems.push_back({Piece(answer[i], "^", 1),
                        text_lines && last < answer.size() ? answer[last] : std::string()});
    i = last;
  }
  return problems;
}

}  // namespace

bool FilingRefused::Has(std::string_view number) const {
  for (const Problem& p : problems_)
    if (p.number == number) return true;
  return false;
}

std::string FilingRefused::Reasons() const {
  std::vector<std::string> reasons;
  for (const Problem& p : problems_)
    if (!p.reason.empty()) reasons.push_back(p.reason);
  return reasons.empty() ? what() : Join(reasons, " ");
}

ServerFiling& ServerFiling::Set(std::string_view file, std::string_view field,
                                std::string_view iens, std::string_view value) {
  // nullopt marks a plain value; Text puts its lines there and leaves the value empty.
  values_.push_back(
      {std::string(file), std::string(field), std::string(iens), std::string(value), std::nullopt});
  return *this;
}

ServerFiling& ServerFiling::Text(std::string_view file, std::string_view field,
                                 std::string_view iens, const std::vector<std::string>& lines) {
  values_.push_back({std::string(file), std::string(field), std::string(iens), "", lines});
  return *this;
}

std::map<std::string, std::string> ServerFiling::File(dd::DdContext& ctx,
                                                      bool respect_locks) const {
  dd::Lines answer = dd::FileValues(ctx, values_, respect_locks);
  if (answer.empty() || answer.front() != "[Data]")
    throw FilingRefused("the filer refused: " + Join(answer, " / "), Problems(answer));
  std::map<std::string, std::string> numbers;
  for (size_t i = 1; i < answer.size(); ++i) {
    std::string placeholder = Piece(answer[i], "^", 1);
    // An answer line "+1,^12" becomes "+1" -> "12"; only the final comma is dropped.
    if (!placeholder.empty() && placeholder.back() == ',') placeholder.pop_back();
    numbers[placeholder] = Piece(answer[i], "^", 2);
  }
  return numbers;
}

dd::DdContext ServerContext(store::Connection& connection) {
  return {connection, {".5", [](std::string_view) { return true; }, nullptr}};
}

}  // namespace zepa::auth
