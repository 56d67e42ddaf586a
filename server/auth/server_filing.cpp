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

void ServerFiling::Line(std::string text) {
  list_.list.emplace_back(std::to_string(++lines_),
                          text.empty() ? std::string(1, wire::kEmptyListValue) : std::move(text));
}

ServerFiling& ServerFiling::Set(std::string_view file, std::string_view field,
                                std::string_view iens, std::string_view value) {
  Line(std::string(file) + "^" + std::string(field) + "^" + std::string(iens) + "^" +
       std::string(value));
  return *this;
}

ServerFiling& ServerFiling::Text(std::string_view file, std::string_view field,
                                 std::string_view iens, const std::vector<std::string>& lines) {
  int n = lines_ + 1;
  Set(file, field, iens, "DDRROOT(" + std::to_string(n) + ")");
  for (size_t i = 0; i < lines.size(); ++i)
    list_.list.emplace_back(std::to_string(n) + "," + std::to_string(i + 1),
                            lines[i].empty() ? std::string(1, wire::kEmptyListValue) : lines[i]);
  return *this;
}

std::map<std::string, std::string> ServerFiling::File(dd::DdContext& ctx,
                                                      bool respect_locks) const {
  dd::Lines answer = dd::Filer(ctx, "EDIT", list_, respect_locks ? "K" : "");
  if (answer.empty() || answer.front() != "[Data]")
    throw FilingRefused("the filer refused: " + Join(answer, " / "), Problems(answer));
  std::map<std::string, std::string> numbers;
  for (size_t i = 1; i < answer.size(); ++i) {
    std::string placeholder = Piece(answer[i], "^", 1);
    if (!placeholder.empty() && placeholder.back() == ',') placeholder.pop_back();
    numbers[placeholder] = Piece(answer[i], "^", 2);
  }
  return numbers;
}

dd::DdContext ServerContext(store::Connection& connection) {
  return {connection, {".5", [](std::string_view) { return true; }, nullptr}};
}

}  // namespace zepa::auth
