// User accounts in tables of the server's SQLite database. Codes are never stored in clear: the
// access code as its SHA-256 digest (the look-up key), the verify code as a salted PBKDF2 hash.
#pragma once

#include <functional>
#include <mutex>
#include <string>

#include "server/auth/sqlite.h"
#include "server/auth/user_store.h"

namespace zepa::auth {

class SqliteUserStore : public UserStore {
 public:
  explicit SqliteUserStore(const std::string& path);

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
  std::optional<StoredVerify> LoadVerify(const char* where,
                                         const std::function<void(Statement&)>& bind);
  void StoreVerify(int64_t duz, std::string_view verify, Clock::time_point expires);
  int64_t DivisionIen(const Division& d);

  std::mutex mutex_;  // one connection, used by one session thread at a time
  Database db_;
};

}  // namespace zepa::auth
