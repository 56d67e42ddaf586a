/*
 * Keeps the shared key in a private file and makes and compares request proofs with it.
 * WriteNewProxyKey creates the key from RandomHex, ReadProxyKey loads it, and RequestProof uses
 * the loaded text as the HMAC key. A receiver makes the proof again from the same parts and
 * compares the two with SameProof.
 */
#include "common/sso/proxy_key.h"

#include <fcntl.h>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>
#include <openssl/sha.h>
#include <sys/stat.h>
#include <unistd.h>

#include <stdexcept>

namespace zepa::sso {
namespace {

constexpr size_t kKeyBytes = 32;

std::string Hex(const unsigned char* data, size_t n) {
  static const char digits[] = "0123456789abcdef";
  std::string out;
  out.reserve(n * 2);
  for (size_t i = 0; i < n; ++i) {
    // High half first: 0xA7 becomes "a7".
    out += digits[data[i] >> 4];
    out += digits[data[i] & 15];
  }
  return out;
}

bool IsHex(std::string_view text) {
  for (char c : text)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'))) return false;
  return true;
}

}  // namespace

std::string ReadProxyKey(const std::string& path) {
  // O_NOFOLLOW makes the open fail when the path's last part is a symbolic link.
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) throw std::runtime_error("cannot open the proxy key " + path);
  struct stat st {};
  // Two bytes more than the digits leave room for a CR LF, and let a key with extra digits show up
  // as too long.
  std::string key(kKeyBytes * 2 + 2, '\0');
  ssize_t got = -1;
  // The mode is taken from the open descriptor, so it belongs to the very file that is read. When
  // the test fails got stays -1, and the error below covers this and a failed read.
  if (fstat(fd, &st) == 0 && (st.st_mode & 077) == 0) got = read(fd, key.data(), key.size());
  close(fd);
  if (got < 0)
    throw std::runtime_error("the proxy key " + path + " must be readable by its owner only");
  key.resize(size_t(got));
  while (!key.empty() && (key.back() == '\n' || key.back() == '\r')) key.pop_back();
  if (key.size() != kKeyBytes * 2 || !IsHex(key))
    throw std::runtime_error("the proxy key " + path + " is not 64 hexadecimal digits");
  return key;
}

void WriteNewProxyKey(const std::string& path) {
  // O_EXCL keeps an existing key from being overwritten, and the mode is set at creation, so there
  // is no moment when others could open the file.
  int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) throw std::runtime_error("cannot create the proxy key " + path);
  std::string key = RandomHex(kKeyBytes) + "\n";
  bool written = write(fd, key.data(), key.size()) == ssize_t(key.size());
  close(fd);
  if (!written) throw std::runtime_error("cannot write the proxy key " + path);
}

std::string RequestProof(std::string_view key, std::string_view account, std::string_view time,
                         std::string_view nonce) {
  // The parts cannot hold "|": accounts are user and host names, the others digits.
  std::string message = std::string(account) + "|" + std::string(time) + "|" + std::string(nonce);
  unsigned char mac[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  // The key goes in as its hexadecimal text, not as the 32 bytes it stands for, so both sides must
  // hold the digits in the same letter case.
  if (!HMAC(EVP_sha256(), key.data(), int(key.size()),
            reinterpret_cast<const unsigned char*>(message.data()), message.size(), mac, &length))
    throw std::runtime_error("the request proof could not be made");
  return Hex(mac, length);
}

bool SameProof(std::string_view a, std::string_view b) {
  // The sizes must match first, because CRYPTO_memcmp reads a.size() bytes from both.
  return a.size() == b.size() && CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

std::string RandomHex(size_t bytes) {
  std::string raw(bytes, '\0');
  if (RAND_bytes(reinterpret_cast<unsigned char*>(raw.data()), int(bytes)) != 1)
    throw std::runtime_error("no random bytes from the system");
  return Hex(reinterpret_cast<const unsigned char*>(raw.data()), bytes);
}

std::string Digest(std::string_view text) {
  // The 32 bytes may include zeros, so the result must be handled by its size and not as a C
  // string.
  std::string out(SHA256_DIGEST_LENGTH, '\0');
  SHA256(reinterpret_cast<const unsigned char*>(text.data()), text.size(),
         reinterpret_cast<unsigned char*>(out.data()));
  return out;
}

}  // namespace zepa::sso
