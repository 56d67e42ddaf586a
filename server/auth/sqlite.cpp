/*
 * Wraps SQLite's C calls so that handles are released by their owners and error codes become
 * exceptions. A Database opens and configures the connection, Statements prepared from it are
 * bound and stepped, and a Transaction brackets changes. Statements must be gone before their
 * Database, since sqlite3_close refuses to close a connection that still has some.
 */
#include "server/auth/sqlite.h"

#include <stdexcept>

namespace zepa::auth {
namespace {

[[noreturn]] void Fail(sqlite3* db, std::string_view what) {
  // sqlite3_errmsg describes the latest failure on the connection, so this must run before any
  // other call on it.
  throw std::runtime_error(std::string(what) + ": " + sqlite3_errmsg(db));
}

sqlite3* Open(const std::string& path) {
  sqlite3* db = nullptr;
  // NOMUTEX turns off SQLite's own locking of the connection, so two threads must not use it at
  // the same time.
  int rc = sqlite3_open_v2(
      path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
  if (rc != SQLITE_OK) {
    // A failed open usually still yields a handle. Its message is copied before the handle is
    // closed; closing a null handle does nothing.
    std::string why = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    sqlite3_close(db);
    throw std::runtime_error("cannot open database " + path + ": " + why);
  }
  return db;
}

}  // namespace

Statement::Statement(sqlite3* db, std::string_view sql)
    : db_(db), stmt_(nullptr, sqlite3_finalize) {
  sqlite3_stmt* s = nullptr;
  // Only the first statement in `sql` is compiled; text after it is ignored.
  if (sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &s, nullptr) != SQLITE_OK)
    Fail(db, "prepare");
  stmt_.reset(s);
}

Statement& Statement::Bind(int index, std::string_view text) {
  // SQLITE_TRANSIENT makes SQLite copy the bytes, so the caller's buffer may go away before the
  // statement runs. Indexes start at 1.
  if (sqlite3_bind_text(stmt_.get(), index, text.data(), static_cast<int>(text.size()),
                        SQLITE_TRANSIENT) != SQLITE_OK)
    Fail(db_, "bind");
  return *this;
}

Statement& Statement::BindBlob(int index, std::string_view bytes) {
  if (sqlite3_bind_blob(stmt_.get(), index, bytes.data(), static_cast<int>(bytes.size()),
                        SQLITE_TRANSIENT) != SQLITE_OK)
    Fail(db_, "bind");
  return *this;
}

Statement& Statement::Bind(int index, int64_t value) {
  if (sqlite3_bind_int64(stmt_.get(), index, value) != SQLITE_OK) Fail(db_, "bind");
  return *this;
}

bool Statement::Step() {
  int rc = sqlite3_step(stmt_.get());
  if (rc == SQLITE_ROW) return true;
  if (rc == SQLITE_DONE) return false;
  Fail(db_, "step");
}

void Statement::Run() {
  while (Step()) {
  }
}

std::string Statement::Text(int column) const {
  const void* p = sqlite3_column_blob(stmt_.get(), column);
  int n = sqlite3_column_bytes(stmt_.get(), column);
  // Using the byte count keeps embedded zero bytes. NULL and an empty value both come back as an
  // empty string.
  return p ? std::string(static_cast<const char*>(p), static_cast<size_t>(n)) : std::string();
}

int64_t Statement::Int(int column) const {
  return sqlite3_column_int64(stmt_.get(), column);
}

Database::Database(const std::string& path) : db_(Open(path), sqlite3_close) {
  sqlite3_busy_timeout(db_.get(), 5000);
  Exec("PRAGMA journal_mode=WAL");
  // Accounts change rarely; a changed verify code must not be lost to a crash.
  Exec("PRAGMA synchronous=FULL");
  Exec("PRAGMA foreign_keys=ON");
}

void Database::Exec(const char* sql) {
  char* err = nullptr;
  if (sqlite3_exec(db_.get(), sql, nullptr, nullptr, &err) != SQLITE_OK) {
    std::string why = err ? err : "unknown error";
    sqlite3_free(err);
    throw std::runtime_error(std::string("database: ") + why);
  }
}

Transaction::~Transaction() {
  if (!done_) {
    try {
      db_.Exec("ROLLBACK");
    } catch (const std::runtime_error&) {
      // Nothing more can be done while unwinding; SQLite rolls back on its own then.
    }
  }
}

void Transaction::Commit() {
  db_.Exec("COMMIT");
  // Reached only if COMMIT succeeded; after a failed one the destructor still rolls back.
  done_ = true;
}

}  // namespace zepa::auth
