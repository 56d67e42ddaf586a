// The user accounts the sign-on procedures work from. Kept small on purpose: anything that can
// answer these questions (a table of its own, or the server's person file) can stand behind it.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zepa::auth {

using Clock = std::chrono::system_clock;

struct Division {
  int64_t ien = 0;
  std::string name;
  std::string station;
  bool is_default = false;
};

// What the server knows of a user, codes excepted.
struct User {
  int64_t duz = 0;
  std::string name;  // "FAMILY,GIVEN"
  std::string full_name;
  std::string title;
  std::string service;
  std::string language;
  int timeout_seconds = 300;
  std::vector<Division> divisions;        // ordered by station
  std::vector<std::string> keys;          // security keys held
  std::vector<std::string> contexts;      // application contexts the user may open
  std::vector<std::string> messages;      // lines shown after sign-on
  std::vector<std::string> user_classes;  // names of the user classes the user belongs to

  bool HoldsKey(std::string_view key) const;
  bool MayOpen(std::string_view context) const;
  const Division* FindDivision(std::string_view station) const;
  const Division* DefaultDivision() const;
};

struct NewUser {
  User profile;  // duz and division ien are given by the store
  std::string access;
  std::string verify;
  Clock::time_point verify_expires;
};

enum class CodeCheck { NoMatch, Valid, Expired };
struct CodeResult {
  CodeCheck check = CodeCheck::NoMatch;
  int64_t duz = 0;  // set for Valid and Expired
};

enum class VerifyChange { Changed, WrongCurrent, SameAsAccess };

class UserStore {
 public:
  virtual ~UserStore() = default;

  // Looks the account up by its access code and checks the verify code against it.
  virtual CodeResult CheckCodes(std::string_view access, std::string_view verify) = 0;
  // Replaces the verify code of `duz` when `current` is its verify code and `new_code` is not
  // its access code; the new code expires at `expires`.
  virtual VerifyChange ChangeVerify(int64_t duz, std::string_view current,
                                    std::string_view new_code, Clock::time_point expires) = 0;
  virtual std::optional<User> Find(int64_t duz) = 0;
  virtual bool Empty() = 0;
  // Adds every user or none; returns their numbers in order. Throws std::runtime_error when an
  // access code or a name is already taken.
  virtual std::vector<int64_t> Add(const std::vector<NewUser>& users) = 0;
};

}  // namespace zepa::auth
