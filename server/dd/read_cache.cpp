/*
 * Answers Get and Data from two maps that share one byte count, and asks the wrapped reader on a
 * miss. A node changed after it was read is still given with its old value until the maps are
 * emptied.
 */
#include "server/dd/read_cache.h"

namespace zepa::dd {

std::string ReadCache::Key(const store::GlobalRef& ref) {
  std::string key = ref.name;
  // The zero byte keeps the parts apart: without it the subscripts "1","2" and "12" would share a
  // key.
  for (const std::string& s : ref.subscripts) key += '\0' + s;
  return key;
}

void ReadCache::Hold(size_t bytes) {
  if (held_ + bytes > capacity_) {
    // Both maps go together because held_ counts them as one.
    values_.clear();
    data_.clear();
    held_ = 0;
  }
  held_ += bytes;
}

std::optional<std::string> ReadCache::Get(const store::GlobalRef& ref) {
  std::string key = Key(ref);
  auto it = values_.find(key);
  if (it != values_.end()) return it->second;
  std::optional<std::string> value = globals_.Get(ref);
  Hold(key.size() + (value ? value->size() : 0));
  // An absent node is remembered too, as nullopt.
  values_.emplace(std::move(key), value);
  return value;
}

int ReadCache::Data(const store::GlobalRef& ref) {
  std::string key = Key(ref);
  auto it = data_.find(key);
  if (it != data_.end()) return it->second;
  int data = globals_.Data(ref);
  Hold(key.size());
  data_.emplace(std::move(key), data);
  return data;
}

}  // namespace zepa::dd
