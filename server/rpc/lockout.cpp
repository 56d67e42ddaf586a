#include "server/rpc/lockout.h"

namespace zepa::rpc {
namespace {
constexpr size_t kForgetAbove = 1024;  // addresses kept before old records are dropped
}

std::chrono::seconds SignOnLockout::LockedFor(const std::string& address, Clock::time_point now) {
  std::lock_guard lock(mutex_);
  auto it = records_.find(address);
  if (it == records_.end() || it->second.locked_until <= now) return std::chrono::seconds(0);
  return std::chrono::ceil<std::chrono::seconds>(it->second.locked_until - now);
}

bool SignOnLockout::Fail(const std::string& address, Clock::time_point now) {
  std::lock_guard lock(mutex_);
  if (records_.size() > kForgetAbove) Forget(now);
  Record& r = records_[address];
  while (!r.failures.empty() && r.failures.front() <= now - window_) r.failures.pop_front();
  r.failures.push_back(now);
  if (static_cast<int>(r.failures.size()) < tries_) return false;
  r.failures.clear();
  r.locked_until = now + window_;
  return true;
}

void SignOnLockout::Succeed(const std::string& address) {
  std::lock_guard lock(mutex_);
  records_.erase(address);
}

void SignOnLockout::Forget(Clock::time_point now) {
  std::erase_if(records_, [&](const auto& entry) {
    const Record& r = entry.second;
    return r.locked_until <= now && (r.failures.empty() || r.failures.back() <= now - window_);
  });
}

}  // namespace zepa::rpc
