// The cost of filing many team assignments at once. On the lists site of 10,000 patients:
// (a) "Select All" through the broker: one "SC FILE ALL PAT TM ASGN" call files every patient
//     of a clinic to a team, timed until its answer, which comes once the server has filed them
//     all; once for the 1,000 patients of the small clinic and once for the 10,000 of the
//     large one;
// (b) the same 10,000 assignments filed one "DDR FILER" call at a time through the broker, as
//     the single assignment editor files one.
// (c) the floor: a plain SQLite program doing what a filing of one patient must do at least,
//     7 upserts and 12 point reads per patient into a table like the server's (WAL,
//     synchronous=FULL, a savepoint per patient, a commit per 500), for 10,000 patients; run
//     before, between and after (a), its median taken.
// Prints all three, the client's peak memory, `scale:` (the time of (a) for 10,000 over the time
// for 1,000; linear is 10), `floor:` (a) per patient over (c) per patient, and last `ratio:`
// (a) / (b).
#include <sqlite3.h>
#include <sys/resource.h>

#include <QApplication>
#include <QDate>
#include <QTemporaryDir>

#include <cstdio>
#include <stdexcept>
#include <string>

#include "bench/entry_ien.h"
#include "bench/timing.h"
#include "client/broker/broker.h"
#include "client/datadict/filer.h"
#include "client/datadict/finder.h"
#include "client/session/fm_dates.h"
#include "client/session/list_calls.h"
#include "server/store/collation.h"
#include "tests/support/qt/recording_shell.h"
#include "tests/support/qt/server_fixture.h"
#include "tests/support/server_process.h"

