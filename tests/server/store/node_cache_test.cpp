/*
 * Checks that a connection with NodeCaching on it still answers correctly after writes, kills,
 * rollbacks and another connection's commits. The tests read a node before changing it, so an
 * answer kept too long would fail the next expectation. Caching and Globals share one leased
 * connection.
 */
#include "server/store/node_cache.h"

#include <gtest/gtest.h>

#include "server/store/globals.h"
#include "server/store/transaction.h"
#include "tests/server/store/temp_dir.h"

namespace zepa::store {
namespace {

GlobalRef R(const char* text) {
  return ParseGlobalRef(text);
}

class NodeCacheTest : public ::testing::Test {
 protected:
  testing::TempDir dir_;
  Database db_{dir_.File("cache.db")};
  Database::Lease lease_ = db_.Acquire();
  Globals g_{*lease_};
  NodeCaching caching_{*lease_};
};

// Each answer is read once into the cache, then the store changes through the cached globals.
TEST_F(NodeCacheTest, WritesAndRemovalsChangeWhatItAnswers) {
  Transaction t(*lease_);
  EXPECT_EQ(g_.Data(R("^X(1)")), 0);
  EXPECT_EQ(g_.Get(R("^X(1,2)")), std::nullopt);
  // Writing a child must also change the remembered answer for its parent, whose Data goes from 0
  // to 10.
  g_.Set(R("^X(1,2)"), "b");
  EXPECT_EQ(g_.Data(R("^X(1)")), 10);
  EXPECT_EQ(g_.Get(R("^X(1,2)")), "b");
  g_.Set(R("^X(1)"), "a");
  EXPECT_EQ(g_.Data(R("^X(1)")), 11);
  g_.Kill(R("^X(1)"));
  EXPECT_EQ(g_.Get(R("^X(1,2)")), std::nullopt);
  EXPECT_EQ(g_.Data(R("^X(1)")), 0);
  t.Commit();
}

TEST_F(NodeCacheTest, ARolledBackSavepointIsForgotten) {
  Transaction outer(*lease_);
  g_.Set(R("^X(1)"), "kept");
  {
    // Leaving the scope without Commit undoes both inner writes, while the outer transaction stays
    // open and keeps "kept".
    Transaction inner(*lease_);
    g_.Set(R("^X(1)"), "undone");
    g_.Set(R("^X(2)"), "undone");
    EXPECT_EQ(g_.Get(R("^X(1)")), "undone");
  }
  EXPECT_EQ(g_.Get(R("^X(1)")), "kept");
  EXPECT_EQ(g_.Data(R("^X(2)")), 0);
  outer.Commit();
}

// Between two transactions another connection may write.
TEST_F(NodeCacheTest, ATransactionDoesNotSeeWhatTheLastOneRead) {
  {
    Transaction t(*lease_);
    g_.Set(R("^X(1)"), "old");
    EXPECT_EQ(g_.Get(R("^X(1)")), "old");
    EXPECT_EQ(g_.Data(R("^X(2)")), 0);
    t.Commit();
  }
  {
    // This second connection has its own Globals, so its writes do not pass through g_.
    auto other = db_.Acquire();
    Globals g(*other);
    Transaction t(*other);
    g.Set(R("^X(1)"), "new");
    g.Set(R("^X(2)"), "new");
    t.Commit();
  }
  Transaction t(*lease_);
  EXPECT_EQ(g_.Get(R("^X(1)")), "new");
  EXPECT_EQ(g_.Data(R("^X(2)")), 1);
  t.Commit();
}

}  // namespace
}  // namespace zepa::store
