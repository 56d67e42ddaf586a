// A thin owner of one SQLite connection and its prepared statements. Every failure throws
// std::runtime_error with SQLite's message.
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace zepa::auth {

class Statement {
 public:
  Statement(sqlite3* db, std::string_view sql);
  Statement& Bind(int index, std::string_view text);
  Statement& BindBlob(int index, std::string_view bytes);
  Statement& Bind(int index, int64_t value);
  bool Step();  // true while a row is available
  void Run();   // steps a statement that returns no rows
  std::string Text(int column) const;
  int64_t Int(int column) const;

 private:
  sqlite3* db_;
  std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> stmt_;
};

class Database {
 public:
  explicit Database(const std::string& path);  // WAL, foreign keys, busy time-out
  void Exec(const char* sql);
  Statement Prepare(std::string_view sql) { return Statement(db_.get(), sql); }
  int64_t LastInsertId() const { return sqlite3_last_insert_rowid(db_.get()); }

 private:
  std::unique_ptr<sqlite3, int (*)(sqlite3*)> db_;
};

// Commits at Commit(), rolls back when left without it.
class Transaction {
 public:
  explicit Transaction(Database& db) : db_(db) { db_.Exec("BEGIN IMMEDIATE"); }
  ~Transaction();
  void Commit();

 private:
  Database& db_;
  bool done_ = false;
};

}  // namespace zepa::auth
