/*
 * Stores a team's auto-links as a numbered list under the team's entry, and maps each link type to
 * the file its entry numbers belong to. Reading and writing share one root, and neither checks the
 * type, so a caller that needs a known one has to ask LinkFile.
 */
#include "server/rpc/team_links.h"

#include <array>
#include <utility>

#include "common/dd_numbers.h"
#include "common/piece.h"

namespace zepa::rpc {
namespace {

store::GlobalRef Links(const std::string& team) {
  return {"SCTM", {dd_numbers::team::kFile, team, "ZEPA", "LINK"}};
}

constexpr std::array<std::pair<std::string_view, std::string_view>, 5> kTypes = {{
    {"WARD", dd_numbers::ward_location::kFile},
    {"SPECIALTY", dd_numbers::facility_treating_specialty::kFile},
    {"PRACTITIONER", dd_numbers::new_person::kFile},
    {"ROOM", dd_numbers::room_bed::kFile},
    {"CLINIC", dd_numbers::hospital_location::kFile},
}};

}  // namespace

std::string_view LinkFile(std::string_view type) {
  for (const auto& [name, file] : kTypes)
    if (name == type) return file;
  return {};
}

std::vector<TeamLink> ReadTeamLinks(store::GlobalReader& g, const std::string& team) {
  std::vector<TeamLink> out;
  store::GlobalRef links = Links(team);
  for (std::string n = g.Order(links.Child(""), 1); !n.empty(); n = g.Order(links.Child(n), 1)) {
    std::string node = g.Get(links.Child(n)).value_or("");
    out.push_back({Piece(node, "^", 1), Piece(node, "^", 2)});
  }
  return out;
}

void WriteTeamLinks(store::Globals& g, const std::string& team,
                    const std::vector<TeamLink>& links) {
  store::GlobalRef root = Links(team);
  // Clears the old list first: going from three links to two would otherwise leave the old third
  // one. An empty `links` removes them all.
  g.Kill(root);
  for (size_t i = 0; i < links.size(); ++i)
    g.Set(root.Child(std::to_string(i + 1)), links[i].type + "^" + links[i].id);
}

}  // namespace zepa::rpc
