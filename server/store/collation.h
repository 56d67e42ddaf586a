// Byte keys for subscript lists that sort, as plain byte strings, in M collation: the empty
// subscript, then canonic numbers in numeric order, then every other text in byte order.
//
// Each subscript is encoded on its own and no encoding is a prefix of another, so a node's key
// is a prefix of the keys of all its descendants, and a subtree is one key range:
// [key, SubtreeEnd(key)).
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace zepa::store {

// Raised when a stored key cannot be decoded.
class KeyError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Appends the encoding of one subscript to `key`.
void AppendSubscriptKey(std::string& key, std::string_view subscript);

// The key of a subscript list (empty for a global's root node).
std::string EncodeKey(const std::vector<std::string>& subscripts);

// The subscripts of a key, at most `limit` of them from the first.
std::vector<std::string> DecodeKey(std::string_view key, size_t limit = SIZE_MAX);

// The smallest key above every key that starts with `key`.
std::string SubtreeEnd(std::string_view key);

}  // namespace zepa::store
