// Filings the server makes itself (seeds, new accounts): the values go through the
// data-dictionary filer like any client's, so every index stays right.
#pragma once

#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "server/dd/context.h"
#include "server/dd/ddr.h"

namespace zepa::auth {

// The filer's refusal of a server filing: each error's number and its reason (the last line of
// its text, which says why where the first one names the value).
class FilingRefused : public std::runtime_error {
 public:
  struct Problem {
    std::string number;
    std::string reason;
  };
  FilingRefused(const std::string& what, std::vector<Problem> problems)
      : std::runtime_error(what), problems_(std::move(problems)) {}
  const std::vector<Problem>& problems() const { return problems_; }
  bool Has(std::string_view number) const;
  // The reasons, one after the other; what() when the answer gave none.
  std::string Reasons() const;

 private:
  std::vector<Problem> problems_;
};

class ServerFiling {
 public:
  // One value: file, field, IENS ("+1," for a new entry, "12," for entry 12) and the internal
  // value ("@" deletes it).
  ServerFiling& Set(std::string_view file, std::string_view field, std::string_view iens,
                    std::string_view value);
  // Word-processing text, one value per line.
  ServerFiling& Text(std::string_view file, std::string_view field, std::string_view iens,
                     const std::vector<std::string>& lines);
  bool empty() const { return values_.empty(); }

  // Files every value in one transaction (a savepoint inside an open one) and returns the
  // entry numbers given to the placeholders ("+1" -> "12"). With `respect_locks` an entry that
  // another session has locked is refused. Throws FilingRefused with the filer's errors when it
  // refuses.
  std::map<std::string, std::string> File(dd::DdContext& ctx, bool respect_locks = false) const;

 private:
  std::vector<dd::FilingValue> values_;
};

// A context that files as the server itself: it holds every key.
dd::DdContext ServerContext(store::Connection& connection);

}  // namespace zepa::auth
