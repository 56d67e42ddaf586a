// User accounts as entries of file 200 (NEW PERSON, root ^QZ(200,)), so that sign-on and the
// windows that read the person file see the same people. The fields of the dictionary (name,
// initials, title, service) are filed through the data-dictionary filer; what only the server
// uses lies in nodes of the entry that the dictionary does not describe:
//
//   ^QZ(200,duz,"ZEPA")          full name ^ language ^ time-out seconds ^ default query
//   ^QZ(200,duz,"KEY",key)       the security keys held
//   ^QZ(200,duz,"CTX",context)   the application contexts the user may open
//   ^QZ(200,duz,"DIV",ien)       the divisions (file 4 entries); 1 for the default one, else 0
//   ^QZ(200,duz,"MSG",n)         lines shown after sign-on
//   ^QZ(200,duz,"USC",ien)       the user classes (file 8930 entries) the user belongs to
//
// The codes never lie in a global: clients read globals (through "SC GLOBAL NODE" and lookup
// screens). They are kept in the table user_code of the same database, the access code as its
// SHA-256 digest (the look-up key), the verify code as a salted PBKDF2 hash.
#pragma once

#include <string>
#include <vector>

#include "common/dd_numbers.h"
#include "server/auth/user_store.h"
#include "server/dd/context.h"
#include "server/store/database.h"
#include "server/store/global_ref.h"
#include "server/store/globals.h"

namespace zepa::auth {

inline constexpr const char* kPersonFile = dd_numbers::new_person::kFile;

// ^QZ(200,duz)
store::GlobalRef PersonEntry(int64_t duz);
// ^QZ(200,duz,"ZEPA"), piece 4 of which is the user's default report query.
store::GlobalRef PersonSettings(int64_t duz);
inline constexpr int kDefaultQueryPiece = 4;

// Files a person (an account without codes, such as a staff member who never signs on): the
// fields through the filer of `ctx`, the rest in the nodes above. Divisions, the service and
// user classes are found by station and name, and filed when missing. Returns the number.
// Throws std::runtime_error when the name is taken or the filer refuses.
int64_t AddPerson(dd::DdContext& ctx, store::Globals& g, const User& profile);

// Creates the table of codes when it is missing.
void CreateCodeTable(store::Connection& connection);

// Adds accounts with their codes on `connection`, inside one transaction (a savepoint when
// one is open there). Throws std::runtime_error when a name or an access code is taken.
std::vector<int64_t> AddAccounts(store::Connection& connection, const std::vector<NewUser>& users);

class GlobalUserStore : public UserStore {
 public:
  explicit GlobalUserStore(store::Database& db);

  CodeResult CheckCodes(std::string_view access, std::string_view verify) override;
  VerifyChange ChangeVerify(int64_t duz, std::string_view current, std::string_view new_code,
                            Clock::time_point expires) override;
  std::optional<User> Find(int64_t duz) override;
  bool Empty() override;
  std::vector<int64_t> Add(const std::vector<NewUser>& users) override;

 private:
  struct StoredVerify {
    int64_t duz = 0;
    std::string salt, hash, access_digest;
    int iterations = 0;
    int64_t expires = 0;
  };
  std::optional<StoredVerify> LoadVerify(bool by_access, std::string_view access_digest,
                                         int64_t duz);

  store::Database& db_;
};

}  // namespace zepa::auth
