/*
 * Collects field values into a numbered list, hands that list to the data-dictionary filer as one
 * parameter, and turns the answer into entry numbers or an exception. Set and Text only add to the
 * list; nothing is stored until File is called. File does not clear the list, so each new filing
 * starts from a new object.
 */
#include "server/auth/server_filing.h"

#include <cstdlib>
#include <stdexcept>

#include "common/piece.h"
#include "server/dd/ddr.h"

namespace zepa::auth {
namespace {

// The message texts of the errors section of a filer answer: after each error's header line
// (number ^ text lines ^ file ^ IENS ^ field ^ parameter lines) come its parameters, then its
// text.
std::vector<std::string> ErrorTexts(const dd::Lines& answer) {
  std::vector<std::string> texts;
  size_t i = 0;
  while (i < answer.size() && answer[i] != "[BEGIN_diERRORS]") ++i;
  // Without an errors section the search ends at answer.size(), the increment steps past it and
  // the result is empty.
  for (++i; i < answer.size() && answer[i] != "[END_diERRORS]"; ++i) {
    size_t text_lines = std::strtoul(Piece(answer[i], "^", 2).c_str(), nullptr, 10);
    size_t params = std::strtoul(Piece(answer[i], "^", 6).c_str(), nullptr, 10);
    std::string text;
    for (size_t k = 0; k < text_lines && i + params + k + 1 < answer.size(); ++k)
      text += (k ? " " : "") + answer[i + params + k + 1];
    texts.push_back(text);
    i += params + text_lines;
  }
  return texts;
}

}  // namespace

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
  // Must be taken before Set raises the counter, because the value has to name its own line. As
  // third line this files "DDRROOT(3)" with the text under "3,1", "3,2" and so on; the text lines
  // do not count, so the next Set gets 4.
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
    throw FilingRefused("the filer refused: " + Join(answer, " / "), ErrorTexts(answer));
  std::map<std::string, std::string> numbers;
  for (size_t i = 1; i < answer.size(); ++i) {
    std::string placeholder = Piece(answer[i], "^", 1);
    // A line "+1,^12" becomes "+1" -> "12"; only the last comma is dropped.
    if (!placeholder.empty() && placeholder.back() == ',') placeholder.pop_back();
    numbers[placeholder] = Piece(answer[i], "^", 2);
  }
  return numbers;
}

dd::DdContext ServerContext(store::Connection& connection) {
  return {connection, {".5", [](std::string_view) { return true; }, nullptr}};
}

}  // namespace zepa::auth
