// One filing as one transaction: commit it, or it is rolled back when the guard goes away.
#pragma once

#include <optional>

#include "server/store/database.h"
#include "server/store/writer_queue.h"

namespace zepa::store {

class Transaction {
 public:
  // Waits for its turn in the connection's writer queue, then begins a write transaction at once
  // (BEGIN IMMEDIATE), so that reads made inside it cannot be overtaken by another writer.
  // Inside an open transaction it begins a savepoint instead, so helpers can guard their own
  // work and still be part of the caller's filing.
  explicit Transaction(Connection& connection);
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;
  // Rolls back unless Commit succeeded.
  ~Transaction();

  // Makes the work durable (or, for a savepoint, part of the enclosing transaction). Throws
  // StoreError when that fails, or when the work changed something while the database takes
  // no filings (its write-ahead log past its bound); the work is then rolled back.
  void Commit();

 private:
  Connection& connection_;
  int depth_;                              // 0 for the outer transaction
  int64_t changes_ = 0;                    // the connection's changes when it began
  std::optional<WriterQueue::Turn> turn_;  // the outer transaction's, until it ends
  bool done_ = false;
};

// Many reads as one read transaction: they see one state of the database, and the connection
// takes its shared lock once rather than once per read. It holds up no writer. Nothing may be
// filed while it lasts; inside a transaction it does nothing.
class ReadSnapshot {
 public:
  explicit ReadSnapshot(Connection& connection);
  ReadSnapshot(const ReadSnapshot&) = delete;
  ReadSnapshot& operator=(const ReadSnapshot&) = delete;
  ~ReadSnapshot();

 private:
  Connection& connection_;
  bool began_;
};

}  // namespace zepa::store
