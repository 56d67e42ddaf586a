// What client and server agree on about the patient lists the server builds and holds.
#pragma once

namespace zepa {

// The error a block read answers for a list the server no longer holds (its session ended, or
// the server had to make room); the client offers to build the list again when it sees it.
inline constexpr const char* kPatientListGone =
    "The patient list is no longer on the server; build it again.";

}  // namespace zepa
