#include "server/store/transaction.h"

#include <string>

namespace zepa::store {

namespace {

std::string SavepointName(int depth) {
  return "filing" + std::to_string(depth);
}

}  // namespace

Transaction::Transaction(Connection& connection)
    : connection_(connection), depth_(connection.transaction_depth_) {
  if (depth_ == 0) {
    if (connection_.writers_) turn_.emplace(*connection_.writers_);
    connection_.Prepare("BEGIN IMMEDIATE").Run();
    changes_ = connection_.TotalChanges();
  } else {
    connection_.Prepare("SAVEPOINT " + SavepointName(depth_)).Run();
  }
  ++connection_.transaction_depth_;
}

Transaction::~Transaction() {
  if (done_) return;
  --connection_.transaction_depth_;
  connection_.ForgetNodes();
  try {
    if (depth_ == 0) {
      connection_.Prepare("ROLLBACK").Run();
    } else {
      std::string name = SavepointName(depth_);
      connection_.Prepare("ROLLBACK TO " + name).Run();
      connection_.Prepare("RELEASE " + name).Run();
    }
  } catch (const StoreError&) {
    // A failed commit may have ended the transaction already; nothing is left to undo.
  }
}

void Transaction::Commit() {
  if (depth_ == 0 && connection_.checkpoints_ && connection_.TotalChanges() != changes_)
    if (std::string why = connection_.checkpoints_->Refusal(); !why.empty()) throw StoreError(why);
  if (depth_ == 0) connection_.ForgetNodes();  // others may write once it ends
  if (depth_ == 0)
    connection_.Prepare("COMMIT").Run();
  else
    connection_.Prepare("RELEASE " + SavepointName(depth_)).Run();
  done_ = true;
  --connection_.transaction_depth_;
  turn_.reset();
}

ReadSnapshot::ReadSnapshot(Connection& connection)
    : connection_(connection), began_(connection.transaction_depth_ == 0) {
  if (!began_) return;
  connection_.Prepare("BEGIN").Run();
  ++connection_.transaction_depth_;
}

ReadSnapshot::~ReadSnapshot() {
  if (!began_) return;
  --connection_.transaction_depth_;
  // Nothing was written, so a rollback ends it as well as a commit would.
  try {
    connection_.Prepare("ROLLBACK").Run();
  } catch (const StoreError&) {
    // The transaction has ended already.
  }
}

}  // namespace zepa::store
