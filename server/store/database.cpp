/*
 * Opens SQLite connections, lends them out from a pool and runs prepared statements on them. A
 * Lease carries a connection from Acquire back to Release, and a Statement carries a cached
 * sqlite3_stmt from Prepare back to the cache, both by their destructors. Statements point into
 * their connection and leases into their Database, so each must end before what it points to.
 * SQLite errors met while preparing, binding or stepping go through Connection::Fail and surface
 * as StoreError.
 */
#include "server/store/database.h"

#include <sqlite3.h>

#include "server/store/private_file.h"

namespace zepa::store {

namespace {

// WITHOUT ROWID stores the rows in primary key order, and blobs compare byte by byte, so a
// subtree's nodes lie next to each other. IF NOT EXISTS lets this run at every start.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS globals ("
    " name TEXT NOT NULL,"
    " key BLOB NOT NULL,"
    " value BLOB NOT NULL,"
    " PRIMARY KEY (name, key)) WITHOUT ROWID";

}  // namespace

// --- Statement

Statement::Statement(Connection& connection, sqlite3_stmt* stmt, bool* in_use)
    : connection_(&connection), stmt_(stmt), in_use_(in_use) {}

// The source is left with a null statement, which its destructor skips; otherwise both handles
// would give back the same statement.
Statement::Statement(Statement&& other) noexcept
    : connection_(other.connection_), stmt_(other.stmt_), in_use_(other.in_use_) {
  other.stmt_ = nullptr;
  other.in_use_ = nullptr;
}

Statement::~Statement() {
  if (!stmt_) return;
  if (in_use_) {
    // The reset ends the statement's hold on the database, and clearing the bindings keeps old
    // parameters from the next user. Its return code only repeats an error that Step has already
    // reported.
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
    *in_use_ = false;
  } else {
    sqlite3_finalize(stmt_);
  }
}

Statement& Statement::BindText(int index, std::string_view text) {
  // SQLITE_TRANSIENT makes SQLite copy the bytes, so the caller's text may go away before Step.
  // Parameter indexes start at 1.
  if (sqlite3_bind_text(stmt_, index, text.data(), static_cast<int>(text.size()),
                        SQLITE_TRANSIENT) != SQLITE_OK)
    connection_->Fail("bind");
  return *this;
}

Statement& Statement::BindBlob(int index, std::string_view bytes) {
  // A zero-length blob must still be a blob, not NULL: give SQLite a valid pointer.
  const char* data = bytes.empty() ? "" : bytes.data();
  if (sqlite3_bind_blob(stmt_, index, data, static_cast<int>(bytes.size()), SQLITE_TRANSIENT) !=
      SQLITE_OK)
    connection_->Fail("bind");
  return *this;
}

Statement& Statement::BindInt(int index, int64_t value) {
  if (sqlite3_bind_int64(stmt_, index, value) != SQLITE_OK) connection_->Fail("bind");
  return *this;
}

bool Statement::Step() {
  int rc = sqlite3_step(stmt_);
  if (rc == SQLITE_ROW) return true;
  if (rc == SQLITE_DONE) return false;
  connection_->Fail("step");
}

void Statement::Run() {
  while (Step()) {
  }
}

std::string_view Statement::Blob(int column) const {
  // The pointer is fetched before the length, because fetching the value may convert it and change
  // its size. NULL and a zero-length blob both come back as an empty view.
  const void* p = sqlite3_column_blob(stmt_, column);
  int n = sqlite3_column_bytes(stmt_, column);
  return p ? std::string_view(static_cast<const char*>(p), n) : std::string_view();
}

std::string_view Statement::Text(int column) const {
  const unsigned char* p = sqlite3_column_text(stmt_, column);
  int n = sqlite3_column_bytes(stmt_, column);
  return p ? std::string_view(reinterpret_cast<const char*>(p), n) : std::string_view();
}

int64_t Statement::Int(int column) const {
  return sqlite3_column_int64(stmt_, column);
}

// --- Connection

Connection::Connection(const std::string& path, int busy_timeout_ms, WriterQueue* writers,
                       Checkpointer* checkpoints)
    : writers_(writers), checkpoints_(checkpoints) {
  // NOMUTEX turns off SQLite's locking within a connection, so two threads must not use one at the
  // same time.
  int rc =
      sqlite3_open_v2(path.c_str(), &db_,
                      SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
  if (rc != SQLITE_OK) {
    // A failed open usually still yields a handle, which holds the message and must be closed; it
    // is null only when memory ran out.
    std::string why = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
    sqlite3_close(db_);
    throw StoreError("Cannot open the database " + path + ": " + why);
  }
  sqlite3_extended_result_codes(db_, 1);
  sqlite3_busy_timeout(db_, busy_timeout_ms);
  try {
    // The busy timeout is already set, as the switch to WAL may have to wait for a lock.
    Prepare("PRAGMA journal_mode=WAL").Run();
    Execute("PRAGMA synchronous=FULL");
    // The hook set by Watch replaces SQLite's automatic checkpoints; without a checkpointer those
    // stay in force.
    if (checkpoints_) checkpoints_->Watch(db_);
  } catch (...) {
    // The destructor does not run for a constructor that throws, so the handle is closed here.
    Close();
    throw;
  }
}

Connection::~Connection() {
  Close();
}

void Connection::Close() noexcept {
  for (auto& [sql, cached] : cache_) sqlite3_finalize(cached.stmt);
  cache_.clear();
  sqlite3_close_v2(db_);
}

void Connection::Fail(std::string_view what) const {
  int code = sqlite3_extended_errcode(db_);
  // The low byte is the primary code, so extended forms count as busy too: 517 & 0xFF is 5,
  // SQLITE_BUSY.
  if ((code & 0xFF) == SQLITE_BUSY) throw StoreError("The database is busy; try again");
  throw StoreError("Database error (" + std::string(what) + "): " + sqlite3_errmsg(db_));
}

Statement Connection::Prepare(std::string_view sql) {
  auto it = cache_.find(sql);
  if (it != cache_.end() && !it->second.in_use) {
    it->second.in_use = true;
    return Statement(*this, it->second.stmt, &it->second.in_use);
  }
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v2(db_, sql.data(), static_cast<int>(sql.size()), &stmt, nullptr) !=
      SQLITE_OK)
    Fail("prepare");
  // The same SQL is already running further up, and sharing its statement would disturb that
  // cursor. This copy has no cache mark, so its handle finalizes it.
  if (it != cache_.end()) return Statement(*this, stmt, nullptr);
  // References to unordered_map elements survive rehashing, so the handle may keep a pointer to
  // the mark while other statements are added.
  Cached& cached = cache_.emplace(std::string(sql), Cached{stmt, true}).first->second;
  return Statement(*this, stmt, &cached.in_use);
}

void Connection::Execute(std::string_view sql) {
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v2(db_, sql.data(), static_cast<int>(sql.size()), &stmt, nullptr) !=
      SQLITE_OK)
    Fail("prepare");
  // Bypasses the cache, so one-off SQL does not stay there. Only the first statement in the text
  // is compiled and run.
  Statement(*this, stmt, nullptr).Run();
}

