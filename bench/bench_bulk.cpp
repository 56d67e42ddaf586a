// The cost of filing many team assignments at once. On the lists site of 10,000 patients:
// (a) "Select All" through the broker: one "SC FILE ALL PAT TM ASGN" call files every patient
//     of a clinic to a team, timed until its answer, which comes once the server has filed them
//     all; once for the 1,000 patients of the small clinic and once for the 10,000 of the
//     large one;
// (b) the same 10,000 assignments filed one "DDR FILER" call at a time through the broker, as
//     the single assignment editor files one.
// Prints both, the client's peak memory, `scale:` (the time of (a) for 10,000 over the time for
// 1,000; linear is 10) and last `ratio:` (a) / (b).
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
#include "client/core/blocks/list_calls.h"
#include "client/core/limits/fm_dates.h"
#include "client/datadict/filer.h"
#include "client/datadict/finder.h"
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
    answer = zepa::core::CallWithList("SC FILE ALL PAT TM ASGN", {{"TEAM", team},
                                                                  {"DATE", today},
                                                                  {"SOURCE", "CLN^" + clinic},
                                                                  {"BEGIN", today},
                                                                  {"END", today},
                                                                  {"TYPE", "99"},
                                                                  {"RESTRICT", "0"}});
  });
  if (answer.value(0) != "1" || answer.value(1).toInt() != expected)
    throw std::runtime_error("Select All answered " + answer.join(" / ").toStdString());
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
    const QString today = zepa::core::DateToFM(QDate::currentDate());

    double small = SelectAll(EntryIen(broker, "404.51", "ZZ BULK SMALL TEAM"),
                             EntryIen(broker, "44", "ZZ LIST SMALL CLINIC"), today, kSmall);
    double large = SelectAll(EntryIen(broker, "404.51", "ZZ BULK LARGE TEAM"),
                             EntryIen(broker, "44", "ZZ LIST CLINIC"), today, kPatients);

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
    std::printf("%-44s %10ld KB\n", "peak client memory:", usage.ru_maxrss);
    std::printf("scale: %.2f\n", large / small);
    std::printf("ratio: %.3f\n", large / one_by_one);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "bench_bulk: %s\n", e.what());
    return 1;
  }
  return 0;
}
