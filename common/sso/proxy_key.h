// The secret an authentication proxy shares with the servers that accept its requests, and the
// proof of a request made with it.
//
// The key file holds 64 hexadecimal digits (32 random bytes). It must be readable by its owner
// only: a key file that the group or others can read is refused.
#pragma once

#include <string>
#include <string_view>

namespace zepa::sso {

// Reads the key; throws std::runtime_error naming the file when it is missing, readable by
// others or not 64 hexadecimal digits.
std::string ReadProxyKey(const std::string& path);
// Writes a new random key to a file that must not exist yet, readable by its owner only.
void WriteNewProxyKey(const std::string& path);

// The proof of a proxy request: HMAC-SHA-256 of the request's parts, in hexadecimal.
std::string RequestProof(std::string_view key, std::string_view account, std::string_view time,
                         std::string_view nonce);
// Compares two proofs in a time that does not depend on where they differ.
bool SameProof(std::string_view a, std::string_view b);

// `bytes` random bytes from the system's generator, in hexadecimal.
std::string RandomHex(size_t bytes);
// SHA-256 of the text, raw bytes: how tokens are kept, never the tokens themselves.
std::string Digest(std::string_view text);

}  // namespace zepa::sso
