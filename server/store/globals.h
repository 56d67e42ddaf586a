// M globals kept in the table `globals` (name, key, value), one row per node that has a value.
// Keys are the collation encoding of the subscripts, so every operation here is one indexed
// range scan: a node's subtree is the key range [key, SubtreeEnd(key)). On a connection that
// keeps a node cache (NodeCaching), Get and Data inside a transaction answer from it what the
// transaction read or wrote before.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "server/store/database.h"
#include "server/store/global_reader.h"

namespace zepa::store {

struct GlobalNode {
  GlobalRef ref;
  std::string value;
};

// The globals as seen through one connection. Writes made inside a Transaction on that
// connection become visible to others when it commits.
class Globals final : public GlobalReader {
 public:
  explicit Globals(Connection& connection) : connection_(connection) {}

  std::optional<std::string> Get(const GlobalRef& ref) override;
  int Data(const GlobalRef& ref) override;
  std::string Order(const GlobalRef& ref, int direction) override;
  // One statement for every few siblings, where $ORDER takes one for each.
  void Siblings(const GlobalRef& ref, int direction,
                const std::function<bool(const std::string&)>& visit) override;

  // The first node with a value after `after` in collation order that lies in the subtree of
  // `within` (which `after` must be in or equal to), or nothing ($QUERY inside a subtree).
  std::optional<GlobalNode> NextNode(const GlobalRef& after, const GlobalRef& within);

  // Calls visit(subscripts, value) for every node with a value in the subtree of `within`
  // (itself included), in collation order, until it returns false: one statement for the whole
  // walk, where $ORDER takes one per step. The visit may read other nodes meanwhile.
  void Walk(const GlobalRef& within,
            const std::function<bool(const std::vector<std::string>& subscripts,
                                     std::string_view value)>& visit);

  // The number of distinct subscripts directly below `ref`.
  int64_t CountChildren(const GlobalRef& ref);

  // Sets the node's value. Throws GlobalRefError for an empty subscript or a bad name.
  void Set(const GlobalRef& ref, std::string_view value);

  // Removes the node and its whole subtree.
  void Kill(const GlobalRef& ref);

 private:
  // The keys $ORDER from `ref` looks between, exclusive, and the key of the level's parent.
  struct Range {
    std::string parent, low, high;
  };
  static Range OrderRange(const GlobalRef& ref, int direction);

  Connection& connection_;
};

}  // namespace zepa::store
