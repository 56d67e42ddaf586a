// The memory check made at start and before a large window opens.
#pragma once

#include <QString>

#include <cstdint>
#include <optional>
#include <stdexcept>

namespace zepa::mainwin {

// Raised when the memory check fails; the exception handler gives it its own boxes.
class EInsufficientMemory : public std::runtime_error {
 public:
  explicit EInsufficientMemory(const QString& message)
      : std::runtime_error(message.toStdString()) {}
};

struct MemoryStatus {
  std::uint64_t totalPhysical = 0;  // bytes
  // The process's address-space limit and how much of it is in use; no limit: nothing.
  std::optional<std::uint64_t> totalVirtual;
  std::uint64_t usedVirtual = 0;
};

// Physical memory from the system, the address-space limit (RLIMIT_AS) and the process's size.
MemoryStatus QueryMemoryStatus();

// True when the machine has more than 4,095,999 bytes of physical memory and at least 40 per cent
// of the address space is still available. An unlimited address space is plenty.
bool EnoughMemory(const MemoryStatus& status);
bool EnoughMemory();

}  // namespace zepa::mainwin
