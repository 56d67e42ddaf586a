/*
 * Checks and splits entry number texts. Parse accepts a part only if it is an entry number or a
 * placeholder, and Text joins the parts again with a comma after each.
 */
#include "server/dd/iens.h"

#include "common/piece.h"

namespace zepa::dd {

bool IsWholeNumber(std::string_view text) {
  return !text.empty() && text[0] != '0' &&
         text.find_first_not_of("0123456789") == std::string_view::npos;
}

bool IsEntryNumber(std::string_view text) {
  return text.size() <= 15 && IsWholeNumber(text);
}

bool IsPlaceholder(std::string_view text) {
  return text.size() > 1 && text[0] == '+' && IsEntryNumber(text.substr(1));
}

std::optional<Iens> Iens::Parse(std::string_view text) {
  // Only one final comma is dropped: "3,12," gives 3 and 12, while "3,12,," leaves an empty part
  // and is refused.
  if (!text.empty() && text.back() == ',') text.remove_suffix(1);
  if (text.empty()) return std::nullopt;
  Iens out;
  for (std::string& part : Pieces(text, ",")) {
    if (!IsEntryNumber(part) && !IsPlaceholder(part)) return std::nullopt;
    out.parts.push_back(std::move(part));
  }
  return out;
}

std::string Iens::Text() const {
  std::string out;
  for (const std::string& p : parts) out += p + ",";
  return out;
}

bool Iens::HasPlaceholder() const {
  for (const std::string& p : parts)
    if (IsPlaceholder(p)) return true;
  return false;
}

}  // namespace zepa::dd
