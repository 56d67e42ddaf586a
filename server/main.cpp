// zepa-server: the reference server for the ZEPA client.
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "common/cipher.h"
#include "common/help_or_version.h"
#include "common/piece.h"
#include "common/sso/proxy_key.h"
#include "server/auth/global_user_store.h"
#include "server/dd/dictionary.h"
#include "server/dd/whole_file_indexes.h"
#include "server/net/listener.h"
#include "server/net/session.h"
#include "server/rpc/bulk_runs.h"
#include "server/rpc/patient_list_jobs.h"
#include "server/rpc/print_tasks.h"
#include "server/rpc/procedures.h"
#include "server/rpc/retention.h"
#include "server/rpc/sso_store.h"
#include "server/seed/held_locks.h"
#include "server/seed/seed.h"
#include "server/store/database.h"
#include "server/store/locks.h"

namespace {

constexpr const char* kUsage =
    "usage: zepa-server --db FILE [--port 9250] [--listen 127.0.0.1] [--seed demo|fixture|lists]\n"
    "                   [--seed-number 1]\n"
    "                   [--cipher-table FILE] [--log FILE]\n"
    "                   [--lockout-tries 5] [--lockout-window SECONDS]\n"
    "                   [--idle-limit 180] [--send-limit 60]\n"
    "                   [--max-sessions 1000] [--max-sessions-per-address 500]\n"
    "                   [--server-patch SD*5.3*ZEPA] [--client-versions 1.2.0.0[,...]]\n"
    "                   [--client-time-limit 45] [--job-capacity 256M]\n"
    "                   [--print-dir FOLDER]   (default: \"prints\" beside the database)\n"
    "                   [--print-queue-per-user 20] [--print-queue 500]\n"
    "                   [--keep-days 90] [--wal-limit 1024]   (MB)\n"
    "                   [--sso-proxies MACHINE[:PORT][,...] --sso-key FILE]\n"
    "                   [--sso-token-life 60] [--without-files NUMBER[,...]]\n"
    "       zepa-server --db FILE --first-user FAMILY,GIVEN\n"
    "       zepa-server --help | --version\n";

struct Options {
  std::string db;
  unsigned port = 9250;
  std::string listen = "127.0.0.1";
  std::string seed;
  std::string first_user;  // the administrator account to make, instead of serving
  uint64_t seed_number = 1;
  std::string cipher_table;
  std::string log;
  int lockout_tries = 5;
  int lockout_window_seconds = 600;
  // Bytes that all sessions' patient lists together may take in memory.
  size_t job_capacity = zepa::rpc::PatientListJobs::kCapacity;
  std::string print_dir;  // where the print devices' folders are
  zepa::rpc::PrintQueueLimits print_queue;
  int keep_days = 90;           // how long bulk runs, mail notices and printouts are kept
  int64_t wal_limit_mb = 1024;  // the write-ahead log's bound, past which filings are refused
  int send_limit_seconds = 60;
  // Upper limits as asked for. Serve works on a copy, whose session cap it may lower to fit the
  // descriptor limit.
  zepa::net::Admission admission;
  std::string sso_key;           // the file of the key the authentication proxies share
  zepa::rpc::Settings settings;  // the version check's part of it
};

std::vector<std::string> CommaList(std::string_view text) {
  std::vector<std::string> out;
  for (std::string& v : zepa::Pieces(text, ","))
    if (!v.empty()) out.push_back(std::move(v));
  return out;
}

// Reads a decimal number that has to fill the whole text and lie within min and max; `out` keeps
// its old value on failure. The caller picks bounds that fit the type of `out`, since the final
// cast checks nothing.
bool Number(std::string_view text, long long min, long long max, auto& out) {
  long long n = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
  // Overflow shows up in `ec`, and trailing characters in `end`: "60s" stops at the "s" and is
  // refused rather than read as 60.
  if (ec != std::errc() || end != text.data() + text.size() || n < min || n > max) return false;
  out = static_cast<std::remove_reference_t<decltype(out)>>(n);
  return true;
}

// A size in bytes, with K, M or G for kibi-, mebi- or gibibytes: from 1 K to 1024 G.
bool Bytes(std::string_view text, size_t& out) {
  size_t shift = 0;
  if (!text.empty())
    if (size_t at = std::string_view("KMG").find(text.back()); at != std::string_view::npos) {
      shift = 10 * (at + 1);
      text.remove_suffix(1);
    }
  long long n = 0;
  if (!Number(text, 1, (1LL << 40) >> shift, n) || (n << shift) < 1024) return false;
  out = static_cast<size_t>(n) << shift;
  return true;
}

// A later option overrides an earlier one. Returns an error text, empty when all is well.
std::string Parse(int argc, char** argv, Options& o) {
  auto text = [](std::string& field) {
    return [&field](std::string_view v) {
      field = v;
      return true;
    };
  };
  const std::map<std::string_view, std::function<bool(std::string_view)>> options = {
      {"--db", text(o.db)},
      {"--port", [&](std::string_view v) { return Number(v, 0, 65535, o.port); }},
      {"--listen", text(o.listen)},
      {"--seed",
       [&](std::string_view v) {
         o.seed = v;
         return zepa::seed::IsSeedName(v);
       }},
      {"--first-user", text(o.first_user)},
      {"--seed-number", [&](std::string_view v) { return Number(v, 0, 1LL << 62, o.seed_number); }},
      {"--cipher-table", text(o.cipher_table)},
      {"--log", text(o.log)},
      {"--print-dir", text(o.print_dir)},
      {"--print-queue-per-user",
       [&](std::string_view v) { return Number(v, 1, 100000, o.print_queue.per_user); }},
      {"--print-queue",
       [&](std::string_view v) { return Number(v, 1, 1000000, o.print_queue.in_all); }},
      {"--keep-days", [&](std::string_view v) { return Number(v, 1, 36500, o.keep_days); }},
      {"--wal-limit", [&](std::string_view v) { return Number(v, 1, 1 << 20, o.wal_limit_mb); }},
      {"--lockout-tries",
       [&](std::string_view v) { return Number(v, 1, 1000000, o.lockout_tries); }},
      {"--lockout-window",
       [&](std::string_view v) { return Number(v, 1, 100000000, o.lockout_window_seconds); }},
      {"--server-patch", text(o.settings.server_patch)},
      {"--client-versions",
       [&](std::string_view v) {
         o.settings.client_versions = CommaList(v);
         return !o.settings.client_versions.empty();
       }},
      {"--job-capacity", [&](std::string_view v) { return Bytes(v, o.job_capacity); }},
      {"--idle-limit",
       [&](std::string_view v) { return Number(v, 1, 86400, o.settings.broker_timeout_seconds); }},
      {"--send-limit",
       [&](std::string_view v) { return Number(v, 1, 86400, o.send_limit_seconds); }},
      {"--max-sessions",
       [&](std::string_view v) { return Number(v, 1, 100000, o.admission.sessions); }},
      {"--max-sessions-per-address",
       [&](std::string_view v) { return Number(v, 1, 100000, o.admission.per_address); }},
      {"--sso-proxies",
       [&](std::string_view v) {
         o.settings.sso_proxies = CommaList(v);
         return !o.settings.sso_proxies.empty();
       }},
      {"--sso-key", text(o.sso_key)},
      {"--sso-token-life",
       [&](std::string_view v) {
         int seconds = 0;
         if (!Number(v, 0, 86400, seconds)) return false;
         o.settings.sso_token_life = std::chrono::seconds(seconds);
         return true;
       }},
      // Serves the dictionary without these files, as an older server would.
      {"--without-files",
       [&](std::string_view v) { return zepa::dd::LeaveOutFiles(CommaList(v)); }},
      {"--client-time-limit",
       [&](std::string_view v) {
         return Number(v, 1, 86400, o.settings.client_time_limit_seconds);
       }},
  };
  for (int i = 1; i < argc; ++i) {
    std::string name = argv[i];
    auto option = options.find(name);
    if (option == options.end()) return "unknown option " + name;
    if (i + 1 >= argc) return name + " needs a value";
    std::string_view value = argv[++i];
    if (value.empty() || !option->second(value))
      return "bad value for " + name + ": " + std::string(value);
  }
  if (o.db.empty()) return "--db is required";
  if (!o.first_user.empty() && !o.seed.empty()) return "--first-user and --seed exclude each other";
  if (o.print_dir.empty())
    o.print_dir = (std::filesystem::path(o.db).parent_path() / "prints").string();
  if (o.settings.sso_proxies.empty() != o.sso_key.empty())
    return "--sso-proxies and --sso-key go together";
  return {};
}

// Sessions hold a socket each and up to a few database descriptors while they call: the cap on
// sessions is kept within what the descriptor limit, raised as far as it may be, allows.
size_t SessionsTheDescriptorsAllow(zepa::net::Log& log) {
  constexpr rlim_t kPerSession = 4, kReserve = 64;
  rlimit limit{};
  // When the limit cannot be read, the cap falls to a single session.
  if (getrlimit(RLIMIT_NOFILE, &limit) != 0) return 1;
  // A process may raise its soft limit up to the hard one without privileges. If that fails,
  // `limit` keeps the old figures and the cap is worked out from them.
  if (limit.rlim_cur < limit.rlim_max) {
    rlimit raised{limit.rlim_max, limit.rlim_max};
    if (setrlimit(RLIMIT_NOFILE, &raised) == 0) limit = raised;
  }
  // SIZE_MAX leaves the configured cap as it is when the caller takes the smaller of the two.
  if (limit.rlim_cur == RLIM_INFINITY) return SIZE_MAX;
  // rlim_t is unsigned, so a limit below the reserve would wrap to a huge number in the
  // subtraction below. Up to 68 descriptors the answer is one session.
  if (limit.rlim_cur <= kReserve + kPerSession) return 1;
  // With a limit of 1024 this is (1024 - 64) / 4 = 240 sessions.
  size_t allowed = static_cast<size_t>((limit.rlim_cur - kReserve) / kPerSession);
  log.Line("descriptor limit " + std::to_string(limit.rlim_cur) + " allows " +
           std::to_string(allowed) + " sessions");
  return allowed;
}

// The zeroed buffer is offered one byte short, so the name stays terminated even if gethostname
// cuts it off without a terminator. A failure or an empty name gives "localhost".
std::string HostName() {
  char name[256] = {};
  if (gethostname(name, sizeof name - 1) != 0 || !*name) return "localhost";
  return name;
}

// Makes the first account of a database that has none and prints its codes, once.
int AddFirstUser(const Options& o) {
  // Waits up to five seconds for a database that another process has locked. An exception from
  // here on is reported by main with exit status 2.
  zepa::store::Database db(o.db, {.busy_timeout_ms = 5000});
  zepa::seed::SeededUser u = zepa::seed::AddFirstAdministrator(db, o.first_user);
  std::cout << "user " << u.name << " access: " << u.access << " verify: " << u.verify << std::endl;
  return 0;
}

int Serve(const Options& o, const sigset_t& stop_signals) {
  auto log =
      o.log.empty() ? std::make_unique<zepa::net::Log>() : std::make_unique<zepa::net::Log>(o.log);
  std::optional<zepa::CipherTable> from_file;
  if (!o.cipher_table.empty()) from_file = zepa::CipherTable::FromFile(o.cipher_table);
  const zepa::CipherTable& cipher = from_file ? *from_file : zepa::CipherTable::Active();

  // Every session keeps connections of its own; the pool keeps them open between calls rather
  // than opening one per call.
  zepa::store::Database db(o.db, {.busy_timeout_ms = 5000,
                                  .max_idle_connections = 512,
                                  .wal_limit_bytes = o.wal_limit_mb << 20,
                                  .note = [&log](std::string_view line) { log->Line(line); }});
  zepa::store::LockTable locks;
  zepa::auth::GlobalUserStore users(db);
  zepa::net::Admission admission = o.admission;
  admission.sessions = std::min(admission.sessions, SessionsTheDescriptorsAllow(*log));
  zepa::net::Listener listener(o.listen, o.port, *log, admission);
  // Indexes newer than the database are built before anything files into it (on a new
  // database there is nothing to build, and the seed files through the indexes).
  for (const std::string& index : zepa::dd::BuildMissingIndexes(db, zepa::dd::StandardDictionary()))
    log->Line("built index " + index);
  // Seeded only after the port is bound: codes that could not be printed would be lost.
  std::vector<zepa::seed::SeededUser> seeded;
  if (!o.seed.empty() && users.Empty()) {
    zepa::seed::SeedResult result = zepa::seed::Seed(db, o.seed, o.seed_number);
    seeded = std::move(result.users);
    log->Line("seeded " + o.seed + " " + std::to_string(o.seed_number) + ": " + result.figures);
  }
  // Records the seed keeps locked, as if another user were editing them.
  auto held = zepa::seed::HoldNotedLocks(db, locks);
  for (const auto& u : seeded)
    std::cout << "user " << u.name << " access: " << u.access << " verify: " << u.verify << "\n";
  std::cout << "listening on " << o.listen << ":" << listener.port() << std::endl;
  log->Line("listening on " + o.listen + ":" + std::to_string(listener.port()));

  zepa::rpc::Dispatcher dispatcher;
  for (auto table : zepa::rpc::ServedProcedures()) dispatcher.Add(table);
  zepa::rpc::PatientListJobs patient_lists(o.job_capacity);
  zepa::rpc::SignOnLockout lockout(o.lockout_tries, std::chrono::seconds(o.lockout_window_seconds));
  zepa::rpc::PrintTasks print_tasks(db, *log, o.print_dir, o.print_queue);
  zepa::rpc::BulkRuns bulk_runs(db, locks, *log);
  zepa::rpc::Retention retention(db, *log, o.print_dir, std::chrono::days(o.keep_days));
  zepa::rpc::Services services{users, cipher,        lockout,    *log,         db,
                               locks, patient_lists, o.settings, &print_tasks, &bulk_runs};
  if (!o.sso_key.empty()) {
    services.settings.sso_key = zepa::sso::ReadProxyKey(o.sso_key);
    zepa::rpc::sso::CreateTables(*db.Acquire());
  }
  services.settings.server_name = HostName();
  services.settings.port = listener.port();
  zepa::net::SessionSetup setup{dispatcher,
                                services,
                                *log,
                                listener.stop_fd(),
                                {std::chrono::seconds(o.settings.broker_timeout_seconds),
                                 std::chrono::seconds(o.send_limit_seconds)}};

  std::thread signals([&] {
    // SIGHUP reopens the log (after it was rotated); the others stop the server.
    int sig = 0;
    while (sigwait(&stop_signals, &sig) == 0 && sig == SIGHUP) log->Reopen();
    log->Line("stopping on signal " + std::to_string(sig));
    listener.Stop();
  });
  listener.Run([&](zepa::net::Fd c, int id) { zepa::net::RunSession(std::move(c), id, setup); });
  signals.join();
  log->Line("stopped");
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (auto answered = zepa::AnswerHelpOrVersion(argc, argv, "zepa-server", kUsage))
    return *answered;
  // The stop signals and SIGHUP are taken by one thread with sigwait; every other thread has
  // them blocked.
  sigset_t stop_signals;
  sigemptyset(&stop_signals);
  sigaddset(&stop_signals, SIGINT);
  sigaddset(&stop_signals, SIGTERM);
  sigaddset(&stop_signals, SIGHUP);
  pthread_sigmask(SIG_BLOCK, &stop_signals, nullptr);
  signal(SIGPIPE, SIG_IGN);
  // SQLite's memory statistics take one process-wide mutex on every allocation, which
  // serialises the sessions' threads; the server does not read them.
  sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);

  Options options;
  if (std::string error = Parse(argc, argv, options); !error.empty()) {
    std::cerr << "zepa-server: " << error << "\n" << kUsage;
    return 1;
  }
  try {
    return options.first_user.empty() ? Serve(options, stop_signals) : AddFirstUser(options);
  } catch (const std::exception& e) {
    std::cerr << "zepa-server: " << e.what() << "\n";
    return 2;
  }
}
