// A reader that remembers the nodes it has read, for procedures that only read: an entry's
// zero node is wanted by the existence test, the screen and each field, and is fetched once.
// What it holds is bounded: once the nodes held pass the capacity it forgets them all and
// starts again, which costs a call that walks a whole file only some repeated reads.
#pragma once

#include <map>
#include <optional>
#include <string>

#include "server/store/global_reader.h"

namespace zepa::dd {

class ReadCache final : public store::GlobalReader {
 public:
  // Bytes of keys and values held at most.
  static constexpr size_t kCapacity = size_t{1} << 20;

  explicit ReadCache(store::GlobalReader& globals, size_t capacity = kCapacity)
      : globals_(globals), capacity_(capacity) {}

  std::optional<std::string> Get(const store::GlobalRef& ref) override;
  int Data(const store::GlobalRef& ref) override;
  size_t held() const { return held_; }
  std::string Order(const store::GlobalRef& ref, int direction) override {
    return globals_.Order(ref, direction);
  }
  void Siblings(const store::GlobalRef& ref, int direction,
                const std::function<bool(const std::string&)>& visit) override {
    globals_.Siblings(ref, direction, visit);
  }

 private:
  static std::string Key(const store::GlobalRef& ref);
  // Makes room for `bytes` more.
  void Hold(size_t bytes);

  store::GlobalReader& globals_;
  const size_t capacity_;
  size_t held_ = 0;
  std::map<std::string, std::optional<std::string>> values_;
  std::map<std::string, int> data_;
};

}  // namespace zepa::dd
