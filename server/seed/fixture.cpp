// The users every test can rely on.
#include "server/rpc/contexts.h"
#include "server/seed/seed.h"

namespace zepa::seed {

std::vector<Profile> FixtureProfiles() {
  const std::string app(rpc::kApplicationContext);
  auto user = [](std::string name, std::string full, std::string title, std::string service) {
    auth::User u;
    u.name = std::move(name);
    u.full_name = std::move(full);
    u.title = std::move(title);
    u.service = std::move(service);
    u.language = "ENGLISH";
    return u;
  };
  Profile admin{user("ZEPA,ADMIN", "Admin Zepa", "Clinic Administrator", "Primary Care")};
  admin.user.keys = {"SC ZEPA SETUP", "SC ZEPA DELETE"};
  admin.user.contexts = {app};

  Profile clerk{user("ZEPA,CLERK", "Clerk Zepa", "Clerk", "Medical Administration")};
  clerk.user.divisions = {{0, "ZEPA MEDICAL CENTER", "500", true},
                          {0, "ZEPA EAST CLINIC", "501", false}};
  clerk.user.contexts = {app};
  clerk.user.messages = {"The waiting list was reviewed this morning.",
                         "Team assignments close at 17:00 on Friday."};

  Profile expired{user("ZEPA,EXPIRED", "Expired Zepa", "Nurse", "Primary Care"), true};
  expired.user.contexts = {app};

  Profile nocontext{user("ZEPA,NOCONTEXT", "Nocontext Zepa", "Pharmacist", "Pharmacy")};

  return {admin, clerk, expired, nocontext};
}

}  // namespace zepa::seed
