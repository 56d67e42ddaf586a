// Internal dates in the mm/dd/yyyy form users type and read.
#pragma once

#include <string>
#include <string_view>

namespace zepa::rpc {

// "01/05/2024" for 3240105; the text itself when it is not a date.
std::string DateText(std::string_view internal);

// True when internal date `a` lies before `b`.
bool Earlier(std::string_view a, std::string_view b);

}  // namespace zepa::rpc
