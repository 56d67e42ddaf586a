/*
 * Builds the errors of the catalogue, each with a number, an English text and parameter lines that
 * repeat its details one by one. The functions go through Make, which records the place of the
 * error and adds a parameter for each part of it that is given; some then append one of their own,
 * such as VALUE or SCREEN. Outside values pass through S on their way into texts and parameters.
 * Several functions share 202, 120 or 352, so a number alone does not tell which of them made the
 * error.
 */
#include "server/dd/dd_error.h"

#include "server/dd/file_def.h"

namespace zepa::dd::errors {
namespace {

// A value echoed into an error text: control characters (CR, LF, the reply's end mark) would
// break the reply's lines, so each is shown as "?".
std::string S(std::string_view v) {
  std::string text(v);
  for (char& c : text)
    if (static_cast<unsigned char>(c) < 32) c = '?';
  return text;
}

// Cleans only file, iens and field; a caller must pass outside values through S before they go
// into text. The result has at least one text line, which Refusal needs for its exception message.
DdError Make(std::string number, std::string text, std::string_view file = {},
             std::string_view iens = {}, std::string_view field = {}) {
  DdError e{.number = std::move(number),
            .text = {std::move(text)},
            .file = S(file),
            .iens = S(iens),
            .field = S(field),
            .params = {}};
  // An empty part gives no line: file 404.57 with field .01 and no IENS yields FILE^404.57 and
  // FIELD^.01.
  if (!file.empty()) e.params.push_back("FILE^" + e.file);
  if (!iens.empty()) e.params.push_back("IENS^" + e.iens);
  if (!field.empty()) e.params.push_back("FIELD^" + e.field);
  return e;
}

}  // namespace

DdError BadParameter(std::string_view what, std::string_view value) {
  DdError e =
      Make("202", "The input parameter that identifies the " + S(what) + " is missing or invalid.");
  e.params.push_back("VALUE^" + S(value));
  return e;
}

DdError NoSuchFile(std::string_view file) {
  return Make("401", "File #" + S(file) + " does not exist.", file);
}

DdError NoSuchField(std::string_view file, std::string_view field) {
  return Make("501", "File #" + S(file) + " does not contain a field " + S(field) + ".", file, {},
              field);
}

DdError NoSuchIndex(std::string_view file, std::string_view xref) {
  DdError e = Make(
      "202", "File #" + S(file) + " has no index " + S(xref) + " that can be used here.", file);
  e.params.push_back("INDEX^" + S(xref));
  return e;
}

DdError NoSuchEntry(std::string_view file, std::string_view iens) {
  return Make("601", "The entry " + S(iens) + " does not exist in file #" + S(file) + ".", file,
              iens);
}

DdError InvalidValue(std::string_view file, std::string_view iens, std::string_view field,
                     std::string_view field_name, std::string_view value, std::string_view reason) {
  DdError e =
      Make("701", "The value '" + S(value) + "' for field " + S(field_name) + " is not valid.",
           file, iens, field);
  // The reason becomes a second text line; an empty one adds no blank line.
  if (!reason.empty()) e.text.push_back(S(reason));
  return e;
}

DdError RequiredMissing(std::string_view file, std::string_view iens, std::string_view field,
                        std::string_view field_name) {
  return Make("311", "The new entry lacks the required field " + S(field_name) + ".", file, iens,
              field);
}

DdError RequiredDeleted(std::string_view file, std::string_view iens, std::string_view field,
                        std::string_view field_name) {
  return Make("712", "The field " + S(field_name) + " is required; its value cannot be deleted.",
              file, iens, field);
}

// The text sets why between a colon and a full stop, so it must be a phrase without its own full
// stop.
DdError NotEditable(std::string_view file, std::string_view field, std::string_view field_name,
                    std::string_view why) {
  return Make("520", "The field " + S(field_name) + " cannot be edited: " + S(why) + ".", file, {},
              field);
}

// An index's clash text replaces the generic sentence whole. It and the index name come from the
// dictionary's tables, not from a request, and go in without S.
DdError Duplicate(std::string_view file, std::string_view iens, const CrossRef& xref) {
  return Make("740",
              !xref.clash.empty() ? xref.clash
                                  : "Another entry already has these values; the index " +
                                        xref.name + " allows each only once.",
              file, iens);
}

DdError ScreenRefused(std::string_view screen, std::string_view why) {
  DdError e = Make("120", "The screen cannot be used: " + S(why));
  e.params.push_back("SCREEN^" + S(screen));
  return e;
}

DdError ScreenFailed(std::string_view screen, std::string_view why) {
  DdError e = Make("120", "The screen could not be evaluated: " + S(why));
  e.params.push_back("SCREEN^" + S(screen));
  return e;
}

DdError Ambiguous(std::string_view file, std::string_view value) {
  DdError e = Make("299", "More than one entry matches the value '" + S(value) + "'.", file);
  e.params.push_back("VALUE^" + S(value));
  return e;
}

DdError Locked(std::string_view file, std::string_view iens) {
  return Make("110", "The entry " + S(iens) + " is being edited by another user.", file, iens);
}

// The action follows "to" in the sentence, so it must begin with a verb.
DdError KeyRequired(std::string_view file, std::string_view key, std::string_view action) {
  DdError e = Make("230", "You need the security key " + S(key) + " to " + S(action) + ".", file);
  e.params.push_back("KEY^" + S(key));
  return e;
}

// The placeholder goes in as the IENS, so the error points at the new entry asked for, not at the
// one that holds the number.
DdError EntryNumberTaken(std::string_view file, std::string_view placeholder,
                         std::string_view ien) {
  return Make("352",
              "The entry number " + S(ien) + " asked for " + S(placeholder) + " is already in use.",
              file, placeholder);
}

DdError EntryNumberTooLarge(std::string_view file, std::string_view placeholder,
                            std::string_view ien) {
  return Make("352",
              "The entry number " + S(ien) + " asked for " + S(placeholder) +
                  " is beyond the numbers this file can give.",
              file, placeholder);
}

DdError FileFull(std::string_view file) {
  return Make("352", "File " + S(file) + " has no entry number left to give.", file);
}

DdError StoreFailed(std::string_view why) {
  return Make("100", "The data could not be read or filed: " + S(why));
}

}  // namespace zepa::dd::errors
