// Builds a site's records for a seed: every entry is filed through the data-dictionary filer
// on one connection, so the indexes are those any client's filing would make, and counted by
// file for the seed's figures.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "server/auth/user_store.h"
#include "server/dd/context.h"
#include "server/store/globals.h"

namespace zepa::seed {

using Fields = std::vector<std::pair<std::string, std::string>>;

// Internal values; an empty one is not filed.
struct PatientSpec {
  std::string name = {}, sex = {}, birth = {}, ssn = {};
  std::string means_status = {}, means_date = {}, means_category = {};  // text, date, code
  std::string eligibility = {}, verified = {}, long_id = {};
  std::string sensitivity = {};  // see server/rpc/site_records.h
};

struct TeamSpec {
  std::string name = {}, phone = {}, purpose = {}, service = {}, institution = {}, max = {};
  bool primary_care = false, closed = false, restrict_consults = false;
  std::vector<std::string> description = {};
};

struct PositionSpec {
  std::string name = {}, team = {}, role = {}, max = {}, clinic = {}, user_class = {}, room = {},
              beeper = {};
  bool primary_care = false, preceptor = false;
  std::vector<std::string> description = {};
};

class Site {
 public:
  explicit Site(store::Connection& connection);

  // A new entry of a top-level file (or, with `parent`, of the subfile under that entry) with
  // the values of `fields`; returns its number.
  std::string Add(std::string_view file, const Fields& fields, std::string_view parent = {});
  // While on, Add writes each entry straight into the store with its index nodes and skips the
  // filer's checks: for the bulk of a large seed, whose values are known to be good.
  void WriteDirectly(bool on) { direct_ = on; }
  void Text(std::string_view file, const std::string& ien, std::string_view field,
            const std::vector<std::string>& lines);
  // The entry of top-level file `file` whose name (.01) is `name`; throws std::logic_error
  // when there is none.
  std::string Named(std::string_view file, const std::string& name);

  std::string Institution(const std::string& name, const std::string& station);
  std::string Reason(const std::string& name, const std::vector<std::string>& usages);
  std::string Person(const auth::User& profile);
  std::string Patient(const PatientSpec& p);
  void Enroll(const std::string& dfn, const std::string& clinic, const std::string& date,
              const std::string& type, const std::string& discharged = {});
  void Appointment(const std::string& dfn, const std::string& clinic, const std::string& when,
                   const std::string& status);
  std::string Team(const TeamSpec& t);
  std::string Position(const PositionSpec& p);
  // A status entry of history file 404.58 (team) or 404.59 (position).
  std::string Status(std::string_view file, const std::string& owner, const std::string& date,
                     bool active, const std::string& reason);
  std::string Staff(const std::string& position, const std::string& date, const std::string& person,
                    bool active, const std::string& reason, const std::string& ftee = {});
  std::string Preceptor(const std::string& position, const std::string& date, bool active,
                        const std::string& reason, const std::string& preceptor);
  std::string TeamAssignment(const std::string& dfn, const std::string& team,
                             const std::string& date, bool primary_care,
                             const std::string& discharged, const std::string& user);
  std::string PositionAssignment(const std::string& team_assignment, const std::string& position,
                                 const std::string& date, bool primary_care,
                                 const std::string& unassigned, const std::string& user);
  void WaitList(const std::string& dfn, const std::string& team, const std::string& position,
                const std::string& date, const std::string& user, const std::string& comment);

  store::Globals& globals() { return globals_; }
  // "5000 patients, 24 teams, ...": the entries added, by file.
  std::string Figures() const;

 private:
  store::Globals globals_;
  dd::DdContext ctx_;
  std::string Write(std::string_view file, const Fields& fields, std::string_view parent);

  std::map<std::string, int> added_;  // file -> entries
  bool direct_ = false;
};

}  // namespace zepa::seed
