// Hashing and comparison of sign-on codes. Codes are compared in capitals, so every function
// that takes a code capitalises it first.
#pragma once

#include <string>
#include <string_view>

namespace zepa::auth {

inline constexpr size_t kSaltBytes = 16;
inline constexpr int kVerifyHashIterations = 120000;

std::string Capitals(std::string_view code);

// Raw SHA-256 of the capitalised access code: the key by which an account is found.
std::string AccessCodeDigest(std::string_view access);

// Raw PBKDF2-HMAC-SHA256 (32 bytes) of the capitalised verify code.
std::string VerifyCodeHash(std::string_view verify, std::string_view salt, int iterations);

// Cryptographically random bytes; throws std::runtime_error when none can be had.
std::string RandomBytes(size_t n);

bool ConstantTimeEqual(std::string_view a, std::string_view b);

}  // namespace zepa::auth