int64_t Connection::TotalChanges() const {
  return sqlite3_total_changes64(db_);
}

// --- Database

Database::Database(std::string path, Options options)
    : path_(std::move(path)), options_(std::move(options)) {
  MakePrivate(path_);
  if (options_.wal_limit_bytes > 0)
    checkpoints_ = std::make_unique<Checkpointer>(
        path_, options_.wal_limit_bytes, writers_, options_.note ? options_.note : [](auto) {});
  // Opening one connection now makes a bad path or a failed schema throw from the constructor
  // rather than from the first Acquire.
  auto first =
      std::make_unique<Connection>(path_, options_.busy_timeout_ms, &writers_, checkpoints_.get());
  first->Execute(kSchema);
  idle_.push_back(std::move(first));
}

Database::Lease Database::Acquire() {
  {
    std::lock_guard lock(mutex_);
    if (!idle_.empty()) {
      // The connection returned last goes out first.
      auto c = std::move(idle_.back());
      idle_.pop_back();
      return Lease(*this, std::move(c));
    }
  }
  // Opened after the lock is released, so a slow open holds up no other thread. The number lent
  // out at once has no limit; only the idle ones are capped.
  return Lease(*this, std::make_unique<Connection>(path_, options_.busy_timeout_ms, &writers_,
                                                   checkpoints_.get()));
}

void Database::Release(std::unique_ptr<Connection> connection) {
  std::lock_guard lock(mutex_);
  // When the pool is full the connection is closed as the parameter goes out of scope: with the
  // default of 8, a ninth idle one is dropped.
  if (idle_.size() < options_.max_idle_connections) idle_.push_back(std::move(connection));
}

Database::Lease::Lease(Database& db, std::unique_ptr<Connection> connection)
    : db_(&db), connection_(std::move(connection)) {}

Database::Lease::Lease(Lease&& other) noexcept
    : db_(other.db_), connection_(std::move(other.connection_)) {}

Database::Lease::~Lease() {
  // A lease that was moved from holds no connection and returns nothing.
  if (connection_) db_->Release(std::move(connection_));
}

}  // namespace zepa::store
