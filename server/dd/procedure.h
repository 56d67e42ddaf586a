// Steps that several data-dictionary procedures share: finding the file, the record and the
// fields a request names, and turning refusals into the errors section.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "server/dd/context.h"
#include "server/dd/iens.h"
#include "server/dd/record_view.h"
#include "server/dd/request.h"
#include "server/store/globals.h"

namespace zepa::dd {

// The file a request's "FILE" names; throws Refusal.
const FileDef& RequestedFile(const DdContext& ctx, const Request& request);

// Where the entries of `file` lie for a lister or finder: a subfile needs the IENS of its
// parent entry ("12," or ",12,"), which must exist; a top-level file takes none. Throws Refusal.
FileLocation ListedLocation(const DdContext& ctx, store::GlobalReader& globals, const FileDef& file,
                            std::string_view parent_iens);

// The record an IENS names, which must exist. Throws Refusal.
RecordView ExistingRecord(const DdContext& ctx, store::GlobalReader& globals, const FileDef& file,
                          std::string_view iens);

// The fields of a field list: numbers each followed by ";" (".01;2;"), "a:b" for the fields
// numbered from a to b, "*" for every field, "@" for none. Multiples are never included;
// `allow_text` says whether word-processing fields may be. Throws Refusal naming the first
// field that is unknown or not allowed.
std::vector<const Field*> RequestedFields(const FileDef& file, std::string_view list,
                                          bool allow_text);

// The "MAX" of a request: a positive count, or 0 for all ("*" or empty). Throws Refusal.
size_t RequestedMax(std::string_view max);

// Runs a procedure body. A Refusal, a malformed request or a failing store gives a result that
// holds the errors section alone.
std::vector<std::string> Answer(const std::function<std::vector<std::string>()>& body);

}  // namespace zepa::dd
