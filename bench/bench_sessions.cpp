// Many sessions at once against zepa-server on loopback: 200 signed-on sessions, each calling
// "XWB IM HERE" and a page of "DDR LISTER" in turn for 20 seconds, with a "DDR FILER" edit every
// tenth round, so that about one call in twenty is a filing. The baseline, in the same
// run, is one session alone doing the same; the last line is the scale, the aggregate rate of
// the 200 sessions over the lone session's rate (what concurrency buys on this machine).
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <latch>
#include <memory>
#include <thread>
#include <vector>

#include "tests/server/app/app_session.h"

namespace {

using Clock = std::chrono::steady_clock;
using zepa::test::AppSession;
using zepa::test::Literal;
using zepa::test::Named;

constexpr int kSessions = 200;
constexpr auto kRun = std::chrono::seconds(20);
constexpr auto kBaselineRun = std::chrono::seconds(5);

struct Tally {
  long calls = 0;
  long errors = 0;
  long rounds = 0;
};

// An edit of a team assignment, which needs no key: RESTRICT CONSULTS of ADAMS's [1].
bool File(AppSession& s, long round) {
  zepa::wire::Param lines{
      zepa::wire::Kind::List, "", {{"1", "404.42^.1^1,^" + std::to_string(round % 2)}}};
  std::vector<std::string> filed =
      s.Lines("DDR FILER", {Literal("EDIT"), std::move(lines), Literal("")});
  return filed.size() == 1 && filed.front() == "[Data]";
}

// One call of each kind; an answer that is not the expected one counts as an error.
void Exchange(AppSession& s, Tally& t) {
  try {
    if (s.First("XWB IM HERE") != "1") ++t.errors;
    std::vector<std::string> page = s.Lines("DDR LISTER", {Named({{"FILE", "404.51"},
                                                                  {"FIELDS", ".01;"},
                                                                  {"FLAGS", "P"},
                                                                  {"MAX", "20"},
                                                                  {"OPTIONS", ""}})});
    if (page.size() < 3 || page.front() != "[BEGIN_diDATA]") ++t.errors;
    t.calls += 2;
    if (++t.rounds % 10 == 0) {
      if (!File(s, t.rounds)) ++t.errors;
      ++t.calls;
    }
  } catch (const std::exception&) {
    ++t.errors;
  }
}

Tally RunFor(AppSession& s, Clock::time_point until) {
  Tally t;
  while (Clock::now() < until) Exchange(s, t);
  return t;
}

}  // namespace

int main() {
  zepa::test::ServerProcess server({"--log", "/dev/null"});

  AppSession lone(server, "ZEPA,CLERK");
  auto start = Clock::now();
  Tally baseline = RunFor(lone, start + kBaselineRun);
  double baseline_rate =
      baseline.calls / std::chrono::duration<double>(Clock::now() - start).count();

  std::vector<Tally> tallies(kSessions);
  std::atomic<int> failed_sign_ons{0};
  std::latch signed_on(kSessions), go(1);
  Clock::time_point until;
  std::vector<std::thread> threads;
  for (int i = 0; i < kSessions; ++i)
    threads.emplace_back([&, i] {
      std::unique_ptr<AppSession> s;
      try {
        s = std::make_unique<AppSession>(server, i % 2 ? "ZEPA,CLERK" : "ZEPA,ADMIN");
      } catch (const std::exception&) {
        ++failed_sign_ons;
      }
      signed_on.count_down();
      go.wait();
      if (s) tallies[i] = RunFor(*s, until);
    });
  // Every session is signed on before the clock starts.
  signed_on.wait();
  auto run_start = Clock::now();
  until = run_start + kRun;
  go.count_down();
  for (std::thread& t : threads) t.join();
  double seconds = std::chrono::duration<double>(Clock::now() - run_start).count();

  long calls = 0, errors = failed_sign_ons;
  for (const Tally& t : tallies) {
    calls += t.calls;
    errors += t.errors;
  }
  std::vector<long> per_session;
  for (const Tally& t : tallies) per_session.push_back(t.calls);
  std::sort(per_session.begin(), per_session.end());
  double aggregate = calls / seconds;
  std::printf("lone session (baseline): %.0f calls/s\n", baseline_rate);
  std::printf("%d sessions for %.1f s: %.0f calls/s in all\n", kSessions, seconds, aggregate);
  std::printf("one session: %.0f calls/s (slowest %.0f, fastest %.0f)\n",
              per_session[kSessions / 2] / seconds, per_session.front() / seconds,
              per_session.back() / seconds);
  std::printf("errors: %ld\n", errors + baseline.errors);
  std::printf("scale: %.2f\n", aggregate / baseline_rate);
  return errors + baseline.errors == 0 ? 0 : 1;
}
