/*
 * Turns sign-on codes into the digests and hashes that are compared at sign-on, and supplies the
 * random bytes that serve as salts. Both kinds of code pass through the same capitalisation before
 * hashing, so "abc1" and "ABC1" give equal results. Results are raw bytes held in strings and can
 * contain zero bytes, so they are bound as blobs.
 */
#include "server/auth/codes.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <openssl/sha.h>

#include <stdexcept>

namespace zepa::auth {

std::string Capitals(std::string_view code) {
  std::string out(code);
  // Only the bytes a to z change, whatever the locale. Stored digests and hashes depend on this
  // exact mapping.
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return out;
}

std::string AccessCodeDigest(std::string_view access) {
  std::string code = Capitals(access);
  std::string out(SHA256_DIGEST_LENGTH, '\0');
  SHA256(reinterpret_cast<const unsigned char*>(code.data()), code.size(),
         reinterpret_cast<unsigned char*>(out.data()));
  return out;
}

std::string VerifyCodeHash(std::string_view verify, std::string_view salt, int iterations) {
  std::string code = Capitals(verify);
  std::string out(32, '\0');
  if (PKCS5_PBKDF2_HMAC(code.data(), static_cast<int>(code.size()),
                        reinterpret_cast<const unsigned char*>(salt.data()),
                        static_cast<int>(salt.size()), iterations, EVP_sha256(),
                        static_cast<int>(out.size()),
                        reinterpret_cast<unsigned char*>(out.data())) != 1)
    throw std::runtime_error("PBKDF2 failed");
  return out;
}

std::string RandomBytes(size_t n) {
  std::string out(n, '\0');
  if (RAND_bytes(reinterpret_cast<unsigned char*>(out.data()), static_cast<int>(n)) != 1)
    throw std::runtime_error("no random bytes available");
  return out;
}

bool ConstantTimeEqual(std::string_view a, std::string_view b) {
  // The lengths must match first, because CRYPTO_memcmp reads a.size() bytes from both sides.
  return a.size() == b.size() && CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

}  // namespace zepa::auth
