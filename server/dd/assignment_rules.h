// The primary-care rules every filing of a patient's assignments keeps, whatever the client
// sends: a patient has at most one current primary-care team assignment (404.42, type "1") and
// at most one current position assignment with the primary-care role (404.43, role "1").
#pragma once

#include <optional>
#include <string>

#include "server/dd/dd_error.h"
#include "server/dd/record_view.h"

namespace zepa::dd {

// The refusal for `written`, an entry of 404.42 or 404.43 as it stands after a filing, when
// the patient now has a second current primary-care assignment; nothing otherwise (and for
// entries of other files). `today` is an internal date.
std::optional<DdError> PrimaryCareClash(const RecordView& written, const std::string& today);

}  // namespace zepa::dd
