// The refusals of the data-dictionary procedures, as the client reads them from the errors
// section: a number, the text, where it happened and parameter lines (kept, not shown).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zepa::dd {

struct CrossRef;

struct DdError {
  std::string number;
  std::vector<std::string> text;
  std::string file;
  std::string iens;
  std::string field;
  std::vector<std::string> params;
};

// The catalogue. `what` names a request parameter in words ("file", "field", "IENS").
namespace errors {
DdError BadParameter(std::string_view what, std::string_view value);
DdError NoSuchFile(std::string_view file);
DdError NoSuchField(std::string_view file, std::string_view field);
DdError NoSuchIndex(std::string_view file, std::string_view xref);
DdError NoSuchEntry(std::string_view file, std::string_view iens);
DdError InvalidValue(std::string_view file, std::string_view iens, std::string_view field,
                     std::string_view field_name, std::string_view value, std::string_view reason);
DdError RequiredMissing(std::string_view file, std::string_view iens, std::string_view field,
                        std::string_view field_name);
DdError RequiredDeleted(std::string_view file, std::string_view iens, std::string_view field,
                        std::string_view field_name);
DdError NotEditable(std::string_view file, std::string_view field, std::string_view field_name,
                    std::string_view why);
DdError Duplicate(std::string_view file, std::string_view iens, const CrossRef& xref);
DdError ScreenRefused(std::string_view screen, std::string_view why);
DdError ScreenFailed(std::string_view screen, std::string_view why);
DdError Ambiguous(std::string_view file, std::string_view value);
DdError Locked(std::string_view file, std::string_view iens);
DdError KeyRequired(std::string_view file, std::string_view key, std::string_view action);
DdError EntryNumberTaken(std::string_view file, std::string_view placeholder, std::string_view ien);
DdError EntryNumberTooLarge(std::string_view file, std::string_view placeholder,
                            std::string_view ien);
DdError FileFull(std::string_view file);
DdError StoreFailed(std::string_view why);
}  // namespace errors

}  // namespace zepa::dd
