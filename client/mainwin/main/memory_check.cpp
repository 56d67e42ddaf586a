#include "client/mainwin/main/memory_check.h"

#include <sys/resource.h>
#include <sys/sysinfo.h>
#include <unistd.h>

#include <fstream>

namespace zepa::mainwin {
namespace {

// The process's virtual size: the first number of /proc/self/statm, in pages.
std::uint64_t VirtualSize() {
  std::ifstream statm("/proc/self/statm");
  std::uint64_t pages = 0;
  statm >> pages;
  return pages * std::uint64_t(sysconf(_SC_PAGESIZE));
}

}  // namespace

MemoryStatus QueryMemoryStatus() {
  MemoryStatus status;
  struct sysinfo info {};
  if (sysinfo(&info) == 0) status.totalPhysical = std::uint64_t(info.totalram) * info.mem_unit;
  struct rlimit limit {};
  if (getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY)
    status.totalVirtual = std::uint64_t(limit.rlim_cur);
  status.usedVirtual = VirtualSize();
  return status;
}

bool EnoughMemory(const MemoryStatus& status) {
  if (status.totalPhysical <= 4095999) return false;
  if (!status.totalVirtual) return true;
  const std::uint64_t total = *status.totalVirtual;
  const std::uint64_t available = status.usedVirtual < total ? total - status.usedVirtual : 0;
  return static_cast<long double>(available) >= 0.4L * static_cast<long double>(total);
}

bool EnoughMemory() {
  return EnoughMemory(QueryMemoryStatus());
}

}  // namespace zepa::mainwin
