#include "server/dd/help_text.h"

#include "common/piece.h"
#include "server/store/mnumber.h"

namespace zepa::dd {
namespace {

void AddText(std::vector<std::string>& out, const std::string& text) {
  if (text.empty()) return;
  for (std::string& line : Pieces(text, "\n")) out.push_back(std::move(line));
}

std::string Limits(const Field& f) {
  switch (f.type) {
    case FieldType::FreeText:
      // A maximum of 0 means no length rule is stated; FieldHelp drops the empty result.
      if (!f.max_length) return "";
      return "Answer must be " + std::to_string(f.min_length) + "-" + std::to_string(f.max_length) +
             " characters in length.";
    case FieldType::Numeric:
      return "Type a number between " + store::FormatNumber(f.min_value) + " and " +
             store::FormatNumber(f.max_value) + ", " + std::to_string(f.decimals) +
             " decimal digits.";
    case FieldType::Date:
      return f.with_time ? "Examples of valid dates: T, T+1, 01/31/2001, JAN 31, 2001@13:45"
                         : "Examples of valid dates: T, T+1, 01/31/2001, JAN 31, 2001";
    default:
      return "";
  }
}

}  // namespace

std::vector<std::string> FieldHelp(const Field& field, std::string_view flags) {
  std::vector<std::string> out;
  AddText(out, field.help);
  // A computed field offers choices too when its result is a set of codes.
  bool coded = field.type == FieldType::SetOfCodes ||
               (field.type == FieldType::Computed && field.result == FieldType::SetOfCodes);
  if (coded) {
    out.push_back("Choose from:");
    for (const Code& c : field.codes) {
      std::string code = c.internal;
      // Pads codes to a column of 8, or code length plus 2 if longer: "M" fills 8 places, an
      // 8-letter code 10.
      code.resize(std::max<size_t>(code.size() + 2, 8), ' ');
      out.push_back("  " + code + c.external);
    }
  }
  if (flags == "??") {
    AddText(out, field.description);
    if (std::string limits = Limits(field); !limits.empty()) out.push_back(limits);
    if (field.required) out.push_back("This field must have a value.");
  }
  return out;
}

}  // namespace zepa::dd
