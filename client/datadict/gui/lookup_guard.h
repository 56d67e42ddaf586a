// The lookup component's catch-all: an exception inside a lookup is reported as
// "An <class> occured in the Lookup Component" and goes no further.
#pragma once

#include <exception>
#include <functional>

#include <QString>

namespace zepa::datadict {

// Runs `step`; returns false when it raised (after the warning).
bool GuardLookup(const std::function<void()>& step);

}  // namespace zepa::datadict
