#include "server/store/checkpointer.h"

#include <sqlite3.h>

#include "server/store/database.h"

namespace zepa::store {
namespace {

constexpr int kCheckpointPages = 1000;
// A log this long that a checkpoint could not copy whole is held by a reader, not merely busy.
constexpr int kStuckPages = 4 * kCheckpointPages;
constexpr auto kRetry = std::chrono::seconds(1);
constexpr int64_t kFrameHeader = 24, kLogHeader = 32;

std::string Megabytes(int64_t bytes) {
  return std::to_string((bytes + (1 << 19)) >> 20) + " MB";
}

std::string Uncopied(int copied, int log) {
  return "a reader holds an older state; " + std::to_string(copied) + " of " + std::to_string(log) +
         " pages copied";
}

}  // namespace

Checkpointer::Checkpointer(std::string path, int64_t limit_bytes, WriterQueue& writers, Note note)
    : path_(std::move(path)), limit_bytes_(limit_bytes), writers_(writers), note_(std::move(note)) {
  worker_ = std::thread([this] { Work(); });
}

Checkpointer::~Checkpointer() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  wake_.notify_all();
  worker_.join();
}

void Checkpointer::Watch(sqlite3* db) {
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v2(db, "PRAGMA page_size", -1, &stmt, nullptr) == SQLITE_OK &&
      sqlite3_step(stmt) == SQLITE_ROW)
    page_size_ = sqlite3_column_int64(stmt, 0);
  sqlite3_finalize(stmt);
  sqlite3_wal_hook(db, &Checkpointer::Committed, this);
}

// As SQLite's own checkpoints do, the connection that committed copies the log into the
// database once it holds a thousand pages; the next writer then starts the log from its
// beginning again. What it cannot copy for an error, or for a reader that holds an old state
// while the log keeps growing, is left to the worker, which retries and truncates the log.
int Checkpointer::Committed(void* self, sqlite3* db, const char* name, int pages) {
  auto* c = static_cast<Checkpointer*>(self);
  c->Grown(kLogHeader + pages * (c->page_size_ + kFrameHeader));
  bool stuck = c->over_;
  if (pages >= kCheckpointPages) {
    int log = 0, copied = 0;
    int rc = sqlite3_wal_checkpoint_v2(db, name, SQLITE_CHECKPOINT_PASSIVE, &log, &copied);
    if (rc != SQLITE_OK && (rc & 0xFF) != SQLITE_BUSY) {
      c->Failed(sqlite3_errmsg(db));
      stuck = true;
    } else if (rc == SQLITE_OK && copied < log && pages >= kStuckPages) {
      c->Failed(Uncopied(copied, log));
      stuck = true;
    }
  }
  if (stuck) {
    std::lock_guard lock(c->mutex_);
    c->due_ = true;
    c->wake_.notify_all();
  }
  return SQLITE_OK;
}

void Checkpointer::Grown(int64_t bytes) {
  bytes_ = bytes;
  bool over = bytes > limit_bytes_;
  if (over && !over_.exchange(true)) {
    std::lock_guard lock(mutex_);
    note_("refusing filings: the write-ahead log of " + path_ + " holds " + Megabytes(bytes) +
          ", past its bound of " + Megabytes(limit_bytes_) +
          (failure_.empty() ? std::string() : "; the checkpoint fails: " + failure_));
  }
}

std::string Checkpointer::Refusal() const {
  if (!over_) return {};
  std::lock_guard lock(mutex_);
  return "The database takes no filings now: its write-ahead log has grown past " +
         Megabytes(limit_bytes_) + " and cannot be copied into the database" +
         (failure_.empty() ? std::string() : " (" + failure_ + ")") + ". Try again later.";
}

void Checkpointer::Failed(const std::string& why) {
  std::lock_guard lock(mutex_);
  if (failure_.empty())
    note_("checkpoint of " + path_ + " failed: " + why + "; the write-ahead log holds " +
          Megabytes(bytes_));
  failure_ = why;
}

bool Checkpointer::Checkpoint(Connection& c) {
  int log = 0, copied = 0;
  if (int rc =
          sqlite3_wal_checkpoint_v2(c.handle(), nullptr, SQLITE_CHECKPOINT_PASSIVE, &log, &copied);
      rc != SQLITE_OK) {
    Failed(sqlite3_errmsg(c.handle()));
    return false;
  }
  if (copied < log) {
    Failed(Uncopied(copied, log));
    return false;
  }
  // Truncated with the writers held off, so only a reader can keep it from happening.
  WriterQueue::Turn turn(writers_);
  if (sqlite3_wal_checkpoint_v2(c.handle(), nullptr, SQLITE_CHECKPOINT_TRUNCATE, &log, &copied) !=
      SQLITE_OK) {
    Failed(std::string("the log cannot be truncated: ") + sqlite3_errmsg(c.handle()));
    return false;
  }
  bytes_ = 0;
  over_ = false;
  std::lock_guard lock(mutex_);
  if (!failure_.empty()) note_("checkpoints of " + path_ + " work again; the log is truncated");
  failure_.clear();
  return true;
}

void Checkpointer::Work() {
  std::unique_ptr<Connection> c;
  std::unique_lock lock(mutex_);
  while (!stop_) {
    bool failing = !failure_.empty();
    if (!due_ && !failing) {
      wake_.wait(lock);
      continue;
    }
    if (failing && !due_) {
      wake_.wait_for(lock, kRetry);
      if (stop_) break;
    }
    due_ = false;
    lock.unlock();
    try {
      // Its commits are none, so it needs no watch of its own. It may wait a moment to open;
      // a checkpoint never waits (busy: it is tried again later), so it holds up no writer.
      if (!c) {
        c = std::make_unique<Connection>(path_, 1000);
        sqlite3_busy_timeout(c->handle(), 0);
      }
      Checkpoint(*c);
    } catch (const StoreError& e) {
      c.reset();
      Failed(e.what());
    }
    lock.lock();
  }
}

}  // namespace zepa::store
