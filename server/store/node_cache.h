// What a connection's globals read and wrote inside one transaction, for work that files many
// entries in a row and reads the same nodes again and again: the team and the user of every
// patient, an entry just written, a file's header. Writes go through to the store and into the
// cache; a transaction's end or any rollback forgets everything, so nothing outlives the state
// it was read in. It holds at most a bounded number of bytes, then starts again.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace zepa::store {

class Connection;

class NodeCache {
 public:
  static constexpr size_t kCapacity = size_t{8} << 20;  // bytes of keys and values

  // The node's value as known (nothing known: null; known absent: an empty optional).
  const std::optional<std::string>* Value(std::string_view name, std::string_view key) const;
  void KeepValue(std::string_view name, std::string_view key, std::optional<std::string> value);
  const int* Data(std::string_view name, std::string_view key) const;
  void KeepData(std::string_view name, std::string_view key, int data);

  // A node of `name` was set: its value is `value`, and what $DATA answered for it or its
  // ancestors may have changed.
  void Wrote(std::string_view name, std::string_view key, std::string_view value);
  // The subtree [key, end) of `name` was removed.
  void Removed(std::string_view name, std::string_view key, std::string_view end);
  void Forget();

 private:
  struct Global {
    std::map<std::string, std::optional<std::string>, std::less<>> values;
    std::map<std::string, int, std::less<>> data;
  };
  Global& Of(std::string_view name);
  void Hold(size_t bytes);

  std::map<std::string, Global, std::less<>> globals_;
  size_t held_ = 0;
};

// Keeps a node cache on the connection while it lasts; the connection's globals consult it
// inside transactions.
class NodeCaching {
 public:
  explicit NodeCaching(Connection& connection);
  NodeCaching(const NodeCaching&) = delete;
  NodeCaching& operator=(const NodeCaching&) = delete;
  ~NodeCaching();

 private:
  Connection& connection_;
  NodeCache cache_;
};

}  // namespace zepa::store
