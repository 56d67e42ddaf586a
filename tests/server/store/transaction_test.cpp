/*
 * Checks Transaction as a scope guard: what was written under it stays if Commit was called and is
 * undone if the guard goes without it. The tests cover one guard, guards nested on one connection,
 * a reader on a second connection, and two writers competing for the same file.
 */
#include "server/store/transaction.h"

#include <gtest/gtest.h>

#include "server/store/globals.h"
#include "tests/server/store/temp_dir.h"

namespace zepa::store {
namespace {

GlobalRef R(const char* text) {
  return ParseGlobalRef(text);
}

class TransactionTest : public ::testing::Test {
 protected:
  testing::TempDir dir_;
  Database db_{dir_.File("tx.db")};
};

TEST_F(TransactionTest, AFilingIsAllOrNothing) {
  auto c = db_.Acquire();
  Globals g(*c);
  {
    Transaction t(*c);
    g.Set(R("^T(1)"), "kept");
    t.Commit();
  }
  try {
    Transaction t(*c);
    g.Set(R("^T(2)"), "lost");
    g.Kill(R("^T(1)"));
    // The throw destroys the guard before the catch block runs, so both the Set and the Kill are
    // undone and ^T(1) is back.
    throw std::runtime_error("filing failed half way");
  } catch (const std::runtime_error&) {
  }
  EXPECT_EQ(g.Get(R("^T(1)")), "kept");
  EXPECT_EQ(g.Data(R("^T(2)")), 0);
}

TEST_F(TransactionTest, NestedGuardsAreSavepoints) {
  auto c = db_.Acquire();
  Globals g(*c);
  {
    Transaction outer(*c);
    g.Set(R("^T(1)"), "outer");
    {
      Transaction inner(*c);
      g.Set(R("^T(2)"), "inner rolled back");
    }
    {
      Transaction inner(*c);
      g.Set(R("^T(3)"), "inner committed");
      inner.Commit();
    }
    outer.Commit();
  }
  EXPECT_EQ(g.Get(R("^T(1)")), "outer");
  EXPECT_EQ(g.Data(R("^T(2)")), 0);
  EXPECT_EQ(g.Get(R("^T(3)")), "inner committed");
  {
    Transaction outer(*c);
    Transaction inner(*c);
    g.Set(R("^T(4)"), "gone with the outer");
    // An inner Commit only passes its changes to the outer guard; that one ends uncommitted, so
    // ^T(4) is lost.
    inner.Commit();
  }
  EXPECT_EQ(g.Data(R("^T(4)")), 0);
}

TEST_F(TransactionTest, OthersSeeAFilingOnlyWhenCommitted) {
  auto writer = db_.Acquire();
  auto reader = db_.Acquire();
  Globals w(*writer);
  Globals r(*reader);
  Transaction t(*writer);
  w.Set(R("^T(9)"), "pending");
  // The reader is neither blocked by the open filing nor shown its pending node.
  EXPECT_EQ(r.Data(R("^T(9)")), 0);
  t.Commit();
  EXPECT_EQ(r.Get(R("^T(9)")), "pending");
}

TEST_F(TransactionTest, ASecondWriterWaitsAndThenGivesUp) {
  // A second Database on the same file, so that its own short busy timeout decides how long the
  // blocked writer waits.
  Database quick(dir_.File("tx.db"), Database::Options{.busy_timeout_ms = 50});
  auto first = db_.Acquire();
  auto second = quick.Acquire();
  Transaction holding(*first);
  // `holding` has written nothing yet, so the write lock is taken when a guard is built, and it is
  // the constructor that throws.
  EXPECT_THROW({ Transaction blocked(*second); }, StoreError);
}

}  // namespace
}  // namespace zepa::store
