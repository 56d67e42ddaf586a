// The server's SQLite database: a pool of connections to one file, each with a cache of
// prepared statements. Every connection runs in WAL mode with synchronous=FULL, so a commit
// that returned is on disk and survives a crash of the process or of the machine; the cost is
// one fsync per filing, small beside a user's typing. The connections of a Database take their
// write transactions in turn through its writer queue, so a filing waits for the one in hand
// however long they take; the busy timeout only covers other processes on the same file.
//
// Threads: a connection is used by one thread at a time. A session thread takes one from the
// pool with Acquire() for as long as it works and gives it back by dropping the lease; any
// Transaction on it must end first.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "server/store/checkpointer.h"
#include "server/store/node_cache.h"
#include "server/store/writer_queue.h"

struct sqlite3;
struct sqlite3_stmt;

namespace zepa::store {

// Raised for every failure of the database; `what()` carries SQLite's reason.
class StoreError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class Connection;

// A prepared statement taken from a connection's cache. Parameters are bound, never spliced
// into the text. When the handle goes away the statement is reset and returned to the cache.
class Statement {
 public:
  Statement(Statement&& other) noexcept;
  Statement& operator=(Statement&&) = delete;
  ~Statement();

  Statement& BindText(int index, std::string_view text);
  Statement& BindBlob(int index, std::string_view bytes);
  Statement& BindInt(int index, int64_t value);

  bool Step();  // true when a row is available
  void Run();   // steps until the statement is done

  // Column values of the current row, valid until the next Step.
  std::string_view Blob(int column) const;
  std::string_view Text(int column) const;
  int64_t Int(int column) const;

 private:
  friend class Connection;
  Statement(Connection& connection, sqlite3_stmt* stmt, bool* in_use);

  Connection* connection_;
  sqlite3_stmt* stmt_;
  bool* in_use_;  // the cache's mark, or null for a statement this handle owns
};

class Connection {
 public:
  // `writers`, when given, is the queue its write transactions wait in, and `checkpoints` what
  // keeps the write-ahead log in bounds; both must outlive the connection.
  Connection(const std::string& path, int busy_timeout_ms, WriterQueue* writers = nullptr,
             Checkpointer* checkpoints = nullptr);
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;
  ~Connection();

  // The cached statement for `sql`; a private copy when the cached one is in use.
  Statement Prepare(std::string_view sql);
  // Runs a statement that takes no parameters and returns no rows (schema changes).
  void Execute(std::string_view sql);

  // Rows changed through this connection since it opened.
  int64_t TotalChanges() const;
  [[noreturn]] void Fail(std::string_view what) const;
  sqlite3* handle() const { return db_; }
  // The node cache kept on the connection (NodeCaching), inside a transaction only: between
  // transactions other connections may change what it holds.
  NodeCache* node_cache() const { return transaction_depth_ > 0 ? node_cache_ : nullptr; }

 private:
  friend class Transaction;
  friend class ReadSnapshot;
  friend class NodeCaching;
  // What the transaction read and wrote no longer holds (it ended, or part of it was undone).
  void ForgetNodes() {
    if (node_cache_) node_cache_->Forget();
  }
  void Close() noexcept;

  struct Cached {
    sqlite3_stmt* stmt = nullptr;
    bool in_use = false;
  };
  // Looked up by the SQL text as given, without copying it: a filing prepares dozens of
  // statements per patient.
  struct TextHash {
    using is_transparent = void;
    size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
  };

  sqlite3* db_ = nullptr;
  WriterQueue* writers_;
  Checkpointer* checkpoints_;
  std::unordered_map<std::string, Cached, TextHash, std::equal_to<>> cache_;
  int transaction_depth_ = 0;
  NodeCache* node_cache_ = nullptr;
};

class Database {
 public:
  struct Options {
    int busy_timeout_ms = 5000;
    size_t max_idle_connections = 8;
    // The write-ahead log's bound, past which filings are refused; 0: SQLite's own checkpoints
    // and no bound. `note` takes what the checkpoints log.
    int64_t wal_limit_bytes = 0;
    Checkpointer::Note note = nullptr;
  };

  // A connection borrowed from the pool; returned when the lease goes away.
  class Lease {
   public:
    Lease(Lease&& other) noexcept;
    Lease& operator=(Lease&&) = delete;
    ~Lease();
    Connection& operator*() const { return *connection_; }
    Connection* operator->() const { return connection_.get(); }

   private:
    friend class Database;
    Lease(Database& db, std::unique_ptr<Connection> connection);
    Database* db_;
    std::unique_ptr<Connection> connection_;
  };

  // Opens (creating when missing) the database file and its tables.
  explicit Database(std::string path) : Database(std::move(path), Options()) {}
  Database(std::string path, Options options);
  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;

  Lease Acquire();
  const std::string& path() const { return path_; }

 private:
  void Release(std::unique_ptr<Connection> connection);

  std::string path_;
  Options options_;
  WriterQueue writers_;
  std::unique_ptr<Checkpointer> checkpoints_;
  std::mutex mutex_;
  std::vector<std::unique_ptr<Connection>> idle_;
};

}  // namespace zepa::store
