// A team's auto-links: the wards, specialties, practitioners, room-beds and clinics whose
// patients the team is associated with. They are kept under the team's own entry, so they go
// with it when it is deleted:
//
//   ^SCTM(404.51,team,"ZEPA","LINK",n)   link type ^ entry number in the type's file
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "server/store/globals.h"

namespace zepa::rpc {

struct TeamLink {
  std::string type;  // "WARD", "SPECIALTY", "PRACTITIONER", "ROOM" or "CLINIC"
  std::string id;    // entry number in the type's file
};

// The file a link type names ("42" for "WARD"), or "" for a type that is none of the five.
std::string_view LinkFile(std::string_view type);

std::vector<TeamLink> ReadTeamLinks(store::GlobalReader& g, const std::string& team);
// Replaces the team's links with `links`, in their order.
void WriteTeamLinks(store::Globals& g, const std::string& team, const std::vector<TeamLink>& links);

}  // namespace zepa::rpc
