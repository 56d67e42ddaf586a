// A few believable users for trying the client out.
#include "server/rpc/contexts.h"
#include "server/seed/seed.h"

namespace zepa::seed {

std::vector<Profile> DemoProfiles() {
  const std::string app(rpc::kApplicationContext);
  const std::vector<auth::Division> divisions = {{0, "ZEPA MEDICAL CENTER", "500", true},
                                                 {0, "ZEPA EAST CLINIC", "501", false}};
  auto user = [&](std::string name, std::string full, std::string title) {
    auth::User u;
    u.name = std::move(name);
    u.full_name = std::move(full);
    u.title = std::move(title);
    u.service = "Primary Care";
    u.language = "ENGLISH";
    u.contexts = {app};
    return u;
  };
  Profile admin{user("HARPER,DANA", "Dana Harper", "Clinic Administrator")};
  admin.user.keys = {"SC ZEPA SETUP", "SC ZEPA DELETE"};
  admin.user.divisions = {divisions.front()};

  Profile coordinator{user("OKAFOR,SAMUEL", "Samuel Okafor", "Team Coordinator")};
  coordinator.user.keys = {"SC ZEPA SETUP"};
  coordinator.user.divisions = {divisions.front()};

  Profile clerk{user("LINDQVIST,MAJA", "Maja Lindqvist", "Clerk")};
  clerk.user.service = "Medical Administration";
  clerk.user.divisions = divisions;
  clerk.user.messages = {"Welcome to the ZEPA demonstration server."};

  return {admin, coordinator, clerk};
}

}  // namespace zepa::seed