namespace {

using zepa::bench::EntryIen;
using zepa::bench::Timed;
constexpr int kPatients = 10000;
constexpr int kSmall = 1000;  // the patients of ZZ LIST SMALL CLINIC

// "Select All" of a clinic's patients to a team; the processed count must be `expected`.
double SelectAll(const QString& team, const QString& clinic, const QString& today, int expected) {
  QStringList answer;
  double seconds = Timed([&] {
    answer = zepa::session::CallWithList("SC FILE ALL PAT TM ASGN", {{"TEAM", team},
                                                                     {"DATE", today},
                                                                     {"SOURCE", "CLN^" + clinic},
                                                                     {"BEGIN", today},
                                                                     {"END", today},
                                                                     {"TYPE", "99"},
                                                                     {"RESTRICT", "0"}});
  });
  if (answer.value(0) != "1" || answer.value(1).section(QLatin1Char('^'), 0, 0).toInt() != expected)
    throw std::runtime_error("Select All answered " + answer.join(" / ").toStdString());
  return seconds;
}

// The floor of filing `patients` patients, in seconds, on a new database in `dir`.
double Floor(const QString& dir, int patients) {
  std::string path = (dir + "/floor.db").toStdString();
  std::remove(path.c_str());
  sqlite3* db = nullptr;
  if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) throw std::runtime_error("floor: no database");
  auto exec = [&](const char* sql) {
    if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
      throw std::runtime_error(std::string("floor: ") + sqlite3_errmsg(db));
  };
  auto prepare = [&](const char* sql) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK)
      throw std::runtime_error(std::string("floor: ") + sqlite3_errmsg(db));
    return st;
  };
  exec("PRAGMA journal_mode=WAL");
  exec("PRAGMA synchronous=FULL");
  exec(
      "CREATE TABLE globals (name TEXT NOT NULL, key BLOB NOT NULL, value BLOB NOT NULL,"
      " PRIMARY KEY (name, key)) WITHOUT ROWID");
  sqlite3_stmt* get = prepare("SELECT value FROM globals WHERE name = ?1 AND key = ?2");
  sqlite3_stmt* set = prepare(
      "INSERT INTO globals (name, key, value) VALUES (?1, ?2, ?3) "
      "ON CONFLICT (name, key) DO UPDATE SET value = excluded.value");
  auto key = [](std::vector<std::string> subscripts) { return zepa::store::EncodeKey(subscripts); };
  auto write = [&](const char* name, const std::string& k, const std::string& value) {
    sqlite3_bind_text(set, 1, name, -1, SQLITE_STATIC);
    sqlite3_bind_blob(set, 2, k.data(), int(k.size()), SQLITE_STATIC);
    sqlite3_bind_blob(set, 3, value.data(), int(value.size()), SQLITE_STATIC);
    if (sqlite3_step(set) != SQLITE_DONE) throw std::runtime_error("floor: upsert failed");
    sqlite3_reset(set);
  };
  auto read = [&](const char* name, const std::string& k) {
    sqlite3_bind_text(get, 1, name, -1, SQLITE_STATIC);
    sqlite3_bind_blob(get, 2, k.data(), int(k.size()), SQLITE_STATIC);
    bool found = sqlite3_step(get) == SQLITE_ROW;
    sqlite3_reset(get);
    return found;
  };
  // The site the filings read: the patients, the team and its position.
  exec("BEGIN");
  for (int p = 1; p <= patients; ++p)
    write("DPT", key({std::to_string(p), "0"}), "LISTPATIENT,A" + std::to_string(p) + "^F");
  write("SCTM", key({"404.51", "1", "0"}), "ZZ BULK TEAM^555-0198^1^1^1");
  exec("COMMIT");
  sqlite3_stmt* savepoint = prepare("SAVEPOINT patient");
  sqlite3_stmt* release = prepare("RELEASE patient");
  auto run = [](sqlite3_stmt* st) {
    if (sqlite3_step(st) != SQLITE_DONE) throw std::runtime_error("floor: savepoint failed");
    sqlite3_reset(st);
  };
  // What every patient's filing reads of the team, the file and the run.
  const std::vector<std::pair<const char*, std::string>> constant = {
      {"SCTM", key({"404.51", "1", "0"})},    {"SCTM", key({"404.51", "1", "PC"})},
      {"SCTM", key({"404.51", "1", "ZEPA"})}, {"SCPT", key({"404.42", "0"})},
      {"SCTM", key({"404.58", "B", "1"})},    {"SCTM", key({"404.51", "1", "1"})},
      {"ZEPA", key({"BULK RUN", "1", "A"})}};
  double seconds = Timed([&] {
    exec("BEGIN");
    for (int p = 1; p <= patients; ++p) {
      std::string dfn = std::to_string(p), ien = std::to_string(p);
      run(savepoint);
      // The team, the file and the run; the patient and the patient's assignments.
      for (const auto& [name, k] : constant) read(name, k);
      read("DPT", key({dfn, "0"}));
      read("SCPT", key({"404.42", "B", dfn}));
      read("SCPT", key({"404.42", ien, "0"}));
      read("SCPT", key({"404.42", "ATMPT", "1", dfn}));
      read("ZEPA", key({"BULK RUN", "1", "R", dfn}));
      // The entry, the file's header, three index nodes, the run's result and its figures.
      write("SCPT", key({"404.42", ien, "0"}), dfn + "^3270104^1^^^^^99^^0^1^3270104.1");
      write("SCPT", key({"404.42", "0"}), "PATIENT TEAM ASSIGNMENT^404.42^" + ien + "^" + ien);
      write("SCPT", key({"404.42", "B", dfn, ien}), "");
      write("SCPT", key({"404.42", "ATMPT", "1", dfn, ien}), "");
      write("SCPT", key({"404.42", "APTTM", dfn, "1", ien}), "");
      write("ZEPA", key({"BULK RUN", "1", "R", dfn}), "FILED^" + ien);
      write("ZEPA", key({"BULK RUN", "1", "0"}), "1^SC FILE ALL PAT TM ASGN^QUEUED^^" + dfn);
      run(release);
      if (p % 500 == 0) exec("COMMIT; BEGIN");
    }
    exec("COMMIT");
  });
  sqlite3_finalize(savepoint);
  sqlite3_finalize(release);
  sqlite3_finalize(get);
  sqlite3_finalize(set);
  sqlite3_close(db);
  return seconds;
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QTemporaryDir settings;
  qputenv("ZEPA_SETTINGS_DIR", settings.path().toUtf8());
  try {
    zepa::test::ServerProcess server(
        {"--seed", "lists", "--seed-number", std::to_string(kPatients), "--log", "/dev/null"},
        std::chrono::seconds(600));
    // Started again, so that the seed's journal is folded into the database before the timing.
    server.Restart();
    TRPCBroker broker;
    broker.setServer("127.0.0.1");
    broker.setListenerPort(server.port());
    zepa::test::SignOnToApplication(broker, server.user("ZEPA,ADMIN"));
    broker.setTimeLimit(600);
    zepa::test::RecordingShell shell(broker);
    const QString today = zepa::session::DateToFM(QDate::currentDate());

    QTemporaryDir floorDir;
    std::vector<double> floors{Floor(floorDir.path(), kPatients)};
    double small = SelectAll(EntryIen(broker, "404.51", "ZZ BULK SMALL TEAM"),
                             EntryIen(broker, "44", "ZZ LIST SMALL CLINIC"), today, kSmall);
    floors.push_back(Floor(floorDir.path(), kPatients));
    double large = SelectAll(EntryIen(broker, "404.51", "ZZ BULK LARGE TEAM"),
                             EntryIen(broker, "44", "ZZ LIST CLINIC"), today, kPatients);
    floors.push_back(Floor(floorDir.path(), kPatients));
    const double floor = zepa::bench::Median(floors);

    const QString single = EntryIen(broker, "404.51", "ZZ BULK SINGLE TEAM");
    const int first = EntryIen(broker, "2", "LISTPATIENT,A00001").toInt();  // the rest follow it
    TFMFiler filer;
    filer.setRPCBroker(&broker);
    double one_by_one = Timed([&] {
      for (int n = 0; n < kPatients; ++n) {
        filer.Clear();
        filer.AddFDA("404.42", "+1,", ".01", QString::number(first + n));
        filer.AddFDA("404.42", "+1,", ".02", today);
        filer.AddFDA("404.42", "+1,", ".03", single);
        filer.AddFDA("404.42", "+1,", ".08", "99");
        filer.AddFDA("404.42", "+1,", ".1", "0");
        if (!filer.Update() || filer.NewIEN("+1,").isEmpty())
          throw std::runtime_error("DDR FILER refused patient " + std::to_string(n + 1));
      }
    });

    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    auto line = [](const std::string& what, double ms) {
      std::printf("%-44s %10.1f ms\n", what.c_str(), ms);
    };
    line("(a) Select All of " + std::to_string(kSmall) + " patients:", small * 1e3);
    line("(a) Select All of " + std::to_string(kPatients) + " patients:", large * 1e3);
    line("(b) " + std::to_string(kPatients) + " DDR FILER calls:", one_by_one * 1e3);
    line("(c) the floor for " + std::to_string(kPatients) + " patients:", floor * 1e3);
    std::printf("%-44s %10ld KB\n", "peak client memory:", usage.ru_maxrss);
    std::printf("scale: %.2f\n", large / small);
    std::printf("floor: %.2f\n", large / floor);
    std::printf("ratio: %.3f\n", large / one_by_one);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "bench_bulk: %s\n", e.what());
    return 1;
  }
  return 0;
}
