// The cost of one lister page against the size of the file it is taken from: a 20-entry page
// of file 200 with a partial name and a screen, from a file of 200,000 entries against the same
// page from a file of 2,000. Both databases hold entries named alike, so the partial name
// selects the same 100 entries in each and the screen lets every other one through. The pages
// run in interleaved rounds; the last line is the median of the rounds' ratios (large over
// small).
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "common/wire.h"
#include "server/dd/ddr.h"
#include "server/store/database.h"
#include "server/store/globals.h"
#include "server/store/transaction.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kPagesPerRound = 200;
constexpr int kRounds = 15;

std::string Q(const char* name) {
  return std::string("\"") + name + "\"";
}

// A database whose file 200 holds `count` people: "SMITH,PERSON 000000" onwards, every other
// one with the title "CLERK".
struct People {
  People(const std::string& path, int count) : db(path), lease(db.Acquire()), globals(*lease) {
    zepa::store::Transaction t(*lease);
    zepa::store::GlobalRef root = zepa::store::ParseGlobalRoot("^QZ(200,");
    char name[32];
    for (int i = 1; i <= count; ++i) {
      std::snprintf(name, sizeof name, "SMITH,PERSON %06d", i - 1);
      std::string ien = std::to_string(i);
      globals.Set(root.Child(ien).Child("0"),
                  std::string(name) + "^SP^^^^^^^" + (i % 2 ? "CLERK" : "NURSE"));
      globals.Set(root.Child("B").Child(name).Child(ien), "");
    }
    t.Commit();
  }
  zepa::store::Database db;
  zepa::store::Database::Lease lease;
  zepa::store::Globals globals;
};

double PageSeconds(zepa::dd::DdContext& ctx, const zepa::wire::Param& request, int pages) {
  auto start = Clock::now();
  for (int i = 0; i < pages; ++i) {
    zepa::dd::Lines page = zepa::dd::Lister(ctx, request);
    if (page.size() != 2 + 2 + 20) {
      std::fprintf(stderr, "unexpected page of %zu lines\n", page.size());
      std::exit(1);
    }
  }
  return std::chrono::duration<double>(Clock::now() - start).count() / pages;
}

}  // namespace

int main() {
  char tmpl[] = "/tmp/zepa-bench-lister-XXXXXX";
  std::string dir = mkdtemp(tmpl);
  auto small = std::make_unique<People>(dir + "/small.db", 2000);
  auto large = std::make_unique<People>(dir + "/large.db", 200000);
  zepa::wire::Param request{.kind = zepa::wire::Kind::List,
                            .value = ".DDR",
                            .list = {{Q("FILE"), "200"},
                                     {Q("FIELDS"), ".01;8;"},
                                     {Q("FLAGS"), "P"},
                                     {Q("MAX"), "20"},
                                     {Q("PART"), "SMITH,PERSON 0010"},
                                     {Q("SCREEN"), "IF $P(^(0),U,9)=\"CLERK\""},
                                     {Q("OPTIONS"), std::string(1, zepa::wire::kEmptyListValue)}}};
  auto context = [](People& p) {
    return zepa::dd::DdContext{.connection = *p.lease, .caller = {}, .today = {}};
  };
  zepa::dd::DdContext small_ctx = context(*small), large_ctx = context(*large);
  PageSeconds(small_ctx, request, 20);  // warm both caches
  PageSeconds(large_ctx, request, 20);
  std::vector<double> ratios, small_times, large_times;
  for (int round = 0; round < kRounds; ++round) {
    double s = PageSeconds(small_ctx, request, kPagesPerRound);
    double l = PageSeconds(large_ctx, request, kPagesPerRound);
    small_times.push_back(s);
    large_times.push_back(l);
    ratios.push_back(l / s);
  }
  auto median = [](std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
  };
  std::printf("lister page, 2,000 entries:   %.1f us\n", median(small_times) * 1e6);
  std::printf("lister page, 200,000 entries: %.1f us\n", median(large_times) * 1e6);
  small.reset();
  large.reset();
  std::filesystem::remove_all(dir);
  std::printf("ratio: %.2f\n", median(ratios));
  return 0;
}
