#include "server/dd/read_cache.h"

namespace zepa::dd {

std::string ReadCache::Key(const store::GlobalRef& ref) {
  std::string key = ref.name;
  for (const std::string& s : ref.subscripts) key += '\0' + s;
  return key;
}

std::optional<std::string> ReadCache::Get(const store::GlobalRef& ref) {
  std::string key = Key(ref);
  auto it = values_.find(key);
  if (it == values_.end()) it = values_.emplace(std::move(key), globals_.Get(ref)).first;
  return it->second;
}

int ReadCache::Data(const store::GlobalRef& ref) {
  std::string key = Key(ref);
  auto it = data_.find(key);
  if (it == data_.end()) it = data_.emplace(std::move(key), globals_.Data(ref)).first;
  return it->second;
}

}  // namespace zepa::dd
