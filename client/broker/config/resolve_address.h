// The address of a server name, for display. The look-up does not block the window: messages are
// processed while it runs.
#pragma once

#include <QString>

namespace zepa::broker {

// A text of digits and dots is returned as it is. Otherwise the first address of the name in
// dotted form, or "Unknown!" when it has none, "No Name to Resolve!" for an empty name, "Call in
// Progress" while another look-up runs, "Error in GetHostByName" when the look-up fails.
QString ResolveAddress(const QString& name);

}  // namespace zepa::broker
