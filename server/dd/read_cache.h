// A reader that remembers the nodes it has read, for procedures that only read: an entry's
// zero node is wanted by the existence test, the screen and each field, and is fetched once.
#pragma once

#include <map>
#include <optional>
#include <string>

#include "server/store/global_reader.h"

namespace zepa::dd {

class ReadCache final : public store::GlobalReader {
 public:
  explicit ReadCache(store::GlobalReader& globals) : globals_(globals) {}

  std::optional<std::string> Get(const store::GlobalRef& ref) override;
  int Data(const store::GlobalRef& ref) override;
  std::string Order(const store::GlobalRef& ref, int direction) override {
    return globals_.Order(ref, direction);
  }

 private:
  static std::string Key(const store::GlobalRef& ref);

  store::GlobalReader& globals_;
  std::map<std::string, std::optional<std::string>> values_;
  std::map<std::string, int> data_;
};

}  // namespace zepa::dd
