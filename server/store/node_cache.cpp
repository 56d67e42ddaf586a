/*
 * Remembers, per global, node values and $DATA answers in two sorted maps, and attaches itself to
 * a connection for the lifetime of a NodeCaching. Whatever adds an entry first passes through
 * Hold, which empties the whole cache when the byte count would exceed the capacity.
 */
#include "server/store/node_cache.h"

#include "server/store/database.h"

namespace zepa::store {

const std::optional<std::string>* NodeCache::Value(std::string_view name,
                                                   std::string_view key) const {
  auto g = globals_.find(name);
  if (g == globals_.end()) return nullptr;
  auto it = g->second.values.find(key);
  return it == g->second.values.end() ? nullptr : &it->second;
}

const int* NodeCache::Data(std::string_view name, std::string_view key) const {
  auto g = globals_.find(name);
  if (g == globals_.end()) return nullptr;
  auto it = g->second.data.find(key);
  return it == g->second.data.end() ? nullptr : &it->second;
}

NodeCache::Global& NodeCache::Of(std::string_view name) {
  auto g = globals_.find(name);
  if (g == globals_.end()) g = globals_.emplace(std::string(name), Global()).first;
  return g->second;
}

// Must run before Of, since Forget destroys the Global that a reference from Of points to. The
// count only grows until Forget: overwriting a 10-byte value with another adds the key and 10
// bytes again.
void NodeCache::Hold(size_t bytes) {
  if (held_ + bytes > kCapacity) Forget();
  held_ += bytes;
}

void NodeCache::KeepValue(std::string_view name, std::string_view key,
                          std::optional<std::string> value) {
  Hold(key.size() + (value ? value->size() : 0));
  Of(name).values.insert_or_assign(std::string(key), std::move(value));
}

void NodeCache::KeepData(std::string_view name, std::string_view key, int data) {
  Hold(key.size());
  Of(name).data.insert_or_assign(std::string(key), data);
}

void NodeCache::Wrote(std::string_view name, std::string_view key, std::string_view value) {
  Hold(key.size() + value.size());
  Global& g = Of(name);
  // A new node changes $DATA of each of its ancestors: the global's answers are dropped.
  g.data.clear();
  auto it = g.values.find(key);
  if (it == g.values.end())
    g.values.emplace(std::string(key), std::string(value));
  else
    it->second = std::string(value);
}

// Removed values become unknown rather than known absent, so the next read asks the store. The
// $DATA answers of the whole global go, because an ancestor may have lost its last descendant.
void NodeCache::Removed(std::string_view name, std::string_view key, std::string_view end) {
  auto found = globals_.find(name);
  if (found == globals_.end()) return;
  Global& g = found->second;
  g.data.clear();
  g.values.erase(g.values.lower_bound(key), g.values.lower_bound(end));
}

void NodeCache::Forget() {
  globals_.clear();
  held_ = 0;
}

NodeCaching::NodeCaching(Connection& connection) : connection_(connection) {
  connection_.node_cache_ = &cache_;
}

NodeCaching::~NodeCaching() {
  connection_.node_cache_ = nullptr;
}

}  // namespace zepa::store
