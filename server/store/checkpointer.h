// Keeps a database's write-ahead log in bounds. Every commit tells how large the log has grown;
// past a thousand pages the committing connection copies the log into the database file, as
// SQLite's own checkpoints do. A checkpoint that fails (the file cannot be written, a reader
// holds an old snapshot while the log grows on) is logged, and a thread of the checkpointer's
// own tries again every second until it has copied all of the log and truncated it. While the
// log is past its bound, filings are refused with the reason instead of piling up in it, and
// they are taken again once a checkpoint has truncated it.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

#include "server/store/writer_queue.h"

struct sqlite3;

namespace zepa::store {

class Connection;

class Checkpointer {
 public:
  using Note = std::function<void(std::string_view)>;

  // `writers` is the database's writer queue; `note` takes the log lines.
  Checkpointer(std::string path, int64_t limit_bytes, WriterQueue& writers, Note note);
  ~Checkpointer();
  Checkpointer(const Checkpointer&) = delete;
  Checkpointer& operator=(const Checkpointer&) = delete;

  // Makes the connection report its commits here.
  void Watch(sqlite3* db);
  // Why filings are refused now; empty when they are taken.
  std::string Refusal() const;

 private:
  static int Committed(void* self, sqlite3* db, const char* name, int pages);
  void Grown(int64_t bytes);
  void Work();
  // One attempt; true when the log was copied and truncated.
  bool Checkpoint(Connection& c);
  void Failed(const std::string& why);

  const std::string path_;
  const int64_t limit_bytes_;
  WriterQueue& writers_;
  const Note note_;
  std::atomic<int64_t> page_size_{4096};
  std::atomic<int64_t> bytes_{0};  // the log's size as of the last commit or checkpoint
  std::atomic<bool> over_{false};
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  bool due_ = false, stop_ = false;
  std::string failure_;  // the failure of the checkpoints since the last one that worked
  std::thread worker_;
};

}  // namespace zepa::store
